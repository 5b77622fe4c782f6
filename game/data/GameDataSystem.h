#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/PersistenceData.h"
#include "game/data/PlayerPropertyType.h"
#include "game/kernel/SystemBase.h"

namespace game {

class GameDataFocusListener;

// The save file on disk. A write never replaces the file in place: the new bytes go to
// "<path>.tmp", are flushed to the disk, and are renamed over the file, so a crash leaves
// either the old file or the new one. The file before that write is kept as "<path>.bak"
// (a hard link, so the save file itself is never missing) and is read when the file is not.
//
// A file that holds no readable record (cut off, empty, not JSON, another device's) is kept
// as "<file>.broken-<n>" with the first free n before anything can replace it, and one
// warning names the copy; when no copy can be made, this object writes nothing at all.
class SaveFile {
public:
    // The points a write passes, for tests that stop a write as a crash would.
    enum class WriteStep {
        TempFileSynced,  // the new bytes are on the disk in the temporary file
        BackupKept,      // the previous good file is linked as the backup
        Renamed,         // the temporary file has replaced the save file
    };
    enum class LoadSource { None, SaveFile, Backup };
    using StepHook = std::function<void(WriteStep)>;

    // An empty path is no file at all: loads find nothing and writes do nothing.
    explicit SaveFile(std::string path);

    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    std::string TempPath() const { return path_ + ".tmp"; }

    // The record of the save file, else of the backup; nothing when neither gives one.
    // Files larger than kMaxFileSize are not read (no save is anywhere near that) and count
    // as holding no record. A value its field cannot hold keeps the field's default.
    std::optional<PersistenceData> Load(std::span<const std::uint8_t> key);
    // Where the last Load found its record.
    LoadSource LastLoadSource() const { return lastLoadSource_; }
    // The fields the last Load had to give their defaults, as PersistenceData::ReadJsonText
    // lists them.
    const std::vector<std::string>& LastMended() const { return lastMended_; }
    // Where the last Load kept the files that held no record.
    const std::vector<std::string>& KeptAside() const { return keptAside_; }

    // Replaces the save file with the record's bytes; false (and a warning) when that fails.
    // The backup is refreshed only from a save file known to be good (one that loaded or that
    // this object wrote), so a corrupted file never pushes out the last good backup.
    bool Write(const PersistenceData& data, std::span<const std::uint8_t> key);

    // Called at each step of a write; an exception thrown from it abandons the write there.
    void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }

    static constexpr std::size_t kMaxFileSize = 1 << 20;

private:
    void Step(WriteStep step) const;
    // The record of one file; a file that holds none is kept aside (KeepAside).
    std::optional<PersistenceReadResult> LoadOne(const std::string& file,
                                                 std::span<const std::uint8_t> key);
    // bytes is what was read of the file, when all of it was.
    void KeepAside(const std::string& file, const std::vector<std::uint8_t>* bytes,
                   const std::string& problem);

    std::string path_;
    std::string folder_;
    bool saveFileIsGood_ = false;
    bool warnedNoBackup_ = false;
    // A file without a record could not be kept aside: writes would destroy it.
    bool keepAsideFailed_ = false;
    std::vector<std::string> lastMended_;
    std::vector<std::string> keptAside_;
    LoadSource lastLoadSource_ = LoadSource::None;
    StepHook stepHook_;
};

// Owns the player's persistent record: loads it once when enabled, keeps it in memory and
// writes it whole every AutoSaveInterval seconds, when the application loses focus, when asked
// with SaveData and when disabled. Other code reads and changes player data only through here.
// Once the game has stopped on an error (GameFailure) nothing is written any more.
//
// Focus changes reach behaviours, not systems, so the system attaches a small listener
// behaviour to the registry's object while it is enabled.
class GameDataSystem : public SpecificSystemBase<GameDataSystem> {
public:
    static constexpr std::int32_t SaveFileVersion = 1;
    static constexpr float AutoSaveInterval = 60.0f;
    // The max level count used until a source is set (the settings' default).
    static constexpr std::int32_t kDefaultMaxLevelCount = 20;
    // The level play goes back to after the last one; the first four are played only once.
    static constexpr std::int32_t kLoopStartLevel = 5;
    // The key byte used when the platform gives an empty device identifier: without one the
    // device file would be plain JSON, which only the editor writes.
    static constexpr std::uint8_t kEmptyIdentifierKeyByte = 0xA5;

    using UnixClock = std::function<double()>;
    using MaxLevelCountSource = std::function<std::int32_t()>;

    // Takes the device key, the editor flag and the save file path from engine::Application.
    // The clock gives the current Unix time in whole seconds; empty is the system clock.
    explicit GameDataSystem(UnixClock clock = {});
    ~GameDataSystem() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The key bytes of a device identifier: its UTF-8 bytes, or kEmptyIdentifierKeyByte alone
    // for an empty identifier.
    static std::vector<std::uint8_t> KeyBytesFor(const std::string& deviceIdentifier);

    // Brings the record within what the content allows (the upgrade price table's reach and
    // the quality list), which is known only once the tables and settings are read; one
    // warning names the fields it changed. Start-up calls it after reading them.
    void MendToContent(const PersistenceData::ContentLimits& limits);

    // IncreaseLevel loops at the game settings' MAXLevelCount. Settings load long after this
    // system starts, so whoever loads them sets the source; empty goes back to
    // kDefaultMaxLevelCount.
    void SetMaxLevelCountSource(MaxLevelCountSource source);

    std::int32_t Level() const { return data_.level; }
    std::int32_t CurrentLevel() const { return data_.currentLevel; }
    std::int32_t Coin() const { return data_.coin; }
    std::int32_t BoostLevel() const { return data_.boostLevel; }
    std::int32_t DamageLevel() const { return data_.damageLevel; }
    std::int32_t BonusLevel() const { return data_.bonusLevel; }
    std::int32_t BoostUpgradeCountInCurrentLevel() const {
        return data_.boostUpgradeCountInCurrentLevel;
    }
    std::int32_t DamageUpgradeCountInCurrentLevel() const {
        return data_.damageUpgradeCountInCurrentLevel;
    }
    std::uint32_t TotalGameTime() const { return data_.totalGameTime; }
    std::uint32_t GameLaunchTimes() const { return data_.gameLaunchTimes; }
    double FirstLaunchGameUnixTime() const { return data_.firstLaunchGameUnixTime; }
    double LastLeaveGameUnixTime() const { return data_.lastLeaveGameUnixTime; }

    // Setters change memory only; the next save writes them.
    bool ClickedForceGuideUpgrade() const { return data_.clickedForceGuideUpgrade; }
    void SetClickedForceGuideUpgrade(bool value) { data_.clickedForceGuideUpgrade = value; }
    const std::string& VariantName() const { return data_.variantName; }
    void SetVariantName(std::string value) { data_.variantName = std::move(value); }
    std::int32_t VariantVersion() const { return data_.variantVersion; }
    void SetVariantVersion(std::int32_t value) { data_.variantVersion = value; }
    std::int32_t QualityLevel() const { return data_.QualityLevel; }
    void SetQualityLevel(std::int32_t value) { data_.QualityLevel = value; }
    bool IsMute() const { return data_.isMute; }
    void SetIsMute(bool value) { data_.isMute = value; }
    float BestGamePassTime() const { return data_.bestGamePassTime; }
    // Keeps only a better (lower) positive time.
    void SetBestGamePassTime(float value);

    // level and currentLevel + 1; past MAXLevelCount, level goes back to kLoopStartLevel.
    void IncreaseLevel();
    // Adds value (never below 0 coins) and fires OnCoinCountChangedEventArgs with the new
    // count; 0 does nothing at all.
    void IncreaseCoin(std::int32_t value);
    // One level up; Boost and Damage also count the upgrade for the current level. Returns the
    // new level. The caller pays. Throws std::out_of_range ("propertyType") for other values.
    std::int32_t UpgradePlayerProperty(PlayerPropertyType propertyType);
    std::int32_t GetPlayerPropertyLevel(PlayerPropertyType propertyType) const;
    void ResetCurrentLevelPlayerPropertyUpgradeData();
    // A fresh default record in memory (the debug console); the next save writes it.
    void ClearSaveData();
    // A save in the next update, which also restarts the autosave interval.
    void SaveData();

    // The record as it is in memory (diagnostics and tests).
    const PersistenceData& Data() const { return data_; }
    const SaveFile& File() const { return saveFile_; }
    SaveFile& File() { return saveFile_; }

private:
    friend class GameDataFocusListener;

    // Loads the record; fields it cannot use get their defaults or the nearest usable value,
    // named in one warning.
    void LoadData();
    void WriteData();
    static void WarnMended(const std::string& source, const std::vector<std::string>& lines);
    void OnApplicationFocusChanged(bool isFocus);
    void DetachFocusListener();

    std::vector<std::uint8_t> keyBytes_;
    bool editor_ = false;
    SaveFile saveFile_;
    UnixClock clock_;
    MaxLevelCountSource maxLevelCount_;
    PersistenceData data_;
    bool needSave_ = false;
    float autoSaveTimer_ = 0.0f;
    float updateTotalPlayTimeTimer_ = 0.0f;
    GameDataFocusListener* focusListener_ = nullptr;
    bool skippedSaveAfterFailure_ = false;
};

}  // namespace game
