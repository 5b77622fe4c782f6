#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A WAV file (or a sample buffer) that cannot be made into a clip. The message names the clip
// when it has a name.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sound in memory: 16-bit signed PCM, channels interleaved. Clips are shared by address
// (sources and settings point at them, the mixer caches its copy per clip), so they are made
// on the heap and never copied or moved.
class AudioClip {
public:
    static constexpr int kMaxChannels = 8;

    // Reads a RIFF/WAVE file holding 16-bit PCM (plain or extensible format). Chunks other
    // than "fmt " and "data" are skipped. Throws AudioClipError for anything else: not RIFF,
    // another sample format, a chunk running past the end of the file, a partial frame.
    static std::unique_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes,
                                              std::string name = {});
    // samples: interleaved frames, so its size must be a multiple of channels.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int FrameCount() const { return static_cast<int>(samples_.size()) / channels_; }
    // Seconds.
    float Length() const {
        return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_);
    }
    const std::vector<std::int16_t>& Samples() const { return samples_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
