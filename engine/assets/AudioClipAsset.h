#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip;

// How the samples of a clip are stored; all are little-endian, channels interleaved.
enum class AudioSampleFormat { UInt8, Int16, Int24, Int32, Float32 };

// A WAV file's sound: uncompressed PCM as the file holds it, and what it takes to play it.
class AudioClipAsset final : public Asset {
public:
    static const AssetType& StaticType();

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    AudioSampleFormat Format() const { return format_; }
    int BitsPerSample() const;
    // Bytes of one sample frame (every channel).
    int FrameSize() const { return Channels() * BitsPerSample() / 8; }
    int FrameCount() const { return static_cast<int>(pcm_.size()) / FrameSize(); }
    // Seconds.
    float Length() const {
        return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_);
    }
    const std::vector<std::uint8_t>& PcmData() const { return pcm_; }
    // A clip to play with an AudioSource: the samples as 16-bit PCM (wider ones keep their top
    // bits, floats are clamped to -1..1, 8-bit ones are centred and widened). Throws
    // AudioClipError when the clip cannot hold the asset's channel count.
    std::unique_ptr<AudioClip> CreateClip(std::string name) const;

private:
    AudioClipAsset(int sampleRate, int channels, AudioSampleFormat format,
                   std::vector<std::uint8_t> pcm)
        : sampleRate_(sampleRate), channels_(channels), format_(format), pcm_(std::move(pcm)) {}
    static std::unique_ptr<Asset> Load(const AssetSource& source);

    int sampleRate_;
    int channels_;
    AudioSampleFormat format_;
    std::vector<std::uint8_t> pcm_;
};

}  // namespace engine
