/*
 * Writes a file by filling a temporary one beside it, flushing that and renaming it over the
 * target. The order matters: renaming before the flush could leave the target's name on bytes that
 * a crash then loses. Failures are taken from errno before clean-up calls can overwrite it, and
 * reach the caller as text through the optional error string.
 */
#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

void Report(int code, std::string* error) {
    if (error != nullptr) {
        *error = std::strerror(code);
    }
}

// Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::span<const std::byte> data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            // No progress and no reason given: trying again would only spin.
            return EIO;
        }
        // write may take fewer bytes than it was given, so the loop goes on with the rest.
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

// "save" gives ".", "/save" gives "/" and "/a/save" gives "/a".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t ModeOf(FileAccess access) {
    return access == FileAccess::OwnerOnly ? 0600 : 0666;
}

}  // namespace

std::string TemporaryPathOf(const std::string& path) {
    return path + std::string(kTemporarySuffix);
}

bool WriteTemporaryFile(const std::string& path, std::span<const std::byte> data, FileAccess access,
                        std::string* error) {
    const std::string tempPath = TemporaryPathOf(path);
    // A fresh file every time: whatever a crash or anyone else left under the temporary name
    // goes, so the bytes never land where a planted link points.
    ::unlink(tempPath.c_str());
    // O_EXCL makes the open fail if something takes the name again after the unlink, instead of
    // writing into it.
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          ModeOf(access));
    if (fd < 0) {
        Report(errno, error);
        return false;
    }
    int code = WriteAll(fd, data);
    if (code == 0 && ::fsync(fd) != 0) {
        code = errno;
    }
    // The descriptor is closed whatever happened before, but an earlier error is the one reported.
    if (::close(fd) != 0 && code == 0) {
        code = errno;
    }
    if (code != 0) {
        ::unlink(tempPath.c_str());
        Report(code, error);
        return false;
    }
    return true;
}

bool ReplaceWithTemporaryFile(const std::string& path, std::string* error) {
    const std::string tempPath = TemporaryPathOf(path);
    // rename swaps the target in one step only within a file system, which is why the temporary
    // file sits in the same folder.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(tempPath.c_str());
        Report(code, error);
        return false;
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteFileDurably(const std::string& path, std::span<const std::byte> data, FileAccess access,
                      std::string* error) {
    // The second step runs only if the first succeeded, and whichever fails has already cleaned up
    // and filled error.
    if (!WriteTemporaryFile(path, data, access, error) || !ReplaceWithTemporaryFile(path, error)) {
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool WriteFileDurably(const std::string& path, std::string_view text, FileAccess access,
                      std::string* error) {
    return WriteFileDurably(path, std::as_bytes(std::span(text.data(), text.size())), access,
                            error);
}

}  // namespace engine
