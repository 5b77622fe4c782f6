#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Who may read a file written here.
enum class FileAccess {
    OwnerOnly,  // mode 0600: saves and identifiers, which are nobody else's business
    Shared,     // mode 0666 less the umask, like any file a command-line tool writes
};

// Replaces the file at path so that a crash at any moment leaves either the old content or
// the new, never a mix: the bytes go to a temporary file beside it (TemporaryPathOf), which is
// flushed to the disk and renamed over path, then the folder is flushed so that the rename
// lasts too. Whatever already had the temporary name (a symbolic link too) is removed, never
// followed. Returns false when a step fails; the old file is then as it was, the temporary
// file this write made is gone again, and *error (when given) holds the system's reason, such
// as "No such file or directory", for the caller to put in its own message.
bool WriteFileDurably(const std::string& path, std::span<const std::byte> data, FileAccess access,
                      std::string* error = nullptr);
bool WriteFileDurably(const std::string& path, std::string_view text, FileAccess access,
                      std::string* error = nullptr);

// The steps of WriteFileDurably, for a caller with work of its own between them (the save
// file keeps its backup once the new bytes are safe on the disk, before they replace the old).

// "<path>.tmp": where the new bytes wait until they replace the file.
std::string TemporaryPathOf(const std::string& path);
// Writes the bytes to a fresh temporary file and flushes them to the disk; path itself is not
// touched. On failure the temporary file this call made is removed again.
bool WriteTemporaryFile(const std::string& path, std::span<const std::byte> data, FileAccess access,
                        std::string* error = nullptr);
// Renames the temporary file over path. On failure the temporary file is removed and path is
// left as it was.
bool ReplaceWithTemporaryFile(const std::string& path, std::string* error = nullptr);
// Flushes the folder that holds path, which makes a rename in it durable. A folder that cannot
// be opened is skipped: the file's own bytes are already safe.
void SyncFolderOf(const std::string& path);

}  // namespace engine
