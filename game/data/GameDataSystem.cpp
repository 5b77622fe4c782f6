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
#include "game/kernel/GameFailure.h"
#include "game/kernel/SystemEntry.h"
#include "game/utility/CommonUtility.h"

namespace game {
namespace {

constexpr const char* kSaveFileName = "save.dat";
// A file that holds no readable record is kept as "<file>.broken-<n>", n counting up from 1.
constexpr const char* kBrokenSuffix = ".broken-";
// How many kept files (a count) of one name are looked past before giving up on another.
constexpr int kMaxBrokenCopies = 100;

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

// What reading one save file found.
struct FileRead {
    enum class Status { Missing, NotAFile, TooLarge, Unreadable, Read };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    // The system's reason when the file could not be read.
    std::string reason;
};

FileRead ReadWholeFile(const std::string& path) {
    FileRead read;
    // Non-blocking, so that a pipe put in the file's place does not hold the game up here.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        read.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
                                                          : FileRead::Status::Unreadable;
        read.reason = std::strerror(errno);
        return read;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        read.status = FileRead::Status::Unreadable;
        read.reason = std::strerror(errno);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.status = FileRead::Status::NotAFile;
        return read;
    }
    if (static_cast<std::uint64_t>(info.st_size) > SaveFile::kMaxFileSize) {
        read.status = FileRead::Status::TooLarge;
        return read;
    }
    std::vector<std::uint8_t> bytes(SaveFile::kMaxFileSize + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            read.status = FileRead::Status::Unreadable;
            read.reason = std::strerror(errno);
            return read;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    // The file grew while it was read.
    if (size > SaveFile::kMaxFileSize) {
        read.status = FileRead::Status::TooLarge;
        return read;
    }
    bytes.resize(size);
    read.status = FileRead::Status::Read;
    read.bytes = std::move(bytes);
    return read;
}

// Writes bytes to a new file at path, which must not exist yet (a link planted there is not
// followed either); false with errno set when that fails.
bool WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::unlink(path.c_str());
            errno = error;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        errno = error;
        return false;
    }
    return true;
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

// One more, stopping at the largest count rather than wrapping to 0.
std::uint32_t Saturated(std::uint32_t count) {
    return count == std::numeric_limits<std::uint32_t>::max() ? count : count + 1;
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
    lastMended_.clear();
    keptAside_.clear();
    if (path_.empty()) {
        return std::nullopt;
    }
    std::optional<PersistenceReadResult> loaded = LoadOne(path_, key);
    if (loaded) {
        saveFileIsGood_ = true;
        lastLoadSource_ = LoadSource::SaveFile;
    } else {
        // The save file is missing or unreadable: a write that was cut off, or a disk that lost
        // it. The backup holds the progress of the write before.
        loaded = LoadOne(BackupPath(), key);
        if (loaded) {
            lastLoadSource_ = LoadSource::Backup;
        }
    }
    if (!loaded) {
        return std::nullopt;
    }
    lastMended_ = std::move(loaded->mended);
    return std::move(loaded->data);
}

std::optional<PersistenceReadResult> SaveFile::LoadOne(const std::string& file,
                                                       std::span<const std::uint8_t> key) {
    const FileRead read = ReadWholeFile(file);
    std::string problem;
    switch (read.status) {
        case FileRead::Status::Missing:
            return std::nullopt;
        case FileRead::Status::NotAFile:
            engine::Log::Warning("the save file " + file +
                                 " is not a regular file; it is left as it is");
            return std::nullopt;
        case FileRead::Status::TooLarge:
            problem = "it is larger than " + std::to_string(kMaxFileSize) + " bytes";
            break;
        case FileRead::Status::Unreadable:
            problem = "it cannot be read: " + read.reason;
            break;
        case FileRead::Status::Read:
            if (auto record = DecodeSaveRecord(read.bytes, key)) {
                return record;
            }
            problem = read.bytes.empty() ? std::string("it is empty")
                                         : std::string(
                                               "it is cut off, not JSON, or another "
                                               "device's");
            break;
    }
    KeepAside(file, read.status == FileRead::Status::Read ? &read.bytes : nullptr, problem);
    return std::nullopt;
}

void SaveFile::KeepAside(const std::string& file, const std::vector<std::uint8_t>* bytes,
                         const std::string& problem) {
    // A hard link keeps the very file, whatever its size, and fails rather than replace a
    // name that is taken; without hard links the bytes read are written to a new file.
    std::string aside;
    int error = 0;
    for (int n = 1; n <= kMaxBrokenCopies && aside.empty(); ++n) {
        const std::string candidate = file + kBrokenSuffix + std::to_string(n);
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            aside = candidate;
        } else if ((error = errno) != EEXIST) {
            break;
        }
    }
    if (aside.empty() && error != EEXIST && bytes != nullptr) {
        for (int n = 1; n <= kMaxBrokenCopies && aside.empty(); ++n) {
            const std::string candidate = file + kBrokenSuffix + std::to_string(n);
            if (WriteNewFile(candidate, *bytes)) {
                aside = candidate;
            } else if ((error = errno) != EEXIST) {
                break;
            }
        }
    }
    const std::string what =
        "the save file " + file + " holds no readable save record (" + problem + ")";
    if (aside.empty()) {
        // Its bytes may still be all there is of the player's progress, so nothing replaces it.
        keepAsideFailed_ = true;
        engine::Log::Warning(what + "; it could not be kept aside (" + std::strerror(error) +
                             "), so nothing is saved over it this run");
        return;
    }
    engine::SyncFolderOf(aside);
    keptAside_.push_back(aside);
    engine::Log::Warning(what + "; it is kept as " + aside);
}

bool SaveFile::Write(const PersistenceData& data, std::span<const std::uint8_t> key) {
    if (path_.empty() || keepAsideFailed_) {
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
    data_.gameLaunchTimes = Saturated(data_.gameLaunchTimes);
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
        data_.totalGameTime = Saturated(data_.totalGameTime);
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
    if (!loaded) {
        return;
    }
    std::vector<std::string> mended = saveFile_.LastMended();
    for (std::string& line : data_.MendRanges()) {
        mended.push_back(std::move(line));
    }
    if (!mended.empty()) {
        const std::string file = saveFile_.LastLoadSource() == SaveFile::LoadSource::Backup
                                     ? saveFile_.BackupPath()
                                     : saveFile_.Path();
        WarnMended("the save file " + file, mended);
    }
}

void GameDataSystem::MendToContent(const PersistenceData::ContentLimits& limits) {
    const std::vector<std::string> mended = data_.MendToContent(limits);
    if (!mended.empty()) {
        WarnMended("the save data", mended);
    }
}

void GameDataSystem::WarnMended(const std::string& source, const std::vector<std::string>& lines) {
    std::string message = source + " held values the game cannot use; mended ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        message += (i == 0 ? "" : "; ") + lines[i];
    }
    engine::Log::Warning(message);
}

void GameDataSystem::WriteData() {
    // After a failed start-up or level load the record may be half set up; the file keeps
    // what the player had.
    if (GameFailure::HasFailed()) {
        if (!skippedSaveAfterFailure_) {
            skippedSaveAfterFailure_ = true;
            engine::Log::Info(
                "the save file is left as it was, since the game stopped on an error");
        }
        return;
    }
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
