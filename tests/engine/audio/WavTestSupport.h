/*
 * Assembles RIFF/WAVE data in memory for tests. The format and data calls each build a body and
 * pass it on to be framed as a chunk, which is appended to one shared buffer, so the file's chunk
 * order is the call order. The outer header is added only when the finished bytes are asked for.
 * Nothing checks that the chunks fit together, so a test can leave one out, repeat one or give odd
 * values.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine::testing {

// Builds RIFF/WAVE files byte by byte, so tests can also make the broken ones.
class WavBuilder {
public:
    // The size field holds the unpadded length, while RIFF wants chunks to start on even offsets.
    // A 3-byte body therefore records 3 but takes 12 bytes: 8 of header, 3 of body and 1 of
    // padding.
    WavBuilder& Chunk(const std::string& tag, const std::vector<std::uint8_t>& body) {
        Tag(chunks_, tag);
        U32(chunks_, static_cast<std::uint32_t>(body.size()));
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (body.size() % 2 != 0) {
            chunks_.push_back(0);
        }
        return *this;
    }

    WavBuilder& Format(std::uint16_t tag, int channels, int sampleRate, int bits) {
        std::vector<std::uint8_t> body;
        U16(body, tag);
        U16(body, static_cast<std::uint16_t>(channels));
        U32(body, static_cast<std::uint32_t>(sampleRate));
        // Bytes per second, multiplied out before the division: 22050 Hz, mono, 16 bits gives
        // 44100, and the block size below gives 2.
        U32(body, static_cast<std::uint32_t>(sampleRate * channels * bits / 8));
        U16(body, static_cast<std::uint16_t>(channels * bits / 8));
        U16(body, static_cast<std::uint16_t>(bits));
        return Chunk("fmt ", body);
    }

    // WAVE_FORMAT_EXTENSIBLE whose sub-format GUID carries subTag (1 = PCM, 3 = float).
    WavBuilder& ExtensibleFormat(std::uint16_t subTag, int channels, int sampleRate) {
        std::vector<std::uint8_t> body;
        U16(body, 0xFFFE);
        U16(body, static_cast<std::uint16_t>(channels));
        U32(body, static_cast<std::uint32_t>(sampleRate));
        U32(body, static_cast<std::uint32_t>(sampleRate * channels * 2));
        U16(body, static_cast<std::uint16_t>(channels * 2));
        U16(body, 16);
        // Counts what follows it: 2 bytes of valid bits, 4 of mask and 16 of GUID.
        U16(body, 22);                       // extension size
        U16(body, 16);                       // valid bits
        U32(body, channels == 2 ? 3u : 4u);  // speaker mask
        U16(body, subTag);
        for (std::uint8_t b :
             {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
            body.push_back(b);
        }
        return Chunk("fmt ", body);
    }

    WavBuilder& Data(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> body;
        for (std::int16_t s : samples) {
            U16(body, static_cast<std::uint16_t>(s));
        }
        return Chunk("data", body);
    }

    std::vector<std::uint8_t> Bytes(const std::string& riff = "RIFF",
                                    const std::string& wave = "WAVE") const {
        std::vector<std::uint8_t> out;
        Tag(out, riff);
        // Leaves out the tag and this field itself, so a builder without chunks gives 12 bytes
        // with a size of 4.
        U32(out, static_cast<std::uint32_t>(4 + chunks_.size()));
        Tag(out, wave);
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }

private:
    // The tag needs at least four characters, as four are read without a check; further ones are
    // dropped.
    static void Tag(std::vector<std::uint8_t>& out, const std::string& tag) {
        out.insert(out.end(), tag.begin(), tag.begin() + 4);
    }
    static void U16(std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // Lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    static void U32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        }
    }

    std::vector<std::uint8_t> chunks_;
};

}  // namespace engine::testing
