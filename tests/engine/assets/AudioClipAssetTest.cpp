/*
 * Checks how WAV files are read into AudioClipAsset and converted into 16-bit AudioClip objects.
 * The Riff helper assembles files in memory, including broken ones; the fixture's tree writes them
 * to disk and the database loads them. One half of the tests looks at the header values and the
 * errors, the other at the raw data and the converted samples.
 */
#include "engine/assets/AudioClipAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

using testing::AssetTest;
using ::testing::HasSubstr;

// Builds RIFF files chunk by chunk.
class Riff {
public:
    // Appends tag, size and body. An odd body gets a zero pad byte that the size does not count: 5
    // bytes are declared as 5 but take up 6. A declaredSize other than the default lets a test lie
    // about the length.
    Riff& Chunk(const char* tag, const std::vector<std::uint8_t>& body,
                std::uint32_t declaredSize = 0xFFFFFFFF) {
        Tag(tag);
        U32(declaredSize == 0xFFFFFFFF ? static_cast<std::uint32_t>(body.size()) : declaredSize);
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (body.size() % 2 == 1) {
            chunks_.push_back(0);
        }
        return *this;
    }
    // Builds the 16-byte body of a format chunk. For 2 channels, 8000 Hz and 16 bits, the byte
    // rate is 8000 * 2 * 16 / 8 = 32000 and the frame size 2 * 16 / 8 = 4.
    static std::vector<std::uint8_t> Format(std::uint16_t code, std::uint16_t channels,
                                            std::uint32_t rate, std::uint16_t bits) {
        Riff f;
        f.U16(code);
        f.U16(channels);
        f.U32(rate);
        f.U32(rate * channels * bits / 8);
        f.U16(static_cast<std::uint16_t>(channels * bits / 8));
        f.U16(bits);
        return f.chunks_;
    }
    std::vector<std::uint8_t> Bytes() const {
        Riff file;
        file.Tag("RIFF");
        // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the tag and size
        // fields before them.
        file.U32(static_cast<std::uint32_t>(4 + chunks_.size()));
        file.Tag("WAVE");
        file.chunks_.insert(file.chunks_.end(), chunks_.begin(), chunks_.end());
        return file.chunks_;
    }

private:
    void Tag(const char* tag) { chunks_.insert(chunks_.end(), tag, tag + 4); }
    // Low byte first, as RIFF stores its numbers.
    void U16(std::uint16_t v) {
        chunks_.push_back(static_cast<std::uint8_t>(v));
        chunks_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    std::vector<std::uint8_t> chunks_;
};

class AudioClipAssetTest : public AssetTest {
protected:
    // Returns an empty string when the load succeeds, which then fails the caller's message check.
    std::string LoadError(const std::vector<std::uint8_t>& bytes) {
        const std::string path = tree.WriteBytes("Sound/Bad.wav", bytes);
        try {
            AssetDatabase::Instance().LoadAssetNow<AudioClipAsset>(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(AudioClipAssetTest, ReadsPcmAndSkipsOtherChunks) {
    // 0.5 s of 16-bit stereo at 8000 Hz: 4000 frames of 4 bytes, after an odd-sized list chunk.
    std::vector<std::uint8_t> pcm(4000 * 4);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Multiplying by 7 walks through all 256 byte values before repeating, so shifted or
        // swapped data would not compare equal.
        pcm[i] = static_cast<std::uint8_t>(i * 7);
    }
    // The five-byte list body is padded to six. A reader that forgot the pad would look for "fmt "
    // one byte too early.
    const std::vector<std::uint8_t> bytes = Riff()
                                                .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
                                                .Chunk("fmt ", Riff::Format(1, 2, 8000, 16))
                                                .Chunk("data", pcm)
                                                .Bytes();
    auto* clip = AssetDatabase::Instance().LoadAssetNow<AudioClipAsset>(
        tree.WriteBytes("Sound/Crash.wav", bytes));
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Format(), AudioSampleFormat::Int16);
    EXPECT_EQ(clip->BitsPerSample(), 16);
    EXPECT_EQ(clip->FrameCount(), 4000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->PcmData(), pcm);
}

TEST_F(AudioClipAssetTest, KnowsEveryUncompressedFormat) {
    struct Case {
        std::uint16_t code;
        std::uint16_t bits;
        AudioSampleFormat format;
    };
    const Case cases[] = {{1, 8, AudioSampleFormat::UInt8},
                          {1, 24, AudioSampleFormat::Int24},
                          {1, 32, AudioSampleFormat::Int32},
                          {3, 32, AudioSampleFormat::Float32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // The same path is reused, so the held asset must go or the next load would return it.
        // Reset also drops the root, which has to be set again.
        AssetDatabase::Instance().Reset();
        AssetDatabase::Instance().SetRoot(tree.Root());
        const std::vector<std::uint8_t> bytes =
            Riff()
                .Chunk("fmt ", Riff::Format(c.code, 1, 100, c.bits))
                .Chunk("data", std::vector<std::uint8_t>(50 * c.bits / 8))
                .Bytes();
        auto* clip = AssetDatabase::Instance().LoadAssetNow<AudioClipAsset>(
            tree.WriteBytes("Sound/Tone.wav", bytes));
        EXPECT_EQ(clip->Format(), c.format);
        EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    }
}

TEST_F(AudioClipAssetTest, BrokenFilesSayWhatIsWrong) {
    const auto fmt = Riff::Format(1, 1, 8000, 16);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Each file has one defect. The fourth declares 4000 data bytes but holds 2, the sixth has 3
    // bytes where a frame takes 2, and the last format chunk has 2 bytes instead of 16.
    const std::vector<Case> cases = {
        {{'R', 'I', 'F', 'F'}, "not a WAV file (no RIFF/WAVE header)"},
        {Riff().Chunk("data", {0, 0}).Bytes(), "no format chunk"},
        {Riff().Chunk("fmt ", fmt).Bytes(), "no data chunk"},
        {Riff().Chunk("fmt ", fmt).Chunk("data", {0, 0}, 4000).Bytes(),
         "chunk \"data\" runs past the end of the file"},
        {Riff().Chunk("fmt ", Riff::Format(2, 1, 8000, 4)).Chunk("data", {0, 0}).Bytes(),
         "unsupported sample format (code 2, 4 bits)"},
        {Riff().Chunk("fmt ", fmt).Chunk("data", {0, 0, 0}).Bytes(),
         "data is not a whole number of sample frames"},
        {Riff().Chunk("fmt ", {1, 0}).Bytes(), "format chunk too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THAT(LoadError(c.bytes),
                    HasSubstr(std::string("Assets/Game/Sound/Bad.wav: ") + c.message));
    }
}

TEST_F(AudioClipAssetTest, MakesA16BitClipOfEveryFormat) {
    struct Case {
        const char* name;
        std::uint16_t code;
        std::uint16_t bits;
        std::vector<std::uint8_t> data;
        std::vector<std::int16_t> samples;
    };
    // -1.5, NaN and 0.5 as little-endian floats.
    const std::vector<std::uint8_t> floats = {0x00, 0x00, 0xC0, 0xBF, 0x00, 0x00,
                                              0xC0, 0x7F, 0x00, 0x00, 0x00, 0x3F};
    // Conversion by example. An 8-bit value v becomes (v - 128) * 256, so 255 gives 127 * 256 =
    // 32512. The 24-bit value 0x123456 loses its low byte and gives 0x1234. Floats are clamped to
    // -1..1, scaled by 32767 and truncated: -1.5 gives -32767, and 0.5 gives 16383 from 16383.5.
    const Case cases[] = {
        {"16-bit samples as they are", 1, 16, {0x34, 0x12, 0xCC, 0xED}, {0x1234, -0x1234}},
        {"8-bit samples centred on 128 and widened", 1, 8, {0, 128, 255}, {-32768, 0, 32512}},
        {"24-bit samples keep their top 16 bits",
         1,
         24,
         {0x56, 0x34, 0x12, 0x00, 0x00, 0x80},
         {0x1234, -32768}},
        {"32-bit samples keep their top 16 bits", 1, 32, {0x78, 0x56, 0x34, 0x12}, {0x1234}},
        {"floats clamped, NaN silent", 3, 32, floats, {-32767, 0, 16383}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the clip of the previous case, which was loaded from the same path.
        AssetDatabase::Instance().Reset();
        AssetDatabase::Instance().SetRoot(tree.Root());
        const std::vector<std::uint8_t> bytes =
            Riff()
                .Chunk("fmt ", Riff::Format(c.code, 1, 8000, c.bits))
                .Chunk("data", c.data)
                .Bytes();
        auto* asset = AssetDatabase::Instance().LoadAssetNow<AudioClipAsset>(
            tree.WriteBytes("Sound/Click.wav", bytes));
        const std::unique_ptr<AudioClip> clip = asset->CreateClip("Click");
        // Ends the test on null, because the checks below dereference the clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "Click");
        EXPECT_EQ(clip->SampleRate(), 8000);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Samples(), c.samples);
    }
}

}  // namespace
}  // namespace engine
