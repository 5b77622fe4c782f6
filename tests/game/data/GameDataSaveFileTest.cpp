/*
 * Exercises the save file on a real temporary folder: writing through a temporary file and a
 * backup, loading with a fall-back to that backup, and setting unreadable files aside. The tests
 * damage or plant files directly on disk and then look at the result both through a SaveFile and
 * by decoding the bytes themselves. A SaveFile is loaded before it writes in most of them, because
 * what Load found decides whether the next Write may replace the backup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/GameDataSystem.h"

#include "tests/support/FileTestSupport.h"

namespace game {

// GoogleTest finds this by argument-dependent lookup to print a record in a failure. It therefore
// sits in the record's own namespace, as the lookup would not see it inside the unnamed one.
static void PrintTo(const PersistenceData& data, std::ostream* out) {
    *out << data.ToJsonText();
}

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kKey = {'d', 'e', 'v', '-', '1'};

// The tests compare whole records, so a loaded one equals this only if the version is 1 and the
// fields not set here came back as their defaults.
PersistenceData WithCoins(std::int32_t coin) {
    PersistenceData data;
    data.dataVersion = 1;
    data.coin = coin;
    return data;
}

using test_support::ReadText;
using test_support::WriteText;

// Reads one file directly, without SaveFile, so that a silent fall-back to the backup cannot hide
// a bad save file.
std::optional<PersistenceData> Decode(const fs::path& path) {
    const std::string text = ReadText(path);
    return DecodeSaveBytes(std::vector<std::uint8_t>(text.begin(), text.end()), kKey);
}

// A type of its own lets EXPECT_THROW tell the planned stop from a real error.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lanechase-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / "save.dat").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // A save file with a good backup: save.dat holds `current`, save.dat.bak `previous`.
    void WriteTwo(std::int32_t previous, std::int32_t current) {
        // The first write finds no file to keep; the second turns that first file into the backup.
        SaveFile file(path);
        file.Load(kKey);
        ASSERT_TRUE(file.Write(WithCoins(previous), kKey));
        ASSERT_TRUE(file.Write(WithCoins(current), kKey));
    }

    fs::path folder;
    std::string path;
    engine::ScopedLogCapture log;
};

TEST_F(SaveFileTest, AWriteStoppedAtAnyStepLeavesALoadableSave) {
    struct Case {
        SaveFile::WriteStep stopAt;
        std::int32_t loadedCoins;
    };
    // The rename is the moment the new record takes over. Stopped before it, the 20 coins exist
    // just in the temporary file and the load gives 10; stopped after it, the load gives 20.
    const Case cases[] = {
        {SaveFile::WriteStep::TempFileSynced, 10},
        {SaveFile::WriteStep::BackupKept, 10},
        {SaveFile::WriteStep::Renamed, 20},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        {
            SaveFile file(path);
            file.Load(kKey);
            ASSERT_TRUE(file.Write(WithCoins(10), kKey));
            // Throwing from the hook leaves Write at exactly that step, which stands in for the
            // game dying there. The file object goes out of scope before the next load.
            file.SetStepHook([&](SaveFile::WriteStep step) {
                if (step == c.stopAt) {
                    throw Interrupted();
                }
            });
            EXPECT_THROW(file.Write(WithCoins(20), kKey), Interrupted);
        }

        SaveFile next(path);
        EXPECT_EQ(next.Load(kKey), WithCoins(c.loadedCoins));
        // This also holds after BackupKept, so making the backup must not take the save file away
        // from its path.
        EXPECT_EQ(next.LastLoadSource(), SaveFile::LoadSource::SaveFile);
        // What the stopped write left behind does not get in the way of the next one.
        ASSERT_TRUE(next.Write(WithCoins(30), kKey));
        EXPECT_EQ(SaveFile(path).Load(kKey), WithCoins(30));
        EXPECT_FALSE(fs::exists(next.TempPath()));
    }
}

TEST_F(SaveFileTest, EachWriteKeepsThePreviousFileAsTheBackup) {
    WriteTwo(10, 20);
    EXPECT_EQ(Decode(path), WithCoins(20));
    EXPECT_EQ(Decode(path + ".bak"), WithCoins(10));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".bak.tmp"));
}

// Half a file, an empty one, a missing one and a folder at the path all have to lead to the 10
// coins in the backup.
TEST_F(SaveFileTest, AnUnreadableSaveFileFallsBackToTheBackup) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"cut off", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"emptied", [](const std::string& p) { fs::resize_file(p, 0); }},
        {"removed", [](const std::string& p) { fs::remove(p); }},
        {"a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const Case& c : cases) {
        // Clearing the folder also removes a damaged path that is now a folder, so the next case
        // can write its two files.
        fs::remove_all(folder);
        fs::create_directory(folder);
        WriteTwo(10, 20);
        c.damage(path);

        SaveFile file(path);
        EXPECT_EQ(file.Load(kKey), WithCoins(10)) << c.what;
        EXPECT_EQ(file.LastLoadSource(), SaveFile::LoadSource::Backup) << c.what;
    }
}

// A load that came from the backup must make the next write skip the backup step, or the 5 damaged
// bytes would replace the last good record. So after writing 30 the backup still holds 10, and
// after writing 40 it holds 30.
TEST_F(SaveFileTest, ADamagedSaveFileNeverReplacesTheGoodBackup) {
    WriteTwo(10, 20);
    fs::resize_file(path, 5);

    SaveFile file(path);
    ASSERT_EQ(file.Load(kKey), WithCoins(10));
    ASSERT_TRUE(file.Write(WithCoins(30), kKey));
    EXPECT_EQ(Decode(path + ".bak"), WithCoins(10));
    // From now on the save file is good again and moves into the backup as usual.
    ASSERT_TRUE(file.Write(WithCoins(40), kKey));
    EXPECT_EQ(Decode(path + ".bak"), WithCoins(30));
}

// Covers both ways to get nothing: no files at all, and two files that do not decode.
TEST_F(SaveFileTest, NeitherFileGivesNothing) {
    SaveFile file(path);
    EXPECT_FALSE(file.Load(kKey));
    EXPECT_EQ(file.LastLoadSource(), SaveFile::LoadSource::None);

    WriteText(path, "garbage");
    WriteText(path + ".bak", "more garbage");
    EXPECT_FALSE(file.Load(kKey));
    EXPECT_EQ(file.LastLoadSource(), SaveFile::LoadSource::None);
}

// The mask keeps the permission bits alone; 0600 is read and write for the owner and nothing for
// others.
TEST_F(SaveFileTest, FilesAreTheOwnersOnly) {
    WriteTwo(10, 20);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SaveFileTest, ALinkPlantedAsTheTemporaryFileIsNotFollowed) {
    const fs::path outside = folder / "outside";
    fs::create_directory(outside);
    WriteText(outside / "victim", "untouched");
    // The link sits where the write puts its temporary file. Opening that name for writing without
    // care would follow the link and overwrite the victim outside.
    fs::create_symlink(outside / "victim", path + ".tmp");

    SaveFile file(path);
    file.Load(kKey);
    ASSERT_TRUE(file.Write(WithCoins(10), kKey));
    EXPECT_EQ(ReadText(outside / "victim"), "untouched");
    EXPECT_EQ(Decode(path), WithCoins(10));
}

TEST_F(SaveFileTest, OversizedFilesAreNotRead) {
    const std::string text = WithCoins(7).ToJsonText();
    // Checks both sides of the limit: a file of exactly kMaxFileSize loads, one byte more does
    // not.
    for (const std::size_t size : {SaveFile::kMaxFileSize, SaveFile::kMaxFileSize + 1}) {
        // Valid JSON either way: the record padded with white space.
        WriteText(path, text + std::string(size - text.size(), ' '));
        const bool loads = SaveFile(path).Load({}).has_value();
        EXPECT_EQ(loads, size <= SaveFile::kMaxFileSize) << size;
    }
}

TEST_F(SaveFileTest, AFailedWriteReportsAndLeavesTheOldSave) {
    WriteTwo(10, 20);
    SaveFile file(path);
    file.Load(kKey);
    // The temporary file's name is taken by a folder that cannot be removed as a file.
    fs::create_directory(path + ".tmp");
    // The file inside matters, since an empty folder could still be removed by a plain remove
    // call.
    WriteText(path + ".tmp/keep", "x");

    EXPECT_FALSE(file.Write(WithCoins(30), kKey));
    EXPECT_NE(log.Text().find("could not write the save file"), std::string::npos);
    EXPECT_EQ(Decode(path), WithCoins(20));
}

TEST_F(SaveFileTest, AFileWithoutARecordIsKeptAsideUnderAFreshNameEveryTime) {
    // A link planted under the first name is passed over, never followed or replaced.
    const fs::path outside = folder / "outside";
    fs::create_directory(outside);
    WriteText(outside / "victim", "untouched");
    fs::create_symlink(outside / "victim", path + ".broken-1");

    // The link already holds broken-1, so these three texts end up as broken-2, broken-3 and
    // broken-4.
    const std::string broken[] = {"{\"coin\": 1", "", "not json at all"};
    for (std::size_t i = 0; i < std::size(broken); ++i) {
        WriteText(path, broken[i]);
        SaveFile file(path);
        EXPECT_FALSE(file.Load(kKey)) << i;
        const std::string aside = path + ".broken-" + std::to_string(i + 2);
        EXPECT_EQ(file.KeptAside(), std::vector<std::string>{aside});
        // The next write replaces the save file, not the copy.
        ASSERT_TRUE(file.Write(WithCoins(static_cast<std::int32_t>(i)), kKey));
        // Makes room for the next broken text. That the next load again finds nothing also shows
        // that the write did not keep the broken file as a backup.
        fs::remove(path);
    }
    for (std::size_t i = 0; i < std::size(broken); ++i) {
        EXPECT_EQ(ReadText(path + ".broken-" + std::to_string(i + 2)), broken[i]) << i;
    }
    EXPECT_EQ(ReadText(outside / "victim"), "untouched");
}

TEST_F(SaveFileTest, AnOversizedOrForeignFileIsKeptAsItIs) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string problem;
    };
    // A well-formed record under a different key looks the same to the loader as garbage, hence
    // the shared wording of the expected problem.
    const std::vector<std::uint8_t> otherKey = {'o', 't', 'h', 'e', 'r'};
    const std::vector<std::uint8_t> foreign = EncodeSaveBytes(WithCoins(5), otherKey);
    const Case cases[] = {
        {"oversized", std::string(SaveFile::kMaxFileSize + 1, ' '),
         "it is larger than 1048576 bytes"},
        {"another device's", std::string(foreign.begin(), foreign.end()),
         "it is cut off, not JSON, or another device's"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        WriteText(path, c.bytes);
        engine::ScopedLogCapture capture;
        SaveFile file(path);
        EXPECT_FALSE(file.Load(kKey)) << c.what;
        // Comparing the full text also proves that there was one warning and no other.
        EXPECT_EQ(capture.Text(), "warning: the save file " + path +
                                      " holds no readable save record (" + c.problem +
                                      "); it is kept as " + path + ".broken-1\n");
        EXPECT_EQ(ReadText(path + ".broken-1"), c.bytes) << c.what;
    }
}

// A missing file is the normal first launch, so it must give neither a warning nor a copy.
TEST_F(SaveFileTest, AGoodSaveFileOrAMissingOneKeepsNothingAside) {
    SaveFile file(path);
    EXPECT_FALSE(file.Load(kKey));
    ASSERT_TRUE(file.Write(WithCoins(3), kKey));
    EXPECT_EQ(SaveFile(path).Load(kKey), WithCoins(3));
    EXPECT_TRUE(file.KeptAside().empty());
    EXPECT_EQ(log.Count(), 0) << log.Text();
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos);
    }
}

// With no path there is nowhere to write, and Write has to say so by returning false.
TEST_F(SaveFileTest, AnEmptyPathIsNoFile) {
    SaveFile file("");
    EXPECT_FALSE(file.Load(kKey));
    EXPECT_FALSE(file.Write(WithCoins(1), kKey));
}

}  // namespace
}  // namespace game
