/*
 * Turns WAV bytes or ready-made samples into clips and takes a clip's converted copy back out of
 * the audio device when the clip dies. FromWav hands the bytes to a WavReader, which walks the
 * chunks, checks the format and widens nothing: samples stay 16-bit and interleaved. FromSamples
 * applies its own checks to the caller's numbers. Bad input leaves either path as an
 * AudioClipError before a clip exists, so a finished clip has at least one channel, a positive
 * rate and whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares; its first two bytes hold the
// plain format tag.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian: bytes 44 AC (hex) give 0xAC44, which is 44100. There is no bounds check here, so
// callers must have checked the length first; the same goes for the three helpers below.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise be
// shifted into the sign bit of an int.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Compares exactly four bytes, so the space in "fmt " counts.
bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Makes a chunk tag fit for an error message: anything outside printable ASCII becomes '?',
// including bytes from 0x80 up, whether char is signed or not.
std::string TagText(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::string tag;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(bytes[at + i]);
        tag += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return tag;
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
};

// Works for one Read call over borrowed memory: both the bytes and the name must outlive the
// reader.
class WavReader {
public:
    WavReader(std::span<const std::uint8_t> bytes, const std::string& name)
        : bytes_(bytes), name_(name) {}

    std::vector<std::int16_t> Read(WavFormat& format) {
        if (bytes_.size() < 12) {
            if (bytes_.size() >= 4 && TagIs(bytes_, 0, "RIFF")) {
                Fail("truncated: the RIFF header is incomplete");
            }
            Fail("not a RIFF/WAVE file");
        }
        if (!TagIs(bytes_, 0, "RIFF") || !TagIs(bytes_, 8, "WAVE")) {
            Fail("not a RIFF/WAVE file");
        }
        // The size field leaves out the 8 bytes of tag and size before it: a field of 40 means a
        // 48-byte file. The sum is 64-bit so a huge field cannot wrap round and pass the check.
        // Bytes beyond riffEnd are ignored.
        const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(ReadU32(bytes_, 4));
        if (riffEnd > bytes_.size()) {
            Fail("truncated: the file should hold " + std::to_string(riffEnd) +
                 " bytes but holds " + std::to_string(bytes_.size()));
        }

        // Only remembered during the walk and decoded after it, so the two chunks may come in
        // either order. If one is repeated, the last wins.
        std::optional<std::span<const std::uint8_t>> fmt;
        std::optional<std::span<const std::uint8_t>> data;
        std::size_t pos = 12;
        // Fewer than 8 bytes left cannot be a chunk; writers leave a pad byte there.
        while (pos + 8 <= riffEnd) {
            const std::uint64_t size = ReadU32(bytes_, pos + 4);
            const std::size_t body = pos + 8;
            // Must come before subspan, which requires the range to lie inside the bytes.
            if (body + size > riffEnd) {
                Fail("truncated: chunk '" + TagText(bytes_, pos) +
                     "' runs past the end of the file");
            }
            const auto content = bytes_.subspan(body, static_cast<std::size_t>(size));
            if (TagIs(bytes_, pos, "fmt ")) {
                fmt = content;
            } else if (TagIs(bytes_, pos, "data")) {
                data = content;
            }
            // Chunks start on even offsets.
            pos = body + static_cast<std::size_t>(size) + (size & 1u);
        }
        if (!fmt) {
            Fail("no 'fmt ' chunk");
        }
        if (!data) {
            Fail("no 'data' chunk");
        }
        // Has to run before the division below: it rejects a channel count of 0, so frameSize is
        // at least 2. In stereo a frame is 4 bytes, and 10 bytes of data would leave 2 over and
        // fail.
        format = ReadFormat(*fmt);
        const std::size_t frameSize = static_cast<std::size_t>(format.channels) * 2;
        if (data->size() % frameSize != 0) {
            Fail("truncated: the data chunk ends in a partial sample frame");
        }
        // An empty data chunk is accepted and gives a clip with no frames.
        std::vector<std::int16_t> samples(data->size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(ReadU16(*data, i * 2));
        }
        return samples;
    }

private:
    WavFormat ReadFormat(std::span<const std::uint8_t> fmt) {
        if (fmt.size() < 16) {
            Fail("the 'fmt ' chunk is too short");
        }
        std::uint16_t tag = ReadU16(fmt, 0);
        if (tag == kFormatExtensible) {
            if (fmt.size() < 40) {
                Fail("the extensible 'fmt ' chunk is too short");
            }
            // The GUID starts at offset 24: two bytes of format tag, then the 14-byte tail. An
            // unknown tail yields 0, which the PCM check below rejects.
            tag = std::memcmp(fmt.data() + 26, kGuidTail, sizeof kGuidTail) == 0 ? ReadU16(fmt, 24)
                                                                                 : 0;
        }
        if (tag != kFormatPcm) {
            Fail("sample format " + std::to_string(tag) + " is not PCM");
        }
        WavFormat format;
        format.channels = ReadU16(fmt, 2);
        const std::uint32_t sampleRate = ReadU32(fmt, 4);
        const int blockAlign = ReadU16(fmt, 12);
        const int bits = ReadU16(fmt, 14);
        if (bits != 16) {
            Fail("only 16-bit PCM is supported, the file has " + std::to_string(bits) +
                 " bits per sample");
        }
        if (format.channels < 1 || format.channels > AudioClip::kMaxChannels) {
            Fail(std::to_string(format.channels) + " channels is not supported");
        }
        if (sampleRate == 0 || sampleRate > 384000) {
            Fail("sample rate " + std::to_string(sampleRate) + " is not supported");
        }
        // Relies on the 16-bit check above: two bytes per sample, so stereo must state 4.
        if (blockAlign != format.channels * 2) {
            Fail("block align " + std::to_string(blockAlign) + " does not match " +
                 std::to_string(format.channels) + " channels of 16 bits");
        }
        format.sampleRate = static_cast<int>(sampleRate);
        return format;
    }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw AudioClipError((name_.empty() ? std::string("WAV data") : name_) + ": " + problem);
    }

    std::span<const std::uint8_t> bytes_;
    const std::string& name_;
};

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes,
                                              std::string name) {
    WavFormat format;
    // The reader keeps a reference to name for its messages, so name may be moved into the clip
    // only after Read has returned.
    std::vector<std::int16_t> samples = WavReader(bytes, name).Read(format);
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), format.sampleRate, format.channels, std::move(samples)));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    const std::string who = name.empty() ? std::string("samples") : name;
    if (sampleRate <= 0) {
        throw AudioClipError(who + ": sample rate " + std::to_string(sampleRate) +
                             " is not positive");
    }
    if (channels < 1 || channels > kMaxChannels) {
        throw AudioClipError(who + ": " + std::to_string(channels) + " channels is not supported");
    }
    // The channel check has to come first, as zero channels would divide by zero here.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw AudioClipError(who + ": " + std::to_string(samples.size()) +
                             " samples do not make whole frames of " + std::to_string(channels) +
                             " channels");
    }
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {}

// The device caches by clip address, so an entry left behind could be mistaken for that of a later
// clip allocated at the same address.
AudioClip::~AudioClip() {
    // The mixer may hold a converted copy of this clip, possibly playing.
    AudioDevice::Instance().ReleaseClip(this);
}

}  // namespace engine
