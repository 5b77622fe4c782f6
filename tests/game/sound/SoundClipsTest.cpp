/*
 * Checks the shipped sound files on disk, without playing them. One test compares the folder's
 * .wav files with a table of names and longest lengths and checks each clip's format; the other
 * goes through the engine hum sample by sample to see that its end joins its start. Both load
 * clips through the same helper, which hands raw file bytes to the WAV parser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {
namespace {

const std::filesystem::path kSoundDir =
    std::filesystem::path(LANECHASE_SOURCE_ROOT) / "assets" / "Game" / "Sound";

std::unique_ptr<engine::AudioClip> LoadClip(const std::string& fileName) {
    std::ifstream in(kSoundDir / fileName, std::ios::binary);
    // A file that does not open gives an empty vector here, not an error, so the failure first
    // shows in what FromWav makes of no bytes.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return engine::AudioClip::FromWav(bytes, fileName);
}

// The clips the game ships and the longest each may be, in seconds.
const std::map<std::string, float> kClips = {
    {"EngineHum.wav", 2.0f},   {"CollisionThud.wav", 1.0f}, {"Crash.wav", 1.0f},
    {"BoostWhoosh.wav", 1.0f}, {"CoinChime.wav", 1.0f},     {"UIClick.wav", 1.0f},
    {"FinishChime.wav", 1.5f},
};

TEST(SoundClipsTest, EveryShippedClipIsShortMonoPcm16) {
    std::map<std::string, float> found;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir)) {
        if (entry.path().extension() == ".wav") {
            found.emplace(entry.path().filename().string(), 0.0f);
        }
    }
    // Equal counts, together with each listed name being found below, mean that folder and table
    // match; an extra .wav fails here although the loop never loads it.
    EXPECT_EQ(found.size(), kClips.size());
    for (const auto& [fileName, longest] : kClips) {
        const auto clip = LoadClip(fileName);
        EXPECT_EQ(clip->SampleRate(), 22050) << fileName;
        EXPECT_EQ(clip->Channels(), 1) << fileName;
        EXPECT_GT(clip->Length(), 0.0f) << fileName;
        EXPECT_LE(clip->Length(), longest) << fileName;
        EXPECT_TRUE(found.count(fileName)) << fileName;
    }
}

TEST(SoundClipsTest, TheEngineHumLoopsWithoutAClick) {
    const auto clip = LoadClip("EngineHum.wav");
    const std::vector<std::int16_t>& s = clip->Samples();
    ASSERT_GT(s.size(), 2u);
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // When the clip loops, the last sample is followed by the first, and that jump may be no
    // larger than the largest step inside the clip. With inner steps up to 900, a jump of 700
    // passes and 1200 fails.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
}

}  // namespace
}  // namespace game
