#include "engine/core/Application.h"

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

// SHA-256 (FIPS 180-4), just enough for the identifier hash.
class Sha256 {
public:
    void Update(std::string_view data) {
        for (char c : data) {
            block_[blockSize_++] = static_cast<std::uint8_t>(c);
            if (blockSize_ == block_.size()) {
                Compress();
                blockSize_ = 0;
            }
        }
        length_ += data.size();
    }

    std::array<std::uint8_t, 32> Finish() {
        const std::uint64_t bits = length_ * 8;
        Update(std::string_view("\x80", 1));
        while (blockSize_ != 56) {
            Update(std::string_view("\0", 1));
        }
        std::string tail(8, '\0');
        for (int i = 0; i < 8; ++i) {
            tail[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
        }
        Update(tail);
        std::array<std::uint8_t, 32> digest{};
        for (std::size_t i = 0; i < 8; ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                digest[i * 4 + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
            }
        }
        return digest;
    }

private:
    static std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void Compress() {
        static constexpr std::array<std::uint32_t, 64> k = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
            0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
            0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
            0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
            0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
            0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
            0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
            0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
            0xc67178f2};
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = static_cast<std::uint32_t>(block_[i * 4]) << 24 |
                   static_cast<std::uint32_t>(block_[i * 4 + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[i * 4 + 2]) << 8 |
                   static_cast<std::uint32_t>(block_[i * 4 + 3]);
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = state_;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
            const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
            const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + maj;
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i) {
            state_[i] += v[i];
        }
    }

    std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t blockSize_ = 0;
    std::uint64_t length_ = 0;
};

std::array<std::uint8_t, 32> HmacSha256(std::string_view key, std::string_view message) {
    std::string blockKey(64, '\0');
    if (key.size() > blockKey.size()) {
        Sha256 keyHash;
        keyHash.Update(key);
        const auto digest = keyHash.Finish();
        std::copy(digest.begin(), digest.end(), blockKey.begin());
    } else {
        std::copy(key.begin(), key.end(), blockKey.begin());
    }
    std::string innerPad = blockKey;
    std::string outerPad = blockKey;
    for (std::size_t i = 0; i < blockKey.size(); ++i) {
        innerPad[i] = static_cast<char>(innerPad[i] ^ 0x36);
        outerPad[i] = static_cast<char>(outerPad[i] ^ 0x5c);
    }
    Sha256 inner;
    inner.Update(innerPad);
    inner.Update(message);
    const auto innerDigest = inner.Finish();
    Sha256 outer;
    outer.Update(outerPad);
    outer.Update(
        std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
    return outer.Finish();
}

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
    std::string text(256, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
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

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Written through a temporary file and renamed, so a crash never leaves half an id behind
// (a torn id would orphan every save keyed with it).
bool WriteFileDurably(const std::string& folder, const std::string& name, std::string_view data) {
    const std::string path = folder + "/" + name;
    const std::string tempPath = path + ".tmp";
    ::unlink(tempPath.c_str());
    const int fd =
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::string GenerateId() {
    // Not the game's seeded Random: two machines launched with the same --seed must still
    // get different identifiers.
    std::random_device device;
    std::array<std::uint8_t, kIdHexLength / 2> bytes{};
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(device() & 0xff);
    }
    return Hex(bytes.data(), bytes.size());
}

std::string WithoutTrailingSlashes(std::string path) {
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
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || ::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) {
            continue;
        }
        Log::Warning("could not create the data folder " + part + ": " + std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::Warning("the data folder " + path + " is not a folder");
    }
}

}  // namespace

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
    return (home == "/" ? "" : home) + "/.local/share/" + kFolderName;
}

const std::string& Application::DeviceUniqueIdentifier() {
    State& state = GetState();
    if (state.deviceIdOverride) {
        return *state.deviceIdOverride;
    }
    if (!state.deviceIdResolved) {
        state.deviceIdResolved = true;
        state.deviceId = ResolveDeviceUniqueIdentifier(kMachineIdFile, PersistentDataPath());
    }
    return state.deviceId;
}

void Application::SetDeviceUniqueIdentifier(std::string identifier) {
    GetState().deviceIdOverride = std::move(identifier);
}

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
    if (!WriteFileDurably(dataFolder, kDeviceIdFileName, generated + "\n")) {
        Log::Warning("could not keep a device identifier in " + dataFolder);
        return {};
    }
    return generated;
}

std::string Application::DeriveDeviceIdentifier(std::string_view machineId) {
    const auto digest = HmacSha256(machineId, kDeviceIdPurpose);
    return Hex(digest.data(), kIdHexLength / 2);
}

bool Application::IsEditor() {
    return GetState().editor;
}

void Application::SetEditor(bool editor) {
    GetState().editor = editor;
}

void Application::Reset() {
    GetState() = State{};
}

}  // namespace engine
