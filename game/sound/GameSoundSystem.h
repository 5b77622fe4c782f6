#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/SystemBase.h"
#include "game/sound/GameAudioSourceEntity.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// Plays the game's sounds by id. One-shots share a small pool of audio sources; the engine
// hum loops on a source of its own. The sources live on "SoundRoot" in the start scene, so
// levels and screens coming and going never cut a sound short.
//
// It hears the global events that have a sound (an enemy crash, a boost strip, the finish
// line, the last enemy's crash); the places without one call Play themselves. Mute follows
// the save's isMute through the device's master volume: muted sounds still "play" (their
// sources run silently), so the game behaves the same either way.
class GameSoundSystem : public SpecificSystemBase<GameSoundSystem> {
public:
    // Relative to the game folder, resolved through the content variant.
    static constexpr std::string_view kSoundResourceSetPath = "Setting/SoundResourceSet.asset";
    static constexpr std::string_view kSoundSettingPath = "Setting/SoundSetting.asset";
    // One-shots that can sound at once; a new one past that takes the source of the oldest.
    static constexpr std::size_t kOneShotSourceCount = 6;
    // How many of the latest played ids PlayedSounds keeps.
    static constexpr std::size_t kPlayedSoundsKept = 64;

    GameSoundSystem();
    ~GameSoundSystem() override;

    // Creates "SoundRoot" with its sources and subscribes to the events with a sound.
    void OnEnable() override;
    // Stops everything, unsubscribes and destroys "SoundRoot".
    void OnDisable() override;
    // Follows a change of the save's isMute.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Loads kSoundResourceSetPath and kSoundSettingPath and every clip the set names, then
    // enables the set. A missing or broken file, a clip that cannot be loaded or an id used
    // twice fails the task with GameLogicException naming the sound set's file, the entry's
    // JSON path and the problem (the missing clip); no clip is kept then.
    engine::Task<void> LoadAsync();
    // Takes a set made elsewhere (tests): the clips are the set's, kept alive by the caller
    // or handed over in clips. Enables the set (its errors propagate).
    void SetSounds(SoundResourceSet sounds, SoundSetting setting,
                   std::vector<std::unique_ptr<engine::AudioClip>> clips = {});

    const SoundResourceSet& Sounds() const { return sounds_; }
    const game::SoundSetting& SoundSetting() const { return setting_; }
    bool HasSound(int id) const { return sounds_.GetAudio(id) != nullptr; }

    // Plays a one-shot. Returns whether it started: an id without a sound logs a warning
    // (once per id) and plays nothing; a sound that cannot duplicate does not restart while
    // it is still playing; a looping sound is refused with a warning (StartLoop is for it).
    bool Play(int id);
    bool Play(SoundId id) { return Play(static_cast<int>(id)); }
    // Play on the registered system, when there is one.
    static void PlaySound(SoundId id);

    // Starts a looping sound on its own source unless it is already going. Returns whether it
    // is going now (false for an unknown id or a sound that does not loop, with a warning).
    bool StartLoop(SoundId id);
    // Stops it (fading out when the sound says so); nothing when it is not going.
    void StopLoop(SoundId id);
    bool IsLoopPlaying(SoundId id) const;
    // The engine hum of a race: from the first touch until the level ends.
    static void StartEngineHum();
    static void StopEngineHum();

    // Whether any source plays the sound now.
    bool IsPlaying(int id) const;
    // Applies the save's isMute now (0 or 1 master volume); the update does this on a change.
    void ApplyMute();
    bool Muted() const { return muted_; }

    // Every start of a sound, looped ones included, oldest first (the latest
    // kPlayedSoundsKept), and how often each id started in all.
    const std::vector<int>& PlayedSounds() const { return playedSounds_; }
    int PlayCount(SoundId id) const;

    engine::GameObject* SoundRoot() const { return soundRoot_; }

private:
    friend class SoundRootWatcher;

    struct Slot {
        engine::AudioSource* source = nullptr;
        std::unique_ptr<GameAudioSourceEntity> entity;
        // The sound on it and when it started (a count of starts), to find the oldest.
        int id = -1;
        std::uint64_t startedAt = 0;
        // A loop told to stop, which may still be fading out.
        bool stopping = false;
    };

    void CreateRoot();
    void DestroyRoot();
    // Stops every source and takes its clip away, so clips can go.
    void ReleaseSources();
    void Subscribe(bool subscribe);
    const SoundProperty* Find(int id);
    void Record(int id);
    Slot* LoopSlot(SoundId id);
    const Slot* LoopSlot(SoundId id) const;

    void OnEnemyCarCrashed(void* sender, framework::GameEventArgs& e);
    void OnEnemyCarCrashedDetail(void* sender, framework::GameEventArgs& e);
    void OnCollideAccelerationArea(void* sender, framework::GameEventArgs& e);
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);

    SoundResourceSet sounds_;
    game::SoundSetting setting_;
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;

    engine::GameObject* soundRoot_ = nullptr;
    std::array<Slot, kOneShotSourceCount> oneShots_;
    // Looping sounds by id, each on a source of its own made when it first starts.
    std::map<int, Slot> loops_;
    std::uint64_t starts_ = 0;

    bool subscribed_ = false;
    bool muted_ = false;
    std::optional<bool> appliedMute_;
    std::set<int> warnedIds_;
    std::vector<int> playedSounds_;
    std::map<int, int> playCounts_;
};

}  // namespace game
