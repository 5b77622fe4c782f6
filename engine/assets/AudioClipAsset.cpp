/*
 * Parses WAV files into raw sample bytes plus their format, and converts those bytes to 16-bit
 * clips for playback. Load walks the chunks first and validates afterwards, so the order of the
 * format and data chunks does not matter. Its checks are what the rest of the class relies on: a
 * known sample format, nonzero channels and rate, and whole sample frames, so that CreateClip and
 * the frame arithmetic need no checks of their own.
 */
#include "engine/assets/AudioClipAsset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so neither alignment nor the host's byte order matters: 0x34, 0x12
// gives 0x1234.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, including the trailing space of "fmt "; the caller makes sure that
// p has four left.
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClipAsset::CreateClip(std::string name) const {
    const int bytes = BitsPerSample() / 8;
    // Counts single samples over all channels, not frames; the interleaving carries over
    // unchanged.
    const std::size_t count = pcm_.size() / static_cast<std::size_t>(bytes);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pcm_.data() + i * static_cast<std::size_t>(bytes);
        switch (format_) {
            case AudioSampleFormat::UInt8:
                // Unsigned 8-bit sound rests at 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                samples[i] = static_cast<std::int16_t>((p[0] - 128) * 256);
                break;
            case AudioSampleFormat::Int16:
                samples[i] = static_cast<std::int16_t>(U16(p));
                break;
            case AudioSampleFormat::Int24:
                // Skips the lowest byte, so 0x56, 0x34, 0x12 gives 0x1234; the low bits are cut
                // off, not rounded.
                samples[i] = static_cast<std::int16_t>(U16(p + 1));
                break;
            case AudioSampleFormat::Int32:
                samples[i] = static_cast<std::int16_t>(U16(p + 2));
                break;
            case AudioSampleFormat::Float32: {
                float value = 0.0f;
                const std::uint32_t bits = U32(p);
                std::memcpy(&value, &bits, sizeof value);
                // NaN is silence, as a mixer would play it.
                value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
                // The cast drops the fraction, so 0.5 gives 16383, and -1 gives -32767. Clamping
                // first keeps the value within 16 bits.
                samples[i] = static_cast<std::int16_t>(value * 32767.0f);
                break;
            }
        }
    }
    return AudioClip::FromSamples(std::move(name), sampleRate_, channels_, std::move(samples));
}

// A format added to the enum needs a case here and in CreateClip, which divides by the byte width
// derived from this.
int AudioClipAsset::BitsPerSample() const {
    switch (format_) {
        case AudioSampleFormat::UInt8:
            return 8;
        case AudioSampleFormat::Int16:
            return 16;
        case AudioSampleFormat::Int24:
            return 24;
        case AudioSampleFormat::Int32:
        case AudioSampleFormat::Float32:
            return 32;
    }
    return 0;
}

const AssetType& AudioClipAsset::StaticType() {
    // There is a single instance because AssetDatabase tells types apart by address.
    static const AssetType type("sound", {".wav"}, &Load);
    return type;
}

// RIFF: "RIFF" size "WAVE", then chunks of (tag, size, bytes padded to even); only "fmt " and
// "data" matter, anything else (lists, cue points) is skipped.
std::unique_ptr<Asset> AudioClipAsset::Load(const AssetSource& source) {
    const std::vector<std::uint8_t>& bytes = source.bytes;
    const auto fail = [&source](const std::string& why) {
        return AssetError(source.path + ": " + why);
    };
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        throw fail("not a WAV file (no RIFF/WAVE header)");
    }
    bool haveFormat = false;
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter remainder at the end of the file is ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap, whereas body + size could where size_t is 32 bits.
        if (size > bytes.size() - body) {
            throw fail("chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                       "\" runs past the end of the file");
        }
        if (Tag(chunk, "fmt ")) {
            if (size < 16) {
                throw fail("format chunk too short");
            }
            const std::uint8_t* f = bytes.data() + body;
            code = U16(f);
            channels = U16(f + 2);
            sampleRate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (code == kFormatExtensible) {
                // The real format code is the first two bytes of the sub-format GUID.
                if (size < 40) {
                    throw fail("extensible format chunk too short");
                }
                code = U16(f + 24);
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            // An empty chunk still sets the pointer, so null below means that no data chunk was
            // found. A later data chunk replaces an earlier one.
            data = bytes.data() + body;
            dataSize = size;
        }
        // Odd sizes are followed by a pad byte: a body at 20 with size 5 puts the next chunk at
        // 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat) {
        throw fail("no format chunk");
    }
    if (data == nullptr) {
        throw fail("no data chunk");
    }

    AudioSampleFormat format;
    if (code == kFormatPcm && bits == 8) {
        format = AudioSampleFormat::UInt8;
    } else if (code == kFormatPcm && bits == 16) {
        format = AudioSampleFormat::Int16;
    } else if (code == kFormatPcm && bits == 24) {
        format = AudioSampleFormat::Int24;
    } else if (code == kFormatPcm && bits == 32) {
        format = AudioSampleFormat::Int32;
    } else if (code == kFormatFloat && bits == 32) {
        format = AudioSampleFormat::Float32;
    } else {
        throw fail("unsupported sample format (code " + std::to_string(code) + ", " +
                   std::to_string(bits) + " bits); use PCM or 32-bit float");
    }
    if (channels == 0 || sampleRate == 0) {
        throw fail("no channels or a zero sample rate");
    }
    // Two channels of 16 bits need a block of 4. Since channels and bits are nonzero here, a match
    // also rules out a zero divisor in the next check.
    if (blockAlign != channels * (bits / 8)) {
        throw fail("block size " + std::to_string(blockAlign) + " does not match " +
                   std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    }
    if (dataSize % blockAlign != 0) {
        throw fail("data is not a whole number of sample frames");
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Asset>(
        new AudioClipAsset(static_cast<int>(sampleRate), channels, format,
                           std::vector<std::uint8_t>(data, data + dataSize)));
}

}  // namespace engine
