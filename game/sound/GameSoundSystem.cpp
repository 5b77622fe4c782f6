/*
 * Loads a set of sounds with their clips and plays them by id on audio sources under one root
 * object. LoadAsync builds everything in locals and hands it to SetSounds, which swaps the set in.
 * Play picks one of the pooled one-shot sources, StartLoop keeps a source per looping id, and both
 * look the sound up with Find and log the start with Record. Enabling the system creates the root
 * and subscribes to events whose handlers call Play; without the root, lookups still work but
 * nothing starts.
 */
#include "game/sound/GameSoundSystem.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/async/WhenAll.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/AssetPathUtility.h"
#include "game/utility/ResourceUtility.h"

namespace game {

// Lives on "SoundRoot" and tells the system when the object goes, so that the system never
// holds freed sources, whoever destroyed the object.
class SoundRootWatcher final : public engine::Behaviour {
protected:
    // DestroyRoot clears soundRoot_ before the object is really gone, so this finds no match then
    // and leaves the slots alone, even when a new root was made in the same frame. Only a root
    // destroyed from elsewhere gets past the test, and its slots are emptied here.
    void OnDestroy() override {
        GameSoundSystem* system = GameSoundSystem::Get();
        if (system != nullptr && system->soundRoot_ == &GetGameObject()) {
            system->soundRoot_ = nullptr;
            for (GameSoundSystem::Slot& slot : system->oneShots_) {
                slot = {};
            }
            system->loops_.clear();
        }
    }
};

namespace {

// The returned pointer reaches into the asset, so it is good only until the caller unloads kept.
// kept is set on success alone: an asset of the wrong type is unloaded here, and the caller's
// pointer stays as it was.
template <typename T>
engine::Task<const T*> LoadRecord(std::string_view path, engine::Asset*& kept) {
    auto* asset =
        co_await ResourceUtility::LoadAssetAsync<engine::RecordAsset>(std::string(path), true);
    const std::string fullPath = AssetPathUtility::GetCommonAssetPath(std::string(path));
    if (asset == nullptr) {
        ResourceUtility::ThrowLoadFailed("无法载入" + fullPath, fullPath);
    }
    const auto* typed = dynamic_cast<const engine::SettingsAsset<T>*>(asset);
    if (typed == nullptr) {
        const std::string held = asset->Record().Name();
        ResourceUtility::UnLoadAsset(asset);
        ResourceUtility::ThrowWithProblem("无法载入" + fullPath,
                                          fullPath + ": holds a " + held + " record");
    }
    kept = asset;
    co_return &typed->Data();
}

}  // namespace

GameSoundSystem::GameSoundSystem() {
    // Full from the start, and every sound's count there from the start, so recording a
    // sound in a level allocates nothing.
    playedSounds_.reserve(kPlayedSoundsKept);
    for (SoundId id : kAllSoundIds) {
        playCounts_.emplace(static_cast<int>(id), 0);
    }
}

GameSoundSystem::~GameSoundSystem() {
    // A quitting application frees systems without disabling them.
    Subscribe(false);
    DestroyRoot();
}

void GameSoundSystem::OnEnable() {
    SystemBase::OnEnable();
    CreateRoot();
    Subscribe(true);
    ApplyMute();
}

void GameSoundSystem::OnDisable() {
    SystemBase::OnDisable();
    Subscribe(false);
    DestroyRoot();
}

// Until the first ApplyMute, appliedMute_ is empty and counts as a change. Without a data system
// the game counts as not muted.
void GameSoundSystem::OnUpdate(float, float) {
    const GameDataSystem* data = GameDataSystem::Get();
    const bool muted = data != nullptr && data->IsMute();
    // Only a change is applied: something else (an ad) may hold the volume down meanwhile.
    if (!appliedMute_ || *appliedMute_ != muted) {
        ApplyMute();
    }
}

void GameSoundSystem::ApplyMute() {
    const GameDataSystem* data = GameDataSystem::Get();
    muted_ = data != nullptr && data->IsMute();
    appliedMute_ = muted_;
    engine::AudioDevice::Instance().SetMasterVolume(muted_ ? 0.0f : 1.0f);
}

engine::Task<void> GameSoundSystem::LoadAsync() {
    engine::Asset* setAsset = nullptr;
    engine::Asset* settingAsset = nullptr;
    SoundResourceSet sounds;
    game::SoundSetting setting;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    // A failure is held here so that both record assets are unloaded on either path before it is
    // thrown on.
    std::exception_ptr failure;
    try {
        const SoundResourceSet* loadedSet =
            co_await LoadRecord<SoundResourceSet>(kSoundResourceSetPath, setAsset);
        const game::SoundSetting* loadedSetting =
            co_await LoadRecord<game::SoundSetting>(kSoundSettingPath, settingAsset);
        sounds = *loadedSet;
        setting = *loadedSetting;
        const std::string setPath =
            AssetPathUtility::GetCommonAssetPath(std::string(kSoundResourceSetPath));
        SoundResourceSet::SoundPropertyList& entries = sounds.SoundProperties();
        // Every clip loads at once; the entries without one are named first.
        std::vector<std::size_t> withClip;
        // loads[k] belongs to entries[withClip[k]]. With entry 1 of four empty, withClip is 0, 2,
        // 3, so the second asset goes to entry 2 and a message about it names
        // /data/soundProperties/2/clip.
        std::vector<engine::Task<engine::AudioClipAsset*>> loads;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]) {
                continue;
            }
            if (entries[i]->ClipAsset().Empty()) {
                throw GameLogicException(setPath + ": /data/soundProperties/" + std::to_string(i) +
                                         "/clip: the sound " + std::to_string(entries[i]->Index()) +
                                         " has no clip");
            }
            withClip.push_back(i);
            loads.push_back(ResourceUtility::LoadAssetAsync<engine::AudioClipAsset>(
                entries[i]->ClipAsset().Path(), false));
        }
        std::vector<engine::AudioClipAsset*> clipAssets =
            co_await engine::WhenAll(std::move(loads));
        // Only the first problem is reported, but the loop runs on, because each loaded clip asset
        // still has to be unloaded. No more clips are created after a problem, as the whole set is
        // given up.
        std::string problem;
        for (std::size_t k = 0; k < withClip.size(); ++k) {
            const std::size_t i = withClip[k];
            const std::string& clipPath = entries[i]->ClipAsset().Path();
            const std::string where =
                setPath + ": /data/soundProperties/" + std::to_string(i) + "/clip: ";
            if (clipAssets[k] == nullptr) {
                if (problem.empty()) {
                    const std::string cause = ResourceUtility::LoadProblem(clipPath);
                    problem = where + "cannot load " + clipPath +
                              (cause.empty() ? "" : " (" + cause + ")");
                }
                continue;
            }
            if (problem.empty()) {
                try {
                    // clips owns the clip and the entry only points to it. The pointer survives
                    // the vector growing and being moved, since the clip itself stays where it is.
                    clips.push_back(clipAssets[k]->CreateClip(clipPath));
                    entries[i]->SetClip(clips.back().get());
                } catch (const std::exception& e) {
                    problem = where + clipPath + " cannot play: " + e.what();
                }
            }
            // The clip holds its own samples, so the asset can go back at once.
            ResourceUtility::UnLoadAsset(clipAssets[k]);
        }
        if (!problem.empty()) {
            throw GameLogicException(problem);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The records were copied; their assets are not needed again.
    ResourceUtility::UnLoadAsset(setAsset);
    ResourceUtility::UnLoadAsset(settingAsset);
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Where the registration will stop on an id used twice, for the message.
    std::string duplicate;
    // Must run before SetSounds, which takes sounds away. Indexes 3, 5, 3 give the prefix
    // "/data/soundProperties/2/index: " for the message; when no repeat is found before an empty
    // entry, the prefix stays empty.
    std::set<int> ids;
    for (std::size_t i = 0; i < sounds.SoundProperties().size() && duplicate.empty(); ++i) {
        const std::optional<SoundProperty>& entry = sounds.SoundProperties()[i];
        if (!entry) {
            break;
        }
        if (!ids.insert(entry->Index()).second) {
            duplicate = "/data/soundProperties/" + std::to_string(i) + "/index: ";
        }
    }
    try {
        SetSounds(std::move(sounds), setting, std::move(clips));
    } catch (const std::invalid_argument& e) {
        throw GameLogicException(
            AssetPathUtility::GetCommonAssetPath(std::string(kSoundResourceSetPath)) + ": " +
            duplicate + e.what());
    }
}

// Sources go silent first, because they hold clips from clips_ and their entities point into
// sounds_, and both are replaced below. Loop slots keep their sources for the next start. Clearing
// warnedIds_ lets an id warn again under the new set.
void GameSoundSystem::SetSounds(SoundResourceSet sounds, game::SoundSetting setting,
                                std::vector<std::unique_ptr<engine::AudioClip>> clips) {
    ReleaseSources();
    sounds_ = std::move(sounds);
    setting_ = setting;
    clips_ = std::move(clips);
    warnedIds_.clear();
    sounds_.OnEnable();
}

// warnedIds_ also serves the warnings in Play and StartLoop. They cannot hide each other within
// one set: an id is either unknown, looping or not looping, and each case leads to only one of the
// three messages.
const SoundProperty* GameSoundSystem::Find(int id) {
    const SoundProperty* sound = sounds_.GetAudio(id);
    if (sound == nullptr && warnedIds_.insert(id).second) {
        engine::Log::Warning("no sound with id " + std::to_string(id) + " in the sound set");
    }
    return sound;
}

bool GameSoundSystem::Play(int id) {
    const SoundProperty* sound = Find(id);
    if (sound == nullptr || soundRoot_ == nullptr) {
        return false;
    }
    if (sound->IsLoop()) {
        if (warnedIds_.insert(id).second) {
            engine::Log::Warning("the sound " + std::to_string(id) +
                                 " loops; it is started with StartLoop, not played");
        }
        return false;
    }
    // Tested before a source is picked, so a refused sound cuts nothing off.
    if (!sound->CanDuplicate() && IsPlaying(id)) {
        return false;
    }
    // A free source, else the one whose sound started first.
    Slot* chosen = nullptr;
    // The first idle slot wins, even after a busy one was noted. With all six busy and startedAt
    // at 4 to 9, the slot with 4 is taken and its sound is cut off.
    for (Slot& slot : oneShots_) {
        if (slot.entity == nullptr) {
            continue;
        }
        if (!slot.entity->IsPlaying()) {
            chosen = &slot;
            break;
        }
        if (chosen == nullptr || slot.startedAt < chosen->startedAt) {
            chosen = &slot;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    chosen->entity->SetSoundProperty(sound);
    chosen->entity->Play();
    chosen->id = id;
    chosen->startedAt = ++starts_;
    Record(id);
    return true;
}

void GameSoundSystem::PlaySound(SoundId id) {
    if (GameSoundSystem* system = Get()) {
        system->Play(id);
    }
}

// The pointer stays valid while other loops are added, since std::map does not move its elements;
// clearing loops_ ends it.
GameSoundSystem::Slot* GameSoundSystem::LoopSlot(SoundId id) {
    const auto found = loops_.find(static_cast<int>(id));
    return found == loops_.end() ? nullptr : &found->second;
}

const GameSoundSystem::Slot* GameSoundSystem::LoopSlot(SoundId id) const {
    const auto found = loops_.find(static_cast<int>(id));
    return found == loops_.end() ? nullptr : &found->second;
}

bool GameSoundSystem::StartLoop(SoundId id) {
    const int index = static_cast<int>(id);
    const SoundProperty* sound = Find(index);
    if (sound == nullptr || soundRoot_ == nullptr) {
        return false;
    }
    if (!sound->IsLoop()) {
        if (warnedIds_.insert(index).second) {
            engine::Log::Warning("the sound " + std::to_string(index) +
                                 " does not loop; it is played, not started");
        }
        return false;
    }
    Slot* slot = LoopSlot(id);
    if (slot == nullptr) {
        // Made once per id and kept after StopLoop, so a later start reuses the source.
        Slot made;
        made.source = soundRoot_->AddComponent<engine::AudioSource>();
        made.entity = std::make_unique<GameAudioSourceEntity>(made.source);
        slot = &loops_.emplace(index, std::move(made)).first->second;
    }
    // A loop still going is left alone; one fading out is started again.
    if (slot->entity->IsPlaying() && !slot->stopping && slot->entity->SoundProperty() == sound) {
        return true;
    }
    // Reached by a loop that is silent, has another sound on it or is fading out. Without the flag
    // a fading loop would pass for a running one and die away after this returned true; Play()
    // ends that fade instead.
    slot->stopping = false;
    slot->entity->SetSoundProperty(sound);
    slot->entity->Play();
    slot->id = index;
    slot->startedAt = ++starts_;
    Record(index);
    return true;
}

// The flag stays set after the fade has ended; StartLoop clears it, and a silent source is started
// whatever the flag says.
void GameSoundSystem::StopLoop(SoundId id) {
    if (Slot* slot = LoopSlot(id); slot != nullptr && slot->entity != nullptr) {
        slot->stopping = true;
        slot->entity->Stop();
    }
}

bool GameSoundSystem::IsLoopPlaying(SoundId id) const {
    const Slot* slot = LoopSlot(id);
    return slot != nullptr && slot->entity != nullptr && slot->entity->IsPlaying();
}

void GameSoundSystem::StartEngineHum() {
    if (GameSoundSystem* system = Get()) {
        system->StartLoop(SoundId::EngineHum);
    }
}

void GameSoundSystem::StopEngineHum() {
    if (GameSoundSystem* system = Get()) {
        system->StopLoop(SoundId::EngineHum);
    }
}

bool GameSoundSystem::IsPlaying(int id) const {
    for (const Slot& slot : oneShots_) {
        // A slot keeps its id after its sound has ended, so the id alone does not prove that it
        // plays.
        if (slot.id == id && slot.entity != nullptr && slot.entity->IsPlaying()) {
            return true;
        }
    }
    const auto loop = loops_.find(id);
    return loop != loops_.end() && loop->second.entity != nullptr &&
           loop->second.entity->IsPlaying();
}

int GameSoundSystem::PlayCount(SoundId id) const {
    const auto found = playCounts_.find(static_cast<int>(id));
    return found == playCounts_.end() ? 0 : found->second;
}

void GameSoundSystem::Record(int id) {
    // Dropping the oldest first keeps the size at 64 at most, within the reserved memory. The 65th
    // start pushes out the first id, while its count in playCounts_ stays.
    if (playedSounds_.size() == kPlayedSoundsKept) {
        playedSounds_.erase(playedSounds_.begin());
    }
    playedSounds_.push_back(id);
    ++playCounts_[id];
}

void GameSoundSystem::CreateRoot() {
    if (soundRoot_ != nullptr) {
        return;
    }
    // The start scene outlives every level scene, so the sounds do too.
    soundRoot_ = engine::GameObject::Create("SoundRoot", &engine::World::Instance().StartScene());
    soundRoot_->AddComponent<SoundRootWatcher>();
    for (Slot& slot : oneShots_) {
        slot.source = soundRoot_->AddComponent<engine::AudioSource>();
        slot.entity = std::make_unique<GameAudioSourceEntity>(slot.source);
        slot.id = -1;
        slot.startedAt = 0;
    }
}

void GameSoundSystem::ReleaseSources() {
    const auto release = [](Slot& slot) {
        if (slot.source != nullptr) {
            // Stops the source directly, not through the entity, whose Stop() could fade out and
            // leave the clip in use meanwhile. Setting a null sound on the entity only drops its
            // pointer and does not touch the source, so the clip is taken off separately.
            slot.source->Stop();
            slot.source->SetClip(nullptr);
        }
        if (slot.entity != nullptr) {
            slot.entity->SetSoundProperty(nullptr);
        }
        slot.id = -1;
    };
    for (Slot& slot : oneShots_) {
        release(slot);
    }
    for (auto& [id, slot] : loops_) {
        release(slot);
    }
}

void GameSoundSystem::DestroyRoot() {
    if (soundRoot_ == nullptr) {
        return;
    }
    // The object itself goes at the end of the frame; its sources let go of the clips now.
    ReleaseSources();
    engine::GameObject::Destroy(std::exchange(soundRoot_, nullptr));
    for (Slot& slot : oneShots_) {
        slot = {};
    }
    loops_.clear();
}

void GameSoundSystem::Subscribe(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a system freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    // Repeating the current state does nothing, so the destructor may follow OnDisable. Without a
    // hub the state becomes false whatever was asked, and a later Subscribe(true) tries again.
    if (subscribe == subscribed_ || hub == nullptr) {
        subscribed_ = subscribe && hub != nullptr;
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // Both directions build this list anew, so the hub has to recognise a handler by its method
    // and object. An event added here is subscribed and unsubscribed alike.
    const std::pair<int, Handler> handlers[] = {
        {OnEnemyCarCrashedEventArgs::UniqueId(),
         Handler::Create<&GameSoundSystem::OnEnemyCarCrashed>(this)},
        {OnEnemyCarCrashedDetailEventArgs::UniqueId(),
         Handler::Create<&GameSoundSystem::OnEnemyCarCrashedDetail>(this)},
        {OnCollideAccelerationAreaGlobalEventArgs::UniqueId(),
         Handler::Create<&GameSoundSystem::OnCollideAccelerationArea>(this)},
        {OnPlayerReachFinishLineEventArgs::UniqueId(),
         Handler::Create<&GameSoundSystem::OnPlayerReachFinishLine>(this)},
    };
    for (const auto& [id, handler] : handlers) {
        if (subscribe) {
            hub->Subscribe(id, handler);
        } else if (hub->Check(id, handler)) {
            hub->Unsubscribe(id, handler);
        }
    }
    subscribed_ = subscribe;
}

void GameSoundSystem::OnEnemyCarCrashed(void*, framework::GameEventArgs&) {
    Play(SoundId::EnemyCrash);
}

// The cast relies on Subscribe pairing this method with that event's id alone.
void GameSoundSystem::OnEnemyCarCrashedDetail(void*, framework::GameEventArgs& e) {
    // The last enemy's crash ends the chase.
    if (static_cast<OnEnemyCarCrashedDetailEventArgs&>(e).IsLastEnemyCar()) {
        Play(SoundId::Finish);
    }
}

void GameSoundSystem::OnCollideAccelerationArea(void*, framework::GameEventArgs&) {
    Play(SoundId::Boost);
}

void GameSoundSystem::OnPlayerReachFinishLine(void*, framework::GameEventArgs&) {
    // Shares its id with the last enemy's crash. If that sound cannot duplicate, the second of two
    // close events plays nothing while the first still sounds.
    Play(SoundId::Finish);
}

}  // namespace game
