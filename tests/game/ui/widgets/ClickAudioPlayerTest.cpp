/*
 * Checks that a tap on a button makes a click sound, either through the game's sound system when
 * its set knows the id, or through the component's own clip otherwise. The fixture copies the
 * click file into the test's asset tree, builds a button with the player beside it and counts the
 * button's own clicks. The tests then tap the button and look at which of the two paths is
 * playing.
 */
#include "game/ui/widgets/ClickAudioPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/data/GameDataSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

class ClickAudioPlayerTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        std::ifstream in(SourceAssetRoot() / "Game/Sound/UIClick.wav", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        // A file that could not be opened reads as empty, and stops the set-up here.
        ASSERT_FALSE(wav.empty());
        // Written before the object is built, because the JSON below names this file as its clip.
        tree.WriteBytes("Sound/UIClick.wav", wav);
        object = Build("Play", R"({"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 200]},
            {"type": "Image"}, {"type": "Button"},
            {"type": "ClickAudioPlayer", "soundId": 3,
             "clip": "Assets/Game/Sound/UIClick.wav"}]})");
        player = object->GetComponent<ClickAudioPlayer>();
        button = object->GetComponent<engine::Button>();
        button->OnClick().AddListener([this] { ++clicks; });
        // Gives the clip time to load; the first test expects it loaded as soon as set-up is over.
        RunFrames(2);
    }

    // A player without an audio source counts as not playing.
    bool Playing() const {
        return player->AudioSource() != nullptr && player->AudioSource()->IsPlaying();
    }

    engine::GameObject* object = nullptr;
    ClickAudioPlayer* player = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ClickAudioPlayerTest, ATapPlaysTheClickBesideTheButtonsOwnClick) {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->SoundId(), 3);
    ASSERT_TRUE(player->ClipLoaded());
    EXPECT_FALSE(Playing());
    Tap({540.0f, 960.0f});
    EXPECT_TRUE(Playing());
    EXPECT_EQ(clicks, 1);
    // A short click: over within a second.
    RunFrames(60);
    EXPECT_FALSE(Playing());
}

TEST_F(ClickAudioPlayerTest, AButtonThatCannotBePressedAndAMutedGameStayQuiet) {
    struct Case {
        const char* name;
        bool enabled;
        bool interactable;
        bool mute;
    };
    GameDataSystem* data = CreateDataSystem();
    // Each case changes a single condition, so a silent tap has one possible cause.
    const Case cases[] = {
        {"a disabled button", false, true, false},
        {"a button that is not interactable", true, false, false},
        {"a muted game", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetEnabled(c.enabled);
        button->SetInteractable(c.interactable);
        data->SetIsMute(c.mute);
        Tap({540.0f, 960.0f});
        EXPECT_FALSE(Playing());
    }
    // The same tap sounds once all three conditions are back to normal, which shows that the quiet
    // cases were not simply taps that missed.
    button->SetEnabled(true);
    button->SetInteractable(true);
    data->SetIsMute(false);
    Tap({540.0f, 960.0f});
    EXPECT_TRUE(Playing());
}

TEST_F(ClickAudioPlayerTest, TheGamesSoundSetPlaysTheClickWhenItKnowsTheId) {
    auto clip =
        engine::AudioClip::FromSamples("set click", 1000, 1, std::vector<std::int16_t>(200, 100));
    SoundResourceSet::SoundPropertyList list;
    // Id 3 matches the soundId in the fixture's JSON. The property gets a plain pointer, so clip
    // has to stay alive while the set is in use.
    list.emplace_back(SoundProperty(3, clip.get(), 0.7f, 0.0f, 0.0f, true));
    auto* sounds = SystemBase::New<GameSoundSystem>();
    sounds->SetSounds(SoundResourceSet(std::move(list)), SoundSetting());
    Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds->PlayedSounds(), std::vector<int>{3});
    EXPECT_TRUE(sounds->IsPlaying(3));
    EXPECT_FALSE(Playing()) << "the own clip stays quiet";

    // A set without the id leaves the click to the own clip.
    sounds->SetSounds(SoundResourceSet(), SoundSetting());
    Tap({540.0f, 960.0f});
    EXPECT_TRUE(Playing());
    // Still a single entry: the second tap did not go through the sound system, and changing the
    // set did not clear the list.
    EXPECT_EQ(sounds->PlayedSounds(), std::vector<int>{3});
    sounds->RemoveSelf();
}

}  // namespace
}  // namespace game::testing
