/*
 * Checks how WAV bytes become a clip and which inputs are turned away. The tests build small files
 * in memory with WavBuilder, list them in tables beside the expected fields or the exact error
 * text, and loop over each table. Samples are interleaved 16-bit values, so a frame is one sample
 * per channel, and frame count and length follow from that. Two helpers damage a well-formed file
 * to reach the truncation checks.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/audio/WavTestSupport.h"

namespace engine {
namespace {

using testing::WavBuilder;

// The samples must come back unchanged and interleaved, so their number is frames times channels;
// what labels the row in failure output.
struct GoodWav {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;
};

TEST(AudioClipTest, ReadsPcm16Files) {
    const std::vector<std::int16_t> mono = {0, 1000, -1000, 32767, -32768};
    const std::vector<std::int16_t> stereo = {1, -1, 2, -2, 300, -300};
    // The rows vary the chunk layout as well as the format: data may come ahead of fmt, and a data
    // chunk without samples gives a valid clip of 0 frames.
    const GoodWav cases[] = {
        {"mono", WavBuilder().Format(1, 1, 22050, 16).Data(mono).Bytes(), 22050, 1, mono},
        {"stereo", WavBuilder().Format(1, 2, 44100, 16).Data(stereo).Bytes(), 44100, 2, stereo},
        {"extensible stereo", WavBuilder().ExtensibleFormat(1, 2, 48000).Data(stereo).Bytes(),
         48000, 2, stereo},
        // An odd-sized chunk is padded; the reader must skip the pad byte to find the data.
        {"other chunks around",
         WavBuilder()
             .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
             .Format(1, 1, 8000, 16)
             .Chunk("fact", {5, 0, 0, 0})
             .Data(mono)
             .Bytes(),
         8000, 1, mono},
        {"data before fmt", WavBuilder().Data(stereo).Format(1, 2, 11025, 16).Bytes(), 11025, 2,
         stereo},
        {"empty data", WavBuilder().Format(1, 1, 22050, 16).Data({}).Bytes(), 22050, 1, {}},
    };
    for (const GoodWav& c : cases) {
        const auto clip = AudioClip::FromWav(c.bytes, "Clip.wav");
        EXPECT_EQ(clip->Name(), "Clip.wav") << c.what;
        EXPECT_EQ(clip->SampleRate(), c.sampleRate) << c.what;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->Samples(), c.samples) << c.what;
        EXPECT_EQ(clip->FrameCount(), static_cast<int>(c.samples.size()) / c.channels) << c.what;
    }
}

TEST(AudioClipTest, LengthIsFramesOverSampleRate) {
    // 2 * 22050 samples over 2 channels are 22050 frames, one second at this rate. The mono clip
    // below lasts 2000 / 8000 = 0.25 s.
    const auto oneSecondStereo =
        AudioClip::FromSamples("tone", 22050, 2, std::vector<std::int16_t>(2 * 22050));
    EXPECT_FLOAT_EQ(oneSecondStereo->Length(), 1.0f);
    const auto quarter = AudioClip::FromSamples("", 8000, 1, std::vector<std::int16_t>(2000));
    EXPECT_FLOAT_EQ(quarter->Length(), 0.25f);
}

struct BadWav {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

// drop must not exceed the size: the subtraction is unsigned and would wrap to a huge length.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// A file whose RIFF size still covers the data chunk header but whose data chunk claims more
// than the file holds.
std::vector<std::uint8_t> ShortDataChunk() {
    std::vector<std::uint8_t> bytes =
        WavBuilder().Format(1, 1, 22050, 16).Data({1, 2, 3, 4}).Bytes();
    // The file ends in a 4-byte little-endian size and 4 samples of 2 bytes, 12 bytes together, so
    // this turns the data size from 8 into 200 while the file length stays the same.
    bytes[bytes.size() - 12] = 200;  // data size low byte
    return bytes;
}

TEST(AudioClipTest, RejectsWhatIsNotPcm16WithAClearMessage) {
    // 12 bytes of RIFF header, 24 of fmt chunk and 8 + 8 of data chunk make 52; dropping 3 leaves
    // the 49 named in a message below.
    const auto good = WavBuilder().Format(1, 1, 22050, 16).Data({1, 2, 3, 4}).Bytes();
    // Messages are compared in full, so a row with two faults also fixes which is reported: the
    // 32-bit float file is refused for its format, not its bit depth. The "header cut short" row
    // keeps 10 bytes, fewer than the 12 of a RIFF header.
    const BadWav cases[] = {
        {"empty", {}, "Hit.wav: not a RIFF/WAVE file"},
        {"not RIFF", WavBuilder().Format(1, 1, 22050, 16).Data({1}).Bytes("RIFX"),
         "Hit.wav: not a RIFF/WAVE file"},
        {"RIFF but not WAVE", WavBuilder().Data({1}).Bytes("RIFF", "AVI "),
         "Hit.wav: not a RIFF/WAVE file"},
        {"header cut short", Truncated(good, good.size() - 10),
         "Hit.wav: truncated: the RIFF header is incomplete"},
        {"file cut short", Truncated(good, 3),
         "Hit.wav: truncated: the file should hold 52 bytes but holds 49"},
        {"data chunk too long", ShortDataChunk(),
         "Hit.wav: truncated: chunk 'data' runs past the end of the file"},
        {"partial frame", WavBuilder().Format(1, 2, 22050, 16).Data({1, 2, 3}).Bytes(),
         "Hit.wav: truncated: the data chunk ends in a partial sample frame"},
        {"float samples", WavBuilder().Format(3, 1, 22050, 32).Data({1, 2}).Bytes(),
         "Hit.wav: sample format 3 is not PCM"},
        {"extensible float", WavBuilder().ExtensibleFormat(3, 2, 22050).Data({1, 2}).Bytes(),
         "Hit.wav: sample format 3 is not PCM"},
        {"8-bit PCM", WavBuilder().Format(1, 1, 22050, 8).Data({1}).Bytes(),
         "Hit.wav: only 16-bit PCM is supported, the file has 8 bits per sample"},
        {"no data", WavBuilder().Format(1, 1, 22050, 16).Bytes(), "Hit.wav: no 'data' chunk"},
        {"no fmt", WavBuilder().Data({1}).Bytes(), "Hit.wav: no 'fmt ' chunk"},
        {"no channels", WavBuilder().Format(1, 0, 22050, 16).Data({}).Bytes(),
         "Hit.wav: 0 channels is not supported"},
    };
    for (const BadWav& c : cases) {
        try {
            AudioClip::FromWav(c.bytes, "Hit.wav");
            // The message check sits in the catch, so without this a wrongly accepted file would
            // pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AudioClipError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
    }
}

TEST(AudioClipTest, UnnamedDataIsCalledWavDataInErrors) {
    EXPECT_THROW(
        {
            try {
                AudioClip::FromWav(std::vector<std::uint8_t>{'O', 'g', 'g', 'S'});
            } catch (const AudioClipError& error) {
                EXPECT_STREQ(error.what(), "WAV data: not a RIFF/WAVE file");
                // Rethrown so that the outer EXPECT_THROW sees it; the inner catch is there to
                // read the message.
                throw;
            }
        },
        AudioClipError);
}

TEST(AudioClipTest, SamplesMustMakeWholeFramesAtAPositiveRate) {
    EXPECT_THROW(AudioClip::FromSamples("a", 22050, 2, {1, 2, 3}), AudioClipError);
    EXPECT_THROW(AudioClip::FromSamples("a", 0, 1, {1}), AudioClipError);
    // Zero samples cannot leave a partial frame, so here and in the next call only the channel
    // count can be at fault.
    EXPECT_THROW(AudioClip::FromSamples("a", 22050, 0, {}), AudioClipError);
    EXPECT_THROW(AudioClip::FromSamples("a", 22050, AudioClip::kMaxChannels + 1, {}),
                 AudioClipError);
}

}  // namespace
}  // namespace engine
