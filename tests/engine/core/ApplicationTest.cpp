/*
 * Exercises how Application picks a device identifier and a persistent data folder. The identifier
 * is derived from a machine id when there is a valid one. Otherwise it is generated and kept in a
 * "device-id" file, and it is empty when it cannot be kept. The fixture gives each test its own
 * temporary folder and resets Application's process-wide state before and after. Folder tests
 * steer the defaults through environment variables, which ScopedEnv puts back when it goes out of
 * scope.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/FileTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test_support::ReadText;
using test_support::WriteText;

// Returns only the nine permission bits, so results compare directly with octal values such as
// 0600. A failed stat is recorded as a test failure but does not stop the test; info starts
// zeroed, so the result is then 0.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Both generated and derived identifiers have this shape: exactly 32 lower-case hex digits. Upper
// case and a trailing newline both fail.
bool IsIdText(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Sets an environment variable (nullopt: removes it) for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before Apply runs, because the pointer from getenv may
    // be invalidated by setenv or unsetenv.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Apply(value);
    }
    // Goes through the same path as the constructor, so a variable that was unset before is
    // removed again rather than left empty.
    ~ScopedEnv() { Apply(old_); }

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Stays nullopt when the variable did not exist, which is different from existing with an
    // empty value.
    std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/lanechase-app-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        Application::Reset();
        // A test may have changed the root's mode, and remove_all needs write and search
        // permission on it to delete the entries.
        fs::permissions(root, fs::perms::owner_all);
        fs::remove_all(root);
    }

    fs::path root;
};

TEST_F(ApplicationTest, DerivedIdentifierIsPinnedAndHidesTheMachineId) {
    // Expected values from an independent HMAC-SHA-256; any change here orphans every save.
    struct Case {
        std::string machineId;
        const char* identifier;
    };
    // The lengths sit on SHA-256's block edges. Its padding takes at least nine bytes, so a
    // 55-byte message fits one 64-byte block while 56 bytes need a second; 119 and 120 do the same
    // one block later. 64 and 65 straddle the block size, the length beyond which HMAC hashes a
    // key first.
    const Case cases[] = {
        {"0123456789abcdef0123456789abcdef", "2c6f9754e101fe5e76d63dbe2da09723"},
        {"", "5f5f4b1e3f60f5433a17a6be69fb5e63"},
        {std::string(55, 'a'), "541f57d8ec83cc49dbe6da4ce39f8ea1"},
        {std::string(56, 'b'), "3eca0fb5a8f4e520fd880271437b4a9f"},
        {std::string(64, 'c'), "98f91a99a266e0e1b892010759b8ead5"},
        {std::string(65, 'd'), "026975e0119f77ab0ed61356339cac07"},
        {std::string(119, 'e'), "10feb22f8dcdad13f18cd71c5f185826"},
        {std::string(120, 'f'), "ed9bdfa6262b255040cdf0912428d6dd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::DeriveDeviceIdentifier(c.machineId), c.identifier)
            << c.machineId.size();
    }
}

TEST_F(ApplicationTest, MachineIdGivesTheDerivedIdentifierAndWritesNothing) {
    const fs::path machineId = root / "machine-id";
    const fs::path folder = root / "data";
    fs::create_directory(folder);
    // Upper case and a trailing newline are the same machine id.
    WriteText(machineId, "0123456789ABCDEF0123456789abcdef\n");

    // This is the identifier of the first case in the pinned table, so the file's text must be
    // trimmed and lower-cased before the derivation.
    EXPECT_EQ(Application::ResolveDeviceUniqueIdentifier(machineId, folder),
              "2c6f9754e101fe5e76d63dbe2da09723");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ApplicationTest, WithoutAMachineIdAnIdentifierIsGeneratedOnceAndKept) {
    // A missing file, an empty one (containers) and systemd's first-boot marker.
    const std::optional<std::string> machineIds[] = {std::nullopt, "", "uninitialized\n",
                                                     "0123456789abcdef"};
    int n = 0;
    // The last entry has 16 hex digits instead of 32, so a truncated id also counts as no machine
    // id. For nullopt the file is simply never written.
    for (const auto& content : machineIds) {
        const fs::path machineId = root / ("machine-id-" + std::to_string(n));
        // The increment belongs here, in the second use of n, so that the machine id and the data
        // folder of one case share a number.
        const fs::path folder = root / ("data-" + std::to_string(n++));
        fs::create_directory(folder);
        if (content) {
            WriteText(machineId, *content);
        }

        const std::string first = Application::ResolveDeviceUniqueIdentifier(machineId, folder);
        EXPECT_TRUE(IsIdText(first)) << first;
        // The file holds the identifier and a newline, so the reader has to strip the newline to
        // return the same text on the next call.
        EXPECT_EQ(ReadText(folder / "device-id"), first + "\n");
        EXPECT_EQ(Mode(folder / "device-id"), 0600u);
        EXPECT_FALSE(fs::exists(folder / "device-id.tmp"));
        // The second call finds the same unusable machine id, so an equal result can only come
        // from the kept file.
        EXPECT_EQ(Application::ResolveDeviceUniqueIdentifier(machineId, folder), first);
    }
    // Generated, not derived from anything shared: two folders get two identifiers.
    EXPECT_NE(ReadText(root / "data-0" / "device-id"), ReadText(root / "data-1" / "device-id"));
}

TEST_F(ApplicationTest, ADamagedKeptIdentifierIsReplaced) {
    const fs::path folder = root / "data";
    fs::create_directory(folder);
    WriteText(folder / "device-id", "not an identifier\n");

    // The path "none" is never created, which leaves the damaged file as the only possible source.
    // Its text must be rejected and overwritten, not returned.
    const std::string id = Application::ResolveDeviceUniqueIdentifier(root / "none", folder);
    EXPECT_TRUE(IsIdText(id));
    EXPECT_EQ(ReadText(folder / "device-id"), id + "\n");
}

TEST_F(ApplicationTest, AnIdentifierThatCannotBeKeptIsEmpty) {
    // Handing out a new identifier every run would orphan the save each time; an empty one
    // stays the same.
    const fs::path readOnly = root / "read-only";
    fs::create_directory(readOnly);
    // Without write permission the folder can be listed and entered but no file can be created in
    // it. It stays empty, so TearDown can remove it with the root's permissions alone.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path folders[] = {root / "missing", ""};
    for (const fs::path& folder : folders) {
        EXPECT_EQ(Application::ResolveDeviceUniqueIdentifier(root / "none", folder), "");
    }
    if (::access(readOnly.c_str(), W_OK) != 0) {  // root may write anywhere
        EXPECT_EQ(Application::ResolveDeviceUniqueIdentifier(root / "none", readOnly), "");
    }
}

TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // Trailing slashes must not double up in the result: "/home/player/" and "/home/player" give
    // the same folder, and a home of "/" gives "/.local/share/lanechase".
    const Case cases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/lanechase"},
        {"/xdg/data/", "/home/player", "/xdg/data/lanechase"},
        // The XDG rules say a relative value is invalid and is ignored.
        {"relative/data", "/home/player", "/home/player/.local/share/lanechase"},
        {"", "/home/player/", "/home/player/.local/share/lanechase"},
        {std::nullopt, "/home/player", "/home/player/.local/share/lanechase"},
        {std::nullopt, "/", "/.local/share/lanechase"},
    };
    for (const Case& c : cases) {
        // Both overrides last for one iteration and are undone in reverse order, so no case sees
        // the variables of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Application::DefaultPersistentDataPath(), c.expected)
            << c.xdgDataHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST_F(ApplicationTest, DataFolderIsCreatedPrivateAndExistingFoldersAreLeftAlone) {
    // Mode 0750 differs from the 0700 that new folders get, so tightening an existing folder by
    // mistake would show in the last check.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const unsigned rootMode = Mode(root);
    // Two levels are missing and the path ends in a slash. The getter returns it without the
    // slash, and both levels are created with mode 0700, not just the last.
    Application::SetPersistentDataPath((root / "a" / "b").string() + "/");

    EXPECT_EQ(Application::PersistentDataPath(), (root / "a" / "b").string());
    EXPECT_EQ(Mode(root / "a"), 0700u);
    EXPECT_EQ(Mode(root / "a" / "b"), 0700u);
    EXPECT_EQ(Mode(root), rootMode);
}

TEST_F(ApplicationTest, DefaultDataFolderIsCreatedUnderXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "share").string());
    EXPECT_EQ(Application::PersistentDataPath(), (root / "share" / "lanechase").string());
    // Nothing in the test creates "share" or "lanechase", so asking for the path is what made
    // them.
    EXPECT_TRUE(fs::is_directory(root / "share" / "lanechase"));

    // An empty override goes back to the default.
    Application::SetPersistentDataPath((root / "elsewhere").string());
    EXPECT_EQ(Application::PersistentDataPath(), (root / "elsewhere").string());
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::PersistentDataPath(), (root / "share" / "lanechase").string());
}

}  // namespace
}  // namespace engine
