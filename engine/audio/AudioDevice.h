#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

enum class AudioBackend {
    // No device: sources still keep their playing state and time, so game logic runs the same.
    Null,
    // SDL2_mixer on the platform's audio device (SDL_AUDIODRIVER picks the driver).
    Mixer,
};

const char* AudioBackendName(AudioBackend backend);

// The one audio output of the process. Sources play through it; while it is closed (or on the
// null backend) they keep their state without making a sound. Main thread only.
class AudioDevice {
public:
    static constexpr int kMixerSampleRate = 44100;
    static constexpr int kMixerChannelsAtOpen = 16;

    static AudioDevice& Instance();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Closes whatever is open, then opens the backend. A mixer that cannot open (no sound
    // device, no driver) falls back to the null backend with one warning. Returns the backend
    // now in use.
    AudioBackend Open(AudioBackend backend);
    // Silences every source (they keep their state) and releases the device. Safe when closed.
    void Close();
    bool IsOpen() const { return open_; }
    // Null while closed.
    AudioBackend Backend() const { return backend_; }
    bool OnMixer() const { return open_ && backend_ == AudioBackend::Mixer; }

    // Global volume 0..1 applied on top of every source's own volume; kept across Close/Open.
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // The mixer's output format; 0 unless on the mixer.
    int OutputSampleRate() const { return outputRate_; }
    int OutputChannels() const { return outputChannels_; }
    // Mixer channels allocated so far (grows when every channel is busy).
    int MixerChannelCount() const { return static_cast<int>(owners_.size()); }

private:
    friend class AudioClip;
    friend class AudioSource;

    struct Chunk;

    AudioDevice();
    ~AudioDevice();

    bool OpenMixer();
    // Starts the clip on a free mixer channel owned by the source; -1 when not on the mixer or
    // the clip cannot be converted to the output format (logged once per clip).
    int StartChannel(AudioSource* source, const AudioClip& clip, bool loop, float volume);
    // Each does nothing unless the source still owns the channel: a channel whose sound ended
    // may have been handed to another source since.
    void HaltChannel(int channel, const AudioSource* source);
    void PauseChannel(int channel, const AudioSource* source, bool paused);
    void SetChannelVolume(int channel, const AudioSource* source, float volume);
    bool IsChannelPlaying(int channel, const AudioSource* source) const;
    bool Owns(int channel, const AudioSource* source) const;
    // Mixer volume 0..128 for a source volume, with the master volume applied.
    int MixerVolume(float sourceVolume) const;
    Chunk* ChunkFor(const AudioClip& clip);
    // Frees the mixer's copy of a clip that is going away (halting channels playing it).
    void ReleaseClip(const AudioClip* clip);

    bool open_ = false;
    AudioBackend backend_ = AudioBackend::Null;
    float masterVolume_ = 1.0f;
    int outputRate_ = 0;
    int outputFormat_ = 0;
    int outputChannels_ = 0;
    // Index = mixer channel; the source that last started it (nullptr when free).
    std::vector<AudioSource*> owners_;
    std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace engine
