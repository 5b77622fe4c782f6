/*
 * Drives SDL_mixer on behalf of the sources and keeps two tables: which source owns each mixer
 * channel, and the converted copy of each clip played so far. A source starts through
 * StartChannel, which gets the copy from ChunkFor, picks an idle channel and records the owner.
 * Later calls name both channel and source and pass through Owns, so a stale channel number has no
 * effect. Off the mixer StartChannel returns -1 and the source runs on its own clock.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

// The mixer's copy of a clip in the output format. Mix_QuickLoad_RAW does not take the
// buffer, so it lives here beside the chunk. A clip that could not be converted keeps an entry
// with no chunk, so the failure is logged once.
struct AudioDevice::Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> buffer;

    // The chunk goes first, while the buffer it points into is still alive; members are destroyed
    // only after this body.
    ~Chunk() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
};

const char* AudioBackendName(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Null:
            return "null";
        case AudioBackend::Mixer:
            return "mixer";
    }
    return "?";
}

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: clips held by other statics may still release themselves at exit.
    static AudioDevice* device = new AudioDevice();
    return *device;
}

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    Close();
}

// The device counts as open even when the mixer fails and the null backend takes over, so callers
// should look at the returned backend.
AudioBackend AudioDevice::Open(AudioBackend backend) {
    Close();
    backend_ = AudioBackend::Null;
    if (backend == AudioBackend::Mixer && OpenMixer()) {
        backend_ = AudioBackend::Mixer;
    }
    open_ = true;
    return backend_;
}

bool AudioDevice::OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                     "), sounds stay silent");
        return false;
    }
    if (Mix_OpenAudio(kMixerSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: the mixer cannot open (") + Mix_GetError() +
                     "), sounds stay silent");
        // Undone here because Close() shuts SDL audio down only when the mixer is the backend in
        // use.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may have opened with another rate or channel count than requested, so the real
    // values are read back; ChunkFor converts clips to them.
    Uint16 format = 0;
    Mix_QuerySpec(&outputRate_, &format, &outputChannels_);
    outputFormat_ = format;
    owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kMixerChannelsAtOpen)), nullptr);
    return true;
}

void AudioDevice::Close() {
    if (!open_) {
        return;
    }
    if (backend_ == AudioBackend::Mixer) {
        Mix_HaltChannel(-1);
        // Only the channel is taken away. The sources stay in their playing state, and with
        // channel -1 they carry on counting time in silence.
        for (AudioSource* owner : owners_) {
            if (owner != nullptr) {
                owner->channel_ = -1;
            }
        }
        owners_.clear();
        // Chunks are freed while the mixer is still open, since Mix_FreeChunk works on its
        // channels.
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    backend_ = AudioBackend::Null;
    outputRate_ = 0;
    outputFormat_ = 0;
    outputChannels_ = 0;
}

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!OnMixer()) {
        return;
    }
    // Free channels are skipped because StartChannel sets the volume whenever it hands one out.
    for (std::size_t channel = 0; channel < owners_.size(); ++channel) {
        if (owners_[channel] != nullptr) {
            Mix_Volume(static_cast<int>(channel), MixerVolume(owners_[channel]->Volume()));
        }
    }
}

// The two volumes multiply: a source at 0.5 under a master of 0.5 gives 0.25 * 128 = 32.
int AudioDevice::MixerVolume(float sourceVolume) const {
    return static_cast<int>(std::lround(sourceVolume * masterVolume_ * MIX_MAX_VOLUME));
}

// Converts a clip on first use and returns the cached entry from then on. The result is never
// null, but its chunk is when conversion failed, so callers must test that.
AudioDevice::Chunk* AudioDevice::ChunkFor(const AudioClip& clip) {
    auto found = chunks_.find(&clip);
    if (found != chunks_.end()) {
        return found->second.get();
    }
    auto entry = std::make_unique<Chunk>();
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()),
                          clip.SampleRate(), static_cast<SDL_AudioFormat>(outputFormat_),
                          static_cast<Uint8>(outputChannels_), outputRate_);
    const int bytes = static_cast<int>(clip.Samples().size() * sizeof(std::int16_t));
    if (built < 0 || bytes == 0) {
        Log::Error("audio: clip '" + clip.Name() + "' cannot be converted for the mixer (" +
                   (built < 0 ? std::string(SDL_GetError()) : std::string("no samples")) + ")");
    } else {
        cvt.len = bytes;
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
        // len_mult, rather than just the source bytes.
        entry->buffer.resize(static_cast<std::size_t>(bytes) *
                             static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(entry->buffer.data(), clip.Samples().data(), static_cast<std::size_t>(bytes));
        cvt.buf = entry->buffer.data();
        // A result of 0 from SDL_BuildAudioCVT means the formats already match, and the copied
        // bytes are used as they are.
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int length = built == 0 ? bytes : cvt.len_cvt;
            // Shrinking a vector does not reallocate, and the chunk takes the pointer after this
            // step. It stays valid because the entry lives on the heap and is not resized again
            // while the chunk exists.
            entry->buffer.resize(static_cast<std::size_t>(length));
            entry->chunk = Mix_QuickLoad_RAW(entry->buffer.data(), static_cast<Uint32>(length));
        }
        if (entry->chunk == nullptr) {
            entry->buffer.clear();
            Log::Error("audio: clip '" + clip.Name() + "' cannot be converted for the mixer (" +
                       SDL_GetError() + ")");
        }
    }
    Chunk* raw = entry.get();
    chunks_.emplace(&clip, std::move(entry));
    return raw;
}

int AudioDevice::StartChannel(AudioSource* source, const AudioClip& clip, bool loop, float volume) {
    if (!OnMixer()) {
        return -1;
    }
    Chunk* chunk = ChunkFor(clip);
    if (chunk->chunk == nullptr) {
        return -1;
    }
    // Choosing the channel here, rather than letting the mixer pick, lets its volume be set
    // before the first sample plays.
    int channel = -1;
    // Mix_Playing also counts paused channels, so a paused sound keeps its channel.
    for (std::size_t i = 0; i < owners_.size(); ++i) {
        if (Mix_Playing(static_cast<int>(i)) == 0) {
            channel = static_cast<int>(i);
            break;
        }
    }
    // All channels are busy: double them and take the first new one. With 16 in use, channel
    // becomes 16 and the table grows to 32.
    if (channel < 0) {
        channel = static_cast<int>(owners_.size());
        owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(channel * 2)), nullptr);
    }
    if (AudioSource* previous = owners_[static_cast<std::size_t>(channel)]) {
        // Its sound ended on the mixer before its source noticed; it is over either way.
        previous->Finish();
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) {
        Log::Error("audio: clip '" + clip.Name() + "' cannot play (" + Mix_GetError() + ")");
        owners_[static_cast<std::size_t>(channel)] = nullptr;
        return -1;
    }
    owners_[static_cast<std::size_t>(channel)] = source;
    return channel;
}

// Rejects the -1 of a source without a channel before it is used as an index.
bool AudioDevice::Owns(int channel, const AudioSource* source) const {
    return OnMixer() && channel >= 0 && channel < static_cast<int>(owners_.size()) &&
           owners_[static_cast<std::size_t>(channel)] == source;
}

void AudioDevice::HaltChannel(int channel, const AudioSource* source) {
    if (!Owns(channel, source)) {
        return;
    }
    Mix_HaltChannel(channel);
    // Clearing the owner makes later calls with this channel and source do nothing.
    owners_[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioDevice::PauseChannel(int channel, const AudioSource* source, bool paused) {
    if (!Owns(channel, source)) {
        return;
    }
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void AudioDevice::SetChannelVolume(int channel, const AudioSource* source, float volume) {
    if (Owns(channel, source)) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

// True for a paused channel too, so pausing is not mistaken for the sound's end.
bool AudioDevice::IsChannelPlaying(int channel, const AudioSource* source) const {
    return Owns(channel, source) && Mix_Playing(channel) != 0;
}

// Clips that were never played on the mixer have no entry, and nothing happens.
void AudioDevice::ReleaseClip(const AudioClip* clip) {
    auto found = chunks_.find(clip);
    if (found == chunks_.end()) {
        return;
    }
    // Mix_FreeChunk halts the channels playing the chunk; their sources then see their
    // channel idle and finish.
    chunks_.erase(found);
}

}  // namespace engine
