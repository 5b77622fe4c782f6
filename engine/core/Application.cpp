/*
 * Resolves the player's data folder and a device identifier on first request and keeps both, with
 * their overrides and the editor flag, in one shared state object. Resolving the identifier asks
 * for the data folder first, because a generated identifier is stored there; setting another
 * folder therefore discards both answers. A machine id is preferred and only leaves here hashed.
 * The string getters return references into the state, so copy a value that must outlast a later
 * setter call or Reset.
 */
#include "engine/core/Application.h"

#include <nettle/hmac.h>
#include <nettle/sha2.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "lanechase";
constexpr const char* kMachineIdFile = "/etc/machine-id";
constexpr const char* kDeviceIdFileName = "device-id";
// The message of the keyed hash: names the use, so other programs hashing the same machine
// id get unrelated values.
constexpr std::string_view kDeviceIdPurpose = "lanechase device identifier v1";
constexpr std::size_t kIdHexLength = 32;

// The resolved flags stand apart from the strings because an empty string is a valid answer and
// must not start another attempt. An empty deviceIdOverride still counts as set, whereas an empty
// dataPathOverride means the default folder.
struct State {
    std::string dataPathOverride;
    std::string dataPath;
    bool dataPathResolved = false;
    std::optional<std::string> deviceIdOverride;
    std::string deviceId;
    bool deviceIdResolved = false;
    bool editor = false;
};

State& GetState() {
    static State state;
    return state;
}

std::array<std::uint8_t, SHA256_DIGEST_SIZE> HmacSha256(std::string_view key,
                                                        std::string_view message) {
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    hmac_sha256_update(&context, message.size(),
                       reinterpret_cast<const std::uint8_t*>(message.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

// Puts the high four bits first, so the byte 0x3f becomes "3f" and the text has twice count
// characters.
std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

// 32 hex digits, lowercased; nullopt for anything else (an empty file, "uninitialized").
std::optional<std::string> ParseId(std::string text) {
    // The kept identifier file ends in a newline, so trailing blanks go before the length check:
    // 33 characters become 32.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t')) {
        text.pop_back();
    }
    if (text.size() != kIdHexLength) {
        return std::nullopt;
    }
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    return text;
}

// The first bytes of a small file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // A longer file is cut at 256 bytes, which still leaves ample room for 32 digits and a
    // newline.
    std::string text(256, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and keeps what was read so far; a negative result discards
        // it.
        if (n <= 0) {
            if (n < 0) {
                ::close(fd);
                return std::nullopt;
            }
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(size);
    return text;
}

std::string GenerateId() {
    // Not the game's seeded Random: two machines launched with the same --seed must still
    // get different identifiers.
    std::random_device device;
    // 16 random bytes give 32 hex digits, the length ParseId demands when the file is read back on
    // a later run.
    std::array<std::uint8_t, kIdHexLength / 2> bytes{};
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(device() & 0xff);
    }
    return Hex(bytes.data(), bytes.size());
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root "/" from turning into an empty path, which would
    // read as "no folder". "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Creates the missing folders of path, 0700 each, like the XDG rules ask for data folders.
void CreateFolders(const std::string& path) {
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting at pos + 1 steps over the leading slash. For "/a/b" the parts are "/a" and
        // then, once find returns npos, the whole "/a/b", after which the loop ends.
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || ::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) {
            continue;
        }
        Log::Warning("could not create the data folder " + part + ": " + std::strerror(errno));
        return;
    }
    // mkdir reports EEXIST for a plain file too, so the finished path is checked once more. stat
    // follows links, so a link to a folder passes.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::Warning("the data folder " + path + " is not a folder");
    }
}

}  // namespace

// The outcome is kept even when it is a failure, so the warnings are not repeated on each call. A
// failed CreateFolders only logs, so a non-empty path is no proof that the folder exists.
const std::string& Application::PersistentDataPath() {
    State& state = GetState();
    if (!state.dataPathResolved) {
        state.dataPathResolved = true;
        state.dataPath = state.dataPathOverride.empty()
                             ? DefaultPersistentDataPath()
                             : WithoutTrailingSlashes(state.dataPathOverride);
        if (!state.dataPath.empty()) {
            CreateFolders(state.dataPath);
        } else {
            Log::Warning("no home folder is known, so no player data is kept");
        }
    }
    return state.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    State& state = GetState();
    state.dataPathOverride = std::move(path);
    // Nothing is created here; the next PersistentDataPath call resolves the path again and makes
    // the folder.
    state.dataPathResolved = false;
    // A generated identifier lives in the data folder, so it follows the folder.
    state.deviceIdResolved = false;
}

std::string Application::DefaultPersistentDataPath() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(xdgDataHome)) {
        return WithoutTrailingSlashes(xdgDataHome) + "/" + kFolderName;
    }
    std::string home;
    const char* homeVariable = std::getenv("HOME");
    if (IsAbsolute(homeVariable)) {
        home = homeVariable;
    } else {
        // getpwuid_r puts the strings that entry points to into this buffer, so the home path is
        // copied into home before the buffer goes out of scope.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && IsAbsolute(found->pw_dir)) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        return {};
    }
    home = WithoutTrailingSlashes(home);
    // A home of "/" is dropped here, so the result starts with "/.local" and not with "//.local".
    return (home == "/" ? "" : home) + "/.local/share/" + kFolderName;
}

const std::string& Application::DeviceUniqueIdentifier() {
    State& state = GetState();
    // An override wins before anything is resolved, so neither the machine id file nor the data
    // folder is touched while one is set.
    if (state.deviceIdOverride) {
        return *state.deviceIdOverride;
    }
    if (!state.deviceIdResolved) {
        state.deviceIdResolved = true;
        // PersistentDataPath runs as an argument, so the data folder is created even when the
        // machine id alone settles the identifier.
        state.deviceId = ResolveDeviceUniqueIdentifier(kMachineIdFile, PersistentDataPath());
    }
    return state.deviceId;
}

void Application::SetDeviceUniqueIdentifier(std::string identifier) {
    GetState().deviceIdOverride = std::move(identifier);
}

// A file that can be read but holds no valid id counts as missing, and the next source is tried.
// The machine id is hashed before it is returned; a kept identifier is returned as it is, since it
// was random from the start.
std::string Application::ResolveDeviceUniqueIdentifier(const std::string& machineIdFile,
                                                       const std::string& dataFolder) {
    if (const auto text = ReadSmallFile(machineIdFile)) {
        if (const auto machineId = ParseId(*text)) {
            return DeriveDeviceIdentifier(*machineId);
        }
    }
    if (dataFolder.empty()) {
        return {};
    }
    if (const auto text = ReadSmallFile(dataFolder + "/" + kDeviceIdFileName)) {
        if (const auto kept = ParseId(*text)) {
            return *kept;
        }
    }
    std::string generated = GenerateId();
    // Written durably, so a crash never leaves half an id behind (a torn id would orphan every
    // save keyed with it).
    if (!WriteFileDurably(dataFolder + "/" + kDeviceIdFileName, generated + "\n",
                          FileAccess::OwnerOnly)) {
        Log::Warning("could not keep a device identifier in " + dataFolder);
        return {};
    }
    return generated;
}

std::string Application::DeriveDeviceIdentifier(std::string_view machineId) {
    // ParseId has lowercased a machine id that comes from the file, so the same id in upper case
    // gives the same digest.
    const auto digest = HmacSha256(machineId, kDeviceIdPurpose);
    // Half of 32 digits is 16, so the first 16 of the 32 digest bytes are used and the rest are
    // dropped.
    return Hex(digest.data(), kIdHexLength / 2);
}

bool Application::IsEditor() {
    return GetState().editor;
}

void Application::SetEditor(bool editor) {
    GetState().editor = editor;
}

void Application::Reset() {
    // Drops the overrides along with the resolved values; folders and the identifier file stay on
    // the disk.
    GetState() = State{};
}

}  // namespace engine
