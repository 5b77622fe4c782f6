#include "game/data/GameDataSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "framework/event/EventComponent.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/OnGameFocusChangedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemEntry.h"
#include "game/utility/CommonUtility.h"

namespace game {
namespace {

constexpr const char* kSaveFileName = "save.dat";

// Closes on every way out of a read.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }

private:
    int fd_;
};

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > SaveFile::kMaxFileSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(SaveFile::kMaxFileSize + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    // The file grew while it was read.
    if (size > SaveFile::kMaxFileSize) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::int32_t Incremented(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

std::string SaveFilePathIn(const std::string& folder) {
    return folder.empty() ? std::string() : folder + "/" + kSaveFileName;
}

}  // namespace

// Passes the application's focus changes to the system that created it. Either side may go
// first: each one cuts the link of the other when it ends.
class GameDataFocusListener final : public engine::Behaviour {
public:
    explicit GameDataFocusListener(GameDataSystem* system) : system_(system) {}
    void Detach() { system_ = nullptr; }

protected:
    void OnApplicationFocus(bool hasFocus) override {
        if (system_ != nullptr) {
            system_->OnApplicationFocusChanged(hasFocus);
        }
    }
    void OnDestroy() override {
        if (system_ != nullptr) {
            system_->focusListener_ = nullptr;
            system_ = nullptr;
        }
    }

private:
    GameDataSystem* system_;
};

SaveFile::SaveFile(std::string path)
    : path_(std::move(path)), folder_(path_.empty() ? std::string() : FolderOf(path_)) {}

void SaveFile::Step(WriteStep step) const {
    if (stepHook_) {
        stepHook_(step);
    }
}

std::optional<PersistenceData> SaveFile::Load(std::span<const std::uint8_t> key) {
    saveFileIsGood_ = false;
    lastLoadSource_ = LoadSource::None;
    if (path_.empty()) {
        return std::nullopt;
    }
    if (const auto bytes = ReadWholeFile(path_)) {
        if (auto data = DecodeSaveBytes(*bytes, key)) {
            saveFileIsGood_ = true;
            lastLoadSource_ = LoadSource::SaveFile;
            return data;
        }
    }
    // The save file is missing or unreadable: a write that was cut off, or a disk that lost
    // it. The backup holds the progress of the write before.
    if (const auto bytes = ReadWholeFile(BackupPath())) {
        if (auto data = DecodeSaveBytes(*bytes, key)) {
            lastLoadSource_ = LoadSource::Backup;
            return data;
        }
    }
    return std::nullopt;
}

bool SaveFile::Write(const PersistenceData& data, std::span<const std::uint8_t> key) {
    if (path_.empty()) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeSaveBytes(data, key);
    std::string reason;
    // A fresh temporary file every time: whatever a crash or anyone else left under its name
    // (a symbolic link too) goes, so the bytes never land outside the data folder.
    if (!engine::WriteTemporaryFile(path_, std::as_bytes(std::span(bytes)),
                                    engine::FileAccess::OwnerOnly, &reason)) {
        engine::Log::Warning("could not write the save file " + TempPath() + ": " + reason);
        return false;
    }
    Step(WriteStep::TempFileSynced);

    if (saveFileIsGood_) {
        // Linked under a temporary name and renamed over the backup, so a failed link leaves
        // the previous backup in place.
        const std::string backupPath = BackupPath();
        const std::string backupTempPath = backupPath + ".tmp";
        ::unlink(backupTempPath.c_str());
        if (::link(path_.c_str(), backupTempPath.c_str()) == 0) {
            ::rename(backupTempPath.c_str(), backupPath.c_str());
            // Renaming a link onto another link of the same file leaves both names.
            ::unlink(backupTempPath.c_str());
        } else if (!warnedNoBackup_) {
            warnedNoBackup_ = true;
            engine::Log::Warning("no backup of the save file is kept in " + folder_ + ": " +
                                 std::strerror(errno));
        }
    }
    Step(WriteStep::BackupKept);

    if (!engine::ReplaceWithTemporaryFile(path_, &reason)) {
        engine::Log::Warning("could not replace the save file " + path_ + ": " + reason);
        return false;
    }
    saveFileIsGood_ = true;
    Step(WriteStep::Renamed);

    // The rename is only durable once the folder is.
    engine::SyncFolderOf(path_);
    return true;
}

GameDataSystem::GameDataSystem(UnixClock clock)
    : keyBytes_(KeyBytesFor(engine::Application::DeviceUniqueIdentifier())),
      editor_(engine::Application::IsEditor()),
      saveFile_(SaveFilePathIn(engine::Application::PersistentDataPath())),
      clock_(clock ? std::move(clock) : UnixClock(&CommonUtility::UnixNow)) {}

GameDataSystem::~GameDataSystem() {
    // When the game quits, the registry frees its systems without disabling them.
    DetachFocusListener();
}

std::vector<std::uint8_t> GameDataSystem::KeyBytesFor(const std::string& deviceIdentifier) {
    if (deviceIdentifier.empty()) {
        return {kEmptyIdentifierKeyByte};
    }
    return std::vector<std::uint8_t>(deviceIdentifier.begin(), deviceIdentifier.end());
}

void GameDataSystem::SetMaxLevelCountSource(MaxLevelCountSource source) {
    maxLevelCount_ = std::move(source);
}

void GameDataSystem::OnEnable() {
    SystemBase::OnEnable();
    LoadData();
    data_.gameLaunchTimes += 1;
    const double now = clock_();
    if (data_.gameLaunchTimes == 1) {
        data_.firstLaunchGameUnixTime = now;
    }
    if (data_.lastLeaveGameUnixTime < 0.0) {
        data_.lastLeaveGameUnixTime = now;
    }
    autoSaveTimer_ = AutoSaveInterval;
    if (SystemEntry* registry = SystemEntry::Instance()) {
        focusListener_ = registry->GetGameObject().AddComponent<GameDataFocusListener>(this);
    }
}

void GameDataSystem::OnDisable() {
    SystemBase::OnDisable();
    DetachFocusListener();
    WriteData();
}

void GameDataSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // A long hitch counts as one second, so a stopped debugger does not inflate play time.
    const float dt = std::min(elapseSeconds, 1.0f);
    updateTotalPlayTimeTimer_ += dt;
    if (updateTotalPlayTimeTimer_ >= 1.0f) {
        updateTotalPlayTimeTimer_ -= 1.0f;
        data_.totalGameTime += 1;
    }
    autoSaveTimer_ -= dt;
    if (autoSaveTimer_ <= 0.0f) {
        autoSaveTimer_ = AutoSaveInterval;
        needSave_ = true;
    }
    if (needSave_) {
        needSave_ = false;
        WriteData();
    }
}

void GameDataSystem::LoadData() {
    const std::span<const std::uint8_t> key =
        editor_ ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(keyBytes_);
    std::optional<PersistenceData> loaded = saveFile_.Load(key);
    // Older and newer records are taken as they are; only the version mark moves on.
    if (loaded && !editor_ && loaded->dataVersion != SaveFileVersion) {
        loaded->dataVersion = SaveFileVersion;
    }
    data_ = loaded ? std::move(*loaded) : PersistenceData();
}

void GameDataSystem::WriteData() {
    data_.dataVersion = SaveFileVersion;
    const std::span<const std::uint8_t> key =
        editor_ ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(keyBytes_);
    // A failed write is not retried: the next one replaces the whole file anyway.
    saveFile_.Write(data_, key);
}

void GameDataSystem::OnApplicationFocusChanged(bool isFocus) {
    if (!isFocus) {
        data_.lastLeaveGameUnixTime = clock_();
        WriteData();
    }
    if (framework::EventComponent* events = Framework::EventComponent()) {
        events->Fire(this, OnGameFocusChangedEventArgs::Create(isFocus));
    }
}

void GameDataSystem::DetachFocusListener() {
    if (focusListener_ != nullptr) {
        focusListener_->Detach();
        engine::Component::Destroy(focusListener_);
        focusListener_ = nullptr;
    }
}

void GameDataSystem::SetBestGamePassTime(float value) {
    if (value > 0.0f && value < data_.bestGamePassTime) {
        data_.bestGamePassTime = value;
    }
}

void GameDataSystem::IncreaseLevel() {
    data_.level = Incremented(data_.level);
    data_.currentLevel = Incremented(data_.currentLevel);
    const std::int32_t maxLevelCount = maxLevelCount_ ? maxLevelCount_() : kDefaultMaxLevelCount;
    if (data_.level > maxLevelCount) {
        data_.level = kLoopStartLevel;
    }
}

void GameDataSystem::IncreaseCoin(std::int32_t value) {
    if (value == 0) {
        return;
    }
    const std::int64_t sum = static_cast<std::int64_t>(data_.coin) + value;
    data_.coin = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    if (framework::EventComponent* events = Framework::EventComponent()) {
        events->Fire(this, OnCoinCountChangedEventArgs::Create(data_.coin));
    }
}

std::int32_t GameDataSystem::UpgradePlayerProperty(PlayerPropertyType propertyType) {
    switch (propertyType) {
        case PlayerPropertyType::Boost:
            data_.boostUpgradeCountInCurrentLevel =
                Incremented(data_.boostUpgradeCountInCurrentLevel);
            return data_.boostLevel = Incremented(data_.boostLevel);
        case PlayerPropertyType::Damage:
            data_.damageUpgradeCountInCurrentLevel =
                Incremented(data_.damageUpgradeCountInCurrentLevel);
            return data_.damageLevel = Incremented(data_.damageLevel);
        case PlayerPropertyType::Bonus:
            return data_.bonusLevel = Incremented(data_.bonusLevel);
    }
    throw std::out_of_range("propertyType is out of range: " +
                            std::to_string(static_cast<std::int32_t>(propertyType)));
}

std::int32_t GameDataSystem::GetPlayerPropertyLevel(PlayerPropertyType propertyType) const {
    switch (propertyType) {
        case PlayerPropertyType::Boost:
            return data_.boostLevel;
        case PlayerPropertyType::Damage:
            return data_.damageLevel;
        case PlayerPropertyType::Bonus:
            return data_.bonusLevel;
    }
    throw std::out_of_range("propertyType is out of range: " +
                            std::to_string(static_cast<std::int32_t>(propertyType)));
}

void GameDataSystem::ResetCurrentLevelPlayerPropertyUpgradeData() {
    data_.boostUpgradeCountInCurrentLevel = 0;
    data_.damageUpgradeCountInCurrentLevel = 0;
}

void GameDataSystem::ClearSaveData() {
    data_ = PersistenceData();
}

void GameDataSystem::SaveData() {
    autoSaveTimer_ = AutoSaveInterval;
    needSave_ = true;
}

}  // namespace game
