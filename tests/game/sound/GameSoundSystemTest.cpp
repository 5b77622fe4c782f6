/*
 * Checks loading of the sound set, playing by id, looping sounds, muting, and the game events that
 * trigger sounds. The loading tests write asset files into a temporary content tree, or use the
 * shipped one, and run LoadAsync to its end. The others hand a sound set made in code straight to
 * the system and skip loading. Results are read from the system's record of played sounds, from
 * its audio sources, or from the log. Mute changes, fades, clip ends and fired events are checked
 * after frames have run.
 */
#include "game/sound/GameSoundSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ExceptionMessage.h"
#include "engine/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GameSoundSystemTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        engine::AudioDevice::Instance().Open(engine::AudioBackend::Null);
    }
    void TearDown() override {
        ResourceFixture::TearDown();
        engine::AudioDevice::Instance().Close();
        // The device is shared between tests, and the mute tests can leave its master volume at
        // zero.
        engine::AudioDevice::Instance().SetMasterVolume(1.0f);
    }

    // A set of sounds made in code: a one-second clip for each, ids and flags as given.
    GameSoundSystem* SystemWith(const std::vector<SoundProperty>& properties) {
        // The sound properties hold bare pointers to clips owned by this vector. Growing or moving
        // the vector moves the owners but not the clips, so the pointers stay good. The clips must
        // be handed over together with the list, or they would be destroyed when this function
        // returns.
        std::vector<std::unique_ptr<engine::AudioClip>> clips;
        SoundResourceSet::SoundPropertyList list;
        for (const SoundProperty& p : properties) {
            clips.push_back(engine::AudioClip::FromSamples(
                "clip" + std::to_string(p.Index()), 1000, 1, std::vector<std::int16_t>(1000, 100)));
            // The given properties are const and carry no clip, so each is copied and the copy
            // gets the new one. The clip's name holds the id, which is how a test can tell which
            // sound a source is playing.
            SoundProperty bound = p;
            bound.SetClip(clips.back().get());
            list.emplace_back(bound);
        }
        auto* system = SystemBase::New<GameSoundSystem>();
        system->SetSounds(SoundResourceSet(std::move(list)), SoundSetting(), std::move(clips));
        return system;
    }

    // Fixed at volume 0.8 without fades; the flag decides whether a second copy may sound while
    // the first is still going.
    static SoundProperty OneShot(SoundId id, bool canDuplicate) {
        return SoundProperty(static_cast<int>(id), nullptr, 0.8f, 0.0f, 0.0f, canDuplicate, false);
    }
    static SoundProperty Loop(SoundId id, float fadeOutTime) {
        return SoundProperty(static_cast<int>(id), nullptr, 0.5f, 0.0f, fadeOutTime, false, true);
    }

    void CopyShippedClip(const std::string& name) {
        std::ifstream in(SourceAssetRoot() / "Game/Sound" / name, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function instead of reading the file.
        const std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        ASSERT_FALSE(wav.empty()) << name;
        tree.WriteBytes("Sound/" + name, wav);
    }
    // The entries are the text of a whole JSON array, brackets included, so a test can put in null
    // or malformed items. The speed threshold is 3, unlike the 5 in the shipped setting, which
    // shows which file was read.
    void WriteSoundFiles(const std::string& entries) {
        tree.Write("Setting/SoundResourceSet.asset",
                   R"({"type": "SoundResourceSet", "data": {"soundProperties": )" + entries + "}}");
        tree.Write(
            "Setting/SoundSetting.asset",
            R"({"type": "SoundSetting", "data": {"groundedAudioRequiresMinGroundedSpeed": 3}})");
    }
    static std::string Entry(int index, const std::string& clip) {
        return R"({"index": )" + std::to_string(index) + R"(, "clip": "Assets/Game/Sound/)" + clip +
               R"("})";
    }
};

TEST_F(GameSoundSystemTest, TheShippedSoundSetHasEveryIdWithItsClip) {
    UseAssetRoot(SourceAssetRoot());
    auto* system = SystemBase::New<GameSoundSystem>();
    engine::ScopedLogCapture log;
    // The load gets at most 60 frames; one that has not finished by then fails at the check of
    // done.
    const auto outcome = Run(system->LoadAsync(), 60);
    ASSERT_TRUE(outcome->done);
    ASSERT_EQ(outcome->ErrorMessage(), "");
    EXPECT_EQ(log.Count(), 0) << log.Text();
    // The count together with the lookup of each known id shows that the set has no id beyond the
    // known ones.
    EXPECT_EQ(system->Sounds().RegisteredCount(), std::size(kAllSoundIds));
    for (const SoundId id : kAllSoundIds) {
        const SoundProperty* sound = system->Sounds().GetAudio(static_cast<int>(id));
        ASSERT_NE(sound, nullptr) << SoundIdName(id);
        ASSERT_NE(sound->Clip(), nullptr) << SoundIdName(id);
        EXPECT_GT(sound->Clip()->Length(), 0.0f) << SoundIdName(id);
        // Only the hum loops; it is started, the others played.
        EXPECT_EQ(sound->IsLoop(), id == SoundId::EngineHum) << SoundIdName(id);
    }
    EXPECT_FALSE(system->Sounds().GetAudio(static_cast<int>(SoundId::CoinLand))->CanDuplicate());
    EXPECT_FLOAT_EQ(system->SoundSetting().GroundedAudioRequiresMinGroundedSpeed(), 5.0f);
    // The records and clips were copied: no asset stays loaded.
    EXPECT_EQ(engine::AssetDatabase::Instance().LoadedCount(), 0u);
}

TEST_F(GameSoundSystemTest, AMissingEntryRegistersTheOnesBeforeItAndLogs) {
    CopyShippedClip("UIClick.wav");
    // The null entry stands third. The load still succeeds, but registration stops there: 1 and 4
    // are known and 6 is not, though its own entry is sound. The sound setting is read all the
    // same.
    WriteSoundFiles("[" + Entry(1, "UIClick.wav") + ", " + Entry(4, "UIClick.wav") + ", null, " +
                    Entry(6, "UIClick.wav") + "]");
    auto* system = SystemBase::New<GameSoundSystem>();
    engine::ScopedLogCapture log;
    const auto outcome = Run(system->LoadAsync(), 60);
    ASSERT_TRUE(outcome->done);
    ASSERT_EQ(outcome->ErrorMessage(), "");
    // The message says that a sound configuration has lost its reference. It is compared as the
    // whole log, so a second line would fail the test.
    EXPECT_EQ(log.Text(), "error: 有音效配置丢失了引用\n");
    EXPECT_TRUE(system->HasSound(1));
    EXPECT_TRUE(system->HasSound(4));
    EXPECT_FALSE(system->HasSound(6));
    EXPECT_FLOAT_EQ(system->SoundSetting().GroundedAudioRequiresMinGroundedSpeed(), 3.0f);
}

TEST_F(GameSoundSystemTest, BrokenSoundSetsFailTheLoadNamingFilePathAndProblem) {
    // The good clip has to exist, so that each case fails for its own reason and not for a missing
    // file.
    CopyShippedClip("UIClick.wav");
    const std::string file = "Assets/Game/Setting/SoundResourceSet.asset";
    struct Case {
        const char* name;
        std::string entries;
        std::vector<std::string> inMessage;
    };
    // Positions in the path count from zero, so the repeated id is reported at entry 1, the second
    // one. The last case pins only the file and the path, not the wording of the problem.
    const std::vector<Case> cases = {
        {"an id used twice",
         "[" + Entry(1, "UIClick.wav") + ", " + Entry(1, "UIClick.wav") + "]",
         {file + ": /data/soundProperties/1/index: sound id 1 is already registered"}},
        {"a clip file that is not there",
         "[" + Entry(1, "UIClick.wav") + ", " + Entry(2, "Gone.wav") + "]",
         {file + ": /data/soundProperties/1/clip: cannot load Assets/Game/Sound/Gone.wav"}},
        {"an entry without a clip",
         R"([{"index": 3, "clip": null}])",
         {file + ": /data/soundProperties/0/clip: the sound 3 has no clip"}},
        {"a clip of the wrong kind",
         R"([{"index": 3, "clip": "Assets/Game/Sound/Thud.png"}])",
         {file, "/data/soundProperties/0/clip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSoundFiles(c.entries);
        auto* system = SystemBase::New<GameSoundSystem>();
        const auto outcome = Run(system->LoadAsync(), 60);
        ASSERT_TRUE(outcome->done);
        for (const std::string& part : c.inMessage) {
            EXPECT_THAT(engine::ExceptionMessage(outcome->error), HasSubstr(part));
        }
        // Nothing half-loaded stays behind.
        EXPECT_EQ(engine::AssetDatabase::Instance().LoadedCount(), 0u);
        // The system is removed before the next case rewrites the file and creates its own.
        system->RemoveSelf();
    }
}

TEST_F(GameSoundSystemTest, AOneShotPlaysByIdAndIsRecorded) {
    GameSoundSystem* system = SystemWith({OneShot(SoundId::Hit, true)});
    EXPECT_FALSE(system->IsPlaying(static_cast<int>(SoundId::Hit)));
    EXPECT_TRUE(system->Play(SoundId::Hit));
    EXPECT_TRUE(system->IsPlaying(static_cast<int>(SoundId::Hit)));
    EXPECT_THAT(system->PlayedSounds(), ElementsAre(static_cast<int>(SoundId::Hit)));
    EXPECT_EQ(system->PlayCount(SoundId::Hit), 1);
    // The clip lasts a second of real time.
    for (int i = 0; i < 70; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(system->IsPlaying(static_cast<int>(SoundId::Hit)));
}

TEST_F(GameSoundSystemTest, AnUnknownIdPlaysNothingAndWarnsOnce) {
    GameSoundSystem* system = SystemWith({OneShot(SoundId::Hit, true)});
    engine::ScopedLogCapture log;
    EXPECT_FALSE(system->Play(42));
    EXPECT_FALSE(system->Play(42));
    // Both calls return false, but only the first one logs.
    EXPECT_EQ(log.Text(), "warning: no sound with id 42 in the sound set\n");
    EXPECT_TRUE(system->PlayedSounds().empty());
}

TEST_F(GameSoundSystemTest, ASoundThatCannotDuplicateDoesNotRestartWhilePlaying) {
    GameSoundSystem* system =
        SystemWith({OneShot(SoundId::CoinLand, false), OneShot(SoundId::Hit, true)});
    ASSERT_TRUE(system->Play(SoundId::CoinLand));
    // A few frames in, the chime is under way but far from its end, so the calls below meet a
    // sound that is playing.
    for (int i = 0; i < 10; ++i) {
        RunFrame();
    }
    // Counts the sources on the sound root that are playing the clip of the given id, matched by
    // the name SystemWith gave it. IsPlaying of the system could not tell one copy from several.
    const auto playing = [&](SoundId id) {
        int count = 0;
        std::vector<engine::AudioSource*> sources;
        system->SoundRoot()->GetComponents(sources);
        for (engine::AudioSource* source : sources) {
            if (source->IsPlaying() &&
                source->Clip()->Name() == "clip" + std::to_string(static_cast<int>(id))) {
                ++count;
            }
        }
        return count;
    };
    // Ten coins landing in a row ring the one chime already going.
    for (int i = 0; i < 10; ++i) {
        // A refused call returns false and is not counted, so the play count below stays at 1.
        EXPECT_FALSE(system->Play(SoundId::CoinLand));
    }
    EXPECT_EQ(playing(SoundId::CoinLand), 1);
    EXPECT_EQ(system->PlayCount(SoundId::CoinLand), 1);
    // Once it is over it plays again.
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    EXPECT_TRUE(system->Play(SoundId::CoinLand));
    EXPECT_EQ(system->PlayCount(SoundId::CoinLand), 2);

    // One that may duplicate sounds on another source each time, and past the pool's size
    // the oldest gives way.
    for (std::size_t i = 0; i < GameSoundSystem::kOneShotSourceCount + 2; ++i) {
        EXPECT_TRUE(system->Play(SoundId::Hit));
    }
    EXPECT_EQ(playing(SoundId::Hit), static_cast<int>(GameSoundSystem::kOneShotSourceCount));
    EXPECT_EQ(playing(SoundId::CoinLand), 0);
}

TEST_F(GameSoundSystemTest, MuteSilencesTheDeviceAndUnMuteRestoresIt) {
    GameDataSystem* data = CreateDataSystem();
    GameSoundSystem* system = SystemWith({OneShot(SoundId::Hit, true)});
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 1.0f);
    data->SetIsMute(true);
    // The system picks up the changed flag when a frame runs, so the master volume is read only
    // after one.
    RunFrame();
    EXPECT_TRUE(system->Muted());
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 0.0f);
    // The game goes on the same: the sound still runs, silently.
    EXPECT_TRUE(system->Play(SoundId::Hit));
    EXPECT_TRUE(system->IsPlaying(static_cast<int>(SoundId::Hit)));
    data->SetIsMute(false);
    RunFrame();
    EXPECT_FALSE(system->Muted());
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 1.0f);
    // Without a change the volume is left to whoever set it (an ad holding it down).
    engine::AudioDevice::Instance().SetMasterVolume(0.0f);
    // The system reacts to a change of the flag and does not write the volume each frame.
    // Otherwise this frame would set it back to 1.
    RunFrame();
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 0.0f);
}

TEST_F(GameSoundSystemTest, AMutedSaveIsSilentFromTheStart) {
    GameDataSystem* data = CreateDataSystem();
    data->SetIsMute(true);
    // The flag is set before the system exists and no frame follows, so setting up the system has
    // to apply it without waiting for a change.
    GameSoundSystem* system = SystemWith({OneShot(SoundId::Hit, true)});
    EXPECT_TRUE(system->Muted());
    EXPECT_FLOAT_EQ(engine::AudioDevice::Instance().MasterVolume(), 0.0f);
}

TEST_F(GameSoundSystemTest, TheHumLoopsUntilStoppedAndFadesOut) {
    GameSoundSystem* system =
        SystemWith({Loop(SoundId::EngineHum, 0.5f), OneShot(SoundId::Hit, true)});
    engine::ScopedLogCapture log;
    // A loop is started, not played; a one-shot is played, not started.
    EXPECT_FALSE(system->Play(SoundId::EngineHum));
    EXPECT_FALSE(system->StartLoop(SoundId::Hit));
    EXPECT_EQ(log.Count(), 2) << log.Text();

    EXPECT_TRUE(system->StartLoop(SoundId::EngineHum));
    // The result says that the loop is going, not that this call started it; the play count tells
    // the two apart.
    EXPECT_TRUE(system->StartLoop(SoundId::EngineHum));
    EXPECT_EQ(system->PlayCount(SoundId::EngineHum), 1) << "already going: not restarted";
    // Well past the clip's second: it loops.
    for (int i = 0; i < 150; ++i) {
        RunFrame();
    }
    EXPECT_TRUE(system->IsLoopPlaying(SoundId::EngineHum));
    system->StopLoop(SoundId::EngineHum);
    // One frame is only a small part of the half-second fade-out, so the loop still counts as
    // playing. The forty frames below run past its end.
    RunFrame();
    EXPECT_TRUE(system->IsLoopPlaying(SoundId::EngineHum)) << "fading out";
    for (int i = 0; i < 40; ++i) {
        RunFrame();
    }
    EXPECT_FALSE(system->IsLoopPlaying(SoundId::EngineHum));
    // Stopping again does nothing; starting again plays it again.
    system->StopLoop(SoundId::EngineHum);
    EXPECT_TRUE(system->StartLoop(SoundId::EngineHum));
    // The count goes up only when the loop really starts: once at first and once after the stop.
    EXPECT_EQ(system->PlayCount(SoundId::EngineHum), 2);
}

TEST_F(GameSoundSystemTest, TheGlobalEventsWithASoundPlayIt) {
    GameSoundSystem* system =
        SystemWith({OneShot(SoundId::EnemyCrash, true), OneShot(SoundId::Boost, true),
                    OneShot(SoundId::Finish, true)});
    framework::EventComponent* events = Framework::EventComponent();
    ASSERT_NE(events, nullptr);
    // Two events are fired for the same crash, yet the crash sound is expected once, so only one
    // of them may play it. The false in the second means that this was not the last enemy, and no
    // finish sound follows.
    events->Fire(this, OnEnemyCarCrashedEventArgs::Create(nullptr));
    events->Fire(this, OnEnemyCarCrashedDetailEventArgs::Create(nullptr, false));
    events->Fire(this, OnCollideAccelerationAreaGlobalEventArgs::Create());
    RunFrame();
    // The match is exact in number and order: the sounds come in the order in which the events
    // were fired.
    EXPECT_THAT(system->PlayedSounds(), ElementsAre(static_cast<int>(SoundId::EnemyCrash),
                                                    static_cast<int>(SoundId::Boost)));
    // The last enemy's crash ends a chase; the finish line ends a race.
    events->Fire(this, OnEnemyCarCrashedDetailEventArgs::Create(nullptr, true));
    events->Fire(this, OnPlayerReachFinishLineEventArgs::Create(nullptr));
    RunFrame();
    // One comes from the crash of the last enemy and one from the finish line.
    EXPECT_EQ(system->PlayCount(SoundId::Finish), 2);
    // A removed system hears nothing more.
    system->RemoveSelf();
    // A subscription left behind by the removed system would be called for this event, on a system
    // that is gone.
    events->Fire(this, OnCollideAccelerationAreaGlobalEventArgs::Create());
    RunFrame();
}

}  // namespace
}  // namespace game
