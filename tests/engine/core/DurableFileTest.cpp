/*
 * Exercises durable file replacement: content goes to a temporary file beside the target, which is
 * then renamed over it, and the folder is synced. WriteFileDurably runs the whole sequence, while
 * WriteTemporaryFile, ReplaceWithTemporaryFile and SyncFolderOf are its steps and are also driven
 * by hand in that order. The rule behind most of the tests is that a failure leaves the old target
 * as it was and reports the system's error text. Each test works in its own temporary folder.
 */
#include "engine/core/DurableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/FileTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test_support::ReadText;
using test_support::WriteText;

// Sorted because directory_iterator gives entries in no particular order. It does not descend into
// subfolders, and listing everything is how the tests notice stray temporary files.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lanechase-durable-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // Only a name at this point; each test decides whether a file, a folder or nothing is
        // there beforehand.
        path = (folder / "target.bin").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

TEST_F(DurableFileTest, WritesEveryByteAndLeavesOnlyTheFile) {
    // Zero bytes and bytes above 0x7F must arrive untouched.
    const std::vector<std::byte> bytes = {std::byte{0x00}, std::byte{0xFF}, std::byte{0x0A},
                                          std::byte{0x80}, std::byte{0x00}};
    // A sentinel: success must leave the caller's error text alone, so callers cannot use it to
    // tell success from failure.
    std::string error = "untouched";
    ASSERT_TRUE(WriteFileDurably(path, bytes, FileAccess::OwnerOnly, &error));
    EXPECT_EQ(error, "untouched");
    // The explicit length of 5 is needed because a string built from the bare literal would end at
    // its first zero byte.
    EXPECT_EQ(ReadText(path), std::string("\0\xFF\n\x80\0", 5));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target.bin"});
}

TEST_F(DurableFileTest, TextIsWrittenAsItsBytes) {
    ASSERT_TRUE(WriteFileDurably(path, std::string_view("id 1234\n"), FileAccess::OwnerOnly));
    EXPECT_EQ(ReadText(path), "id 1234\n");
}

TEST_F(DurableFileTest, EmptyContentMakesAnEmptyFile) {
    WriteText(path, "old");
    // An empty span must still truncate: the old three bytes have to be gone and the file itself
    // must remain.
    ASSERT_TRUE(WriteFileDurably(path, std::span<const std::byte>(), FileAccess::OwnerOnly));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(DurableFileTest, ReplacesAnExistingLongerFileWhole) {
    WriteText(path, "the previous content, longer than the new one");
    ASSERT_TRUE(WriteFileDurably(path, std::string_view("new"), FileAccess::OwnerOnly));
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target.bin"});
}

TEST_F(DurableFileTest, AccessSetsWhoMayReadTheFile) {
    // Group and others lose write permission under 022. Pinning the mask makes the expected modes
    // independent of the environment the tests run in; it belongs to the whole process, so the old
    // value is kept for restoring.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(WriteFileDurably(path, std::string_view("a"), FileAccess::OwnerOnly));
    const std::string shared = (folder / "shared.bin").string();
    ASSERT_TRUE(WriteFileDurably(shared, std::string_view("b"), FileAccess::Shared));
    ::umask(previous);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(DurableFileTest, AMissingFolderFailsWithTheReasonAndCreatesNothing) {
    const std::string inMissing = (folder / "missing" / "target.bin").string();
    std::string error;
    EXPECT_FALSE(WriteFileDurably(inMissing, std::string_view("x"), FileAccess::OwnerOnly, &error));
    // The message is exactly the strerror text of the failing call, so it can be compared without
    // pinning the platform's wording.
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_TRUE(Names(folder).empty());
}

TEST_F(DurableFileTest, AParentThatIsAFileFailsAndKeepsThatFile) {
    WriteText(folder / "plain", "keep me");
    std::string error;
    // A regular file stands where the path needs a folder, so the system reports ENOTDIR rather
    // than ENOENT.
    EXPECT_FALSE(WriteFileDurably((folder / "plain" / "target.bin").string(), std::string_view("x"),
                                  FileAccess::OwnerOnly, &error));
    EXPECT_EQ(error, std::strerror(ENOTDIR));
    EXPECT_EQ(ReadText(folder / "plain"), "keep me");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"plain"});
}

TEST_F(DurableFileTest, AFailedRenameKeepsTheOldTargetAndRemovesTheTemporaryFile) {
    // A folder that is not empty cannot be replaced by a file, even by root.
    fs::create_directory(path);
    WriteText(fs::path(path) / "inside", "old");
    std::string error;
    EXPECT_FALSE(WriteFileDurably(path, std::string_view("new"), FileAccess::OwnerOnly, &error));
    // rename gives EISDIR when a file would replace a folder. The failure therefore comes at the
    // last step, after the temporary file was written, which is why its removal is checked next.
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_EQ(ReadText(fs::path(path) / "inside"), "old");
    EXPECT_FALSE(fs::exists(TemporaryPathOf(path)));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target.bin"});
}

TEST_F(DurableFileTest, ATemporaryNameTakenByAFolderFailsAndKeepsTheOldFile) {
    WriteText(path, "old");
    // Unlike a leftover file, a folder with something in it cannot be cleared out of the way, so
    // the write has to stop before touching the target.
    fs::create_directory(TemporaryPathOf(path));
    WriteText(fs::path(TemporaryPathOf(path)) / "keep", "x");
    std::string error;
    EXPECT_FALSE(WriteFileDurably(path, std::string_view("new"), FileAccess::OwnerOnly, &error));
    // EEXIST is the error of an exclusive create, which refuses any name that is already taken.
    EXPECT_EQ(error, std::strerror(EEXIST));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(ReadText(fs::path(TemporaryPathOf(path)) / "keep"), "x");
}

TEST_F(DurableFileTest, ALeftoverTemporaryFileIsReplaced) {
    // Simulates a run that stopped between writing and renaming. The stale text must neither block
    // the next write nor end up in the target.
    WriteText(TemporaryPathOf(path), "half of an earlier write");
    ASSERT_TRUE(WriteFileDurably(path, std::string_view("whole"), FileAccess::OwnerOnly));
    EXPECT_EQ(ReadText(path), "whole");
    EXPECT_FALSE(fs::exists(TemporaryPathOf(path)));
}

TEST_F(DurableFileTest, ALinkPlantedAsTheTemporaryFileIsNotFollowed) {
    WriteText(folder / "victim", "untouched");
    // Opening the temporary name without care would write through the link into "victim".
    fs::create_symlink(folder / "victim", TemporaryPathOf(path));
    ASSERT_TRUE(WriteFileDurably(path, std::string_view("new"), FileAccess::OwnerOnly));
    EXPECT_EQ(ReadText(folder / "victim"), "untouched");
    EXPECT_EQ(ReadText(path), "new");
    // Renaming the link itself into place would also show "new" when read, so the target must be
    // checked to be a real file.
    EXPECT_FALSE(fs::is_symlink(path));
}

TEST_F(DurableFileTest, TheStepsKeepTheOldFileUntilTheReplace) {
    WriteText(path, "old");
    const std::string text = "new";
    // text is a named variable because the span only refers to its characters and does not own
    // them.
    ASSERT_TRUE(WriteTemporaryFile(path, std::as_bytes(std::span(text)), FileAccess::OwnerOnly));
    EXPECT_EQ(TemporaryPathOf(path), path + ".tmp");
    // Between the two steps both versions exist under different names, so an interruption here
    // loses nothing.
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(ReadText(TemporaryPathOf(path)), "new");

    ASSERT_TRUE(ReplaceWithTemporaryFile(path));
    // The folder is synced after the rename, since it is the changed directory entry that has to
    // reach the disk.
    SyncFolderOf(path);
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target.bin"});
}

TEST_F(DurableFileTest, ReplacingWithoutATemporaryFileFailsAndKeepsTheFile) {
    WriteText(path, "old");
    std::string error;
    // With no temporary file the rename has no source, hence ENOENT; the target must not be
    // removed first.
    EXPECT_FALSE(ReplaceWithTemporaryFile(path, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_EQ(ReadText(path), "old");
}

TEST_F(DurableFileTest, SyncingAMissingFolderIsHarmless) {
    SyncFolderOf((folder / "missing" / "target.bin").string());
    // A bare file name has no folder part to open, so the working folder has to be handled as a
    // case of its own.
    SyncFolderOf("target-in-the-working-folder.bin");
    // There is no result to compare; the test passes when both calls return without throwing or
    // crashing.
    SUCCEED();
}

}  // namespace
}  // namespace engine
