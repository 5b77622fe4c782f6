/*
 * Checks how the asset database turns asset paths into files, then loads, shares and frees what
 * they hold. A test writes files into its own temporary tree, asks the single AssetDatabase
 * instance for them, and usually reads the outcome from a Journal whose callbacks it passed along.
 * LoadAsset reports through callbacks that DeliverFinished runs later, while LoadAssetNow returns
 * the asset or throws AssetError. Loads of one path and type share a reference-counted asset, so
 * loads and unloads have to be counted together.
 */
#include "engine/assets/AssetDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/BytesAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

using testing::AssetTest;

using ::testing::HasSubstr;

// What the callbacks saw, in order.
struct Journal {
    std::vector<std::string> lines;
    // Stays null until a success arrives; the failure callback leaves it and duration untouched.
    Asset* asset = nullptr;
    float duration = -1.0f;
    void* userData = nullptr;

    // Both lambdas capture this, so the journal must stay alive and at the same address until its
    // load has been delivered.
    LoadCallbacks Callbacks() {
        return LoadCallbacks{
            [this](const std::string& path, Asset* a, float d, void* user) {
                lines.push_back("ok " + path);
                asset = a;
                duration = d;
                userData = user;
            },
            [this](const std::string& path, const std::string& message, void* user) {
                lines.push_back("failed " + path + " | " + message);
                userData = user;
            }};
    }
};

class AssetDatabaseTest : public AssetTest {};

TEST_F(AssetDatabaseTest, ResolvesAssetPathsBelowTheRootAndRejectsTheRest) {
    struct Case {
        const char* path;
        const char* problem;  // nullptr: accepted
    };
    // The prefix is matched by case, so "assets/Game/x" is refused. Any ".." is refused too, even
    // behind a valid "Assets/Game/" start.
    const Case cases[] = {
        {"Assets/Game/a.asset", nullptr},
        {"Assets/Game/Setting/RoadSetting.asset", nullptr},
        {"../x", "asset paths start with \"Assets/\""},
        {"Game/x", "asset paths start with \"Assets/\""},
        {"assets/Game/x", "asset paths start with \"Assets/\""},
        {"/etc/passwd", "absolute paths are not asset paths"},
        {"Assets/../../x", "\"..\" is not allowed"},
        {"Assets/Game/../../../etc/passwd", "\"..\" is not allowed"},
        {"Assets\\x", "use '/', not '\\'"},
        {"Assets/Game//x", "empty or \".\" folder name"},
        {"Assets/", "names no file"},
        {"", "empty asset path"},
    };
    AssetDatabase& db = AssetDatabase::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.problem == nullptr) {
            // The "Assets/" prefix stands for the root itself: "Assets/Game/a.asset" becomes
            // <root>/Game/a.asset.
            EXPECT_EQ(db.ResolvePath(c.path),
                      tree.Root() / std::string(c.path).substr(std::string("Assets/").size()));
            EXPECT_EQ(AssetDatabase::PathProblem(c.path), "");
        } else {
            try {
                db.ResolvePath(c.path);
                // Reached when ResolvePath did not throw. ADD_FAILURE does not leave the test, so
                // the remaining cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const AssetError& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.problem));
                EXPECT_THAT(e.what(), HasSubstr("invalid asset path"));
            }
        }
    }
}

TEST_F(AssetDatabaseTest, FindsTheRootAboveTheCurrentDirectory) {
    // A checkout <repo>/assets/Game, run from <repo>/build/dev.
    const std::filesystem::path repo = tree.Root() / "repo";
    std::filesystem::create_directories(repo / "assets" / "Game");
    std::filesystem::create_directories(repo / "build" / "dev");
    const std::filesystem::path previous = std::filesystem::current_path();
    // Forgets the root that SetUp chose; with it still set, Root() would have no reason to search
    // upwards from the current directory.
    AssetDatabase::Instance().Reset();
    std::filesystem::current_path(repo / "build" / "dev");
    std::filesystem::path found;
    // An exception must not skip the restore below. It leaves found empty, which the assertion
    // then reports.
    try {
        found = AssetDatabase::Instance().Root();
    } catch (...) {
    }
    // The current directory belongs to the whole process and lies inside the tree that is about to
    // be deleted, so it is put back before an assertion can leave the test.
    std::filesystem::current_path(previous);
    ASSERT_FALSE(found.empty());
    // Compares canonical forms because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(std::filesystem::canonical(found), std::filesystem::canonical(repo / "assets"));
}

TEST_F(AssetDatabaseTest, CallbacksRunOnlyFromDeliverFinished) {
    const std::string path = tree.Write("Data/a.txt", "hello");
    Journal journal;
    int marker = 7;
    const int id = AssetDatabase::Instance().LoadAsset(path, BytesAsset::StaticType(),
                                                       journal.Callbacks(), &marker);
    EXPECT_GT(id, 0);
    // The load is still pending and has told nobody yet, although the file is already there.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(AssetDatabase::Instance().PendingCount(), 1u);

    // Moves the clock on by 0.25 s between request and delivery, which is the duration the
    // callback must receive.
    Time::BeginFrame(0.25f);
    AssetDatabase::Instance().DeliverFinished();
    // Stops the test here if nothing arrived, since the lines below dereference journal.asset.
    ASSERT_EQ(journal.lines, std::vector<std::string>{"ok " + path});
    EXPECT_EQ(journal.userData, &marker);
    EXPECT_FLOAT_EQ(journal.duration, 0.25f);
    EXPECT_EQ(static_cast<BytesAsset*>(journal.asset)->Text(), "hello");
    EXPECT_EQ(journal.asset->Path(), path);

    // A second delivery finds nothing pending, so a request is answered once.
    AssetDatabase::Instance().DeliverFinished();
    EXPECT_EQ(journal.lines.size(), 1u);
}

TEST_F(AssetDatabaseTest, FailuresAreDeliveredLaterAndNameThePathAndReason) {
    tree.Write("Car/Broken.prefab", "{\n  \"name\": \"Car\",\n  \"layer\": \n}");
    // The file exists, so the error has to come from its extension and not from a missing file.
    tree.Write("Car/Picture.png", "not really");
    struct Case {
        std::string path;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Assets/Game/Car/Missing.prefab", {"Assets/Game/Car/Missing.prefab: no such file"}},
        {"Assets/Game/Car/Broken.prefab",
         {"Assets/Game/Car/Broken.prefab: parse error at line 4, column 1"}},
        {"Assets/Game/Car/Picture.png",
         {"Assets/Game/Car/Picture.png: a template is read from a .prefab file"}},
        {"../Car/Player.prefab", {"invalid asset path \"../Car/Player.prefab\""}},
    };
    // Sized up front because the callbacks point at the elements; growing the vector later would
    // move them.
    std::vector<Journal> journals(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Even the malformed path does not throw here; its error goes to the callback like the
        // others.
        AssetDatabase::Instance().LoadAsset(cases[i].path, Template::StaticType(),
                                            journals[i].Callbacks());
        EXPECT_TRUE(journals[i].lines.empty());
    }
    AssetDatabase::Instance().DeliverFinished();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_EQ(journals[i].lines.size(), 1u);
        EXPECT_THAT(journals[i].lines[0], HasSubstr("failed " + cases[i].path + " | "));
        for (const std::string& part : cases[i].expected) {
            EXPECT_THAT(journals[i].lines[0], HasSubstr(part));
        }
    }
    EXPECT_EQ(AssetDatabase::Instance().LoadedCount(), 0u);
}

TEST_F(AssetDatabaseTest, LoadsAskedForInsideACallbackArriveNextTime) {
    const std::string first = tree.Write("a.txt", "a");
    const std::string second = tree.Write("b.txt", "b");
    Journal inner;
    Journal outer;
    LoadCallbacks chained = outer.Callbacks();
    // Replaces the journal's success callback with one that asks for the second file while
    // DeliverFinished is still running.
    chained.onSuccess = [&](const std::string& path, Asset* a, float, void*) {
        outer.lines.push_back("ok " + path);
        AssetDatabase::Instance().LoadAsset(second, BytesAsset::StaticType(), inner.Callbacks());
    };
    AssetDatabase::Instance().LoadAsset(first, BytesAsset::StaticType(), chained);
    // Delivers the first load alone. The one asked for meanwhile waits for the next call, so a
    // callback that keeps asking cannot hold a single delivery forever.
    AssetDatabase::Instance().DeliverFinished();
    EXPECT_EQ(outer.lines.size(), 1u);
    EXPECT_TRUE(inner.lines.empty());
    AssetDatabase::Instance().DeliverFinished();
    EXPECT_EQ(inner.lines, std::vector<std::string>{"ok " + second});
}

TEST_F(AssetDatabaseTest, ACallbackThatThrowsIsLoggedAndTheRestStillRun) {
    const std::string path = tree.Write("a.txt", "a");
    Journal after;
    LoadCallbacks throwing;
    throwing.onSuccess = [](const std::string&, Asset*, float, void*) {
        throw std::runtime_error("listener bug");
    };
    AssetDatabase::Instance().LoadAsset(path, BytesAsset::StaticType(), throwing);
    AssetDatabase::Instance().LoadAsset(path, BytesAsset::StaticType(), after.Callbacks());
    // Capturing starts before the delivery, because that is when the exception is caught and
    // logged.
    ScopedLogCapture log;
    AssetDatabase::Instance().DeliverFinished();
    EXPECT_THAT(log.Text(), HasSubstr("listener bug"));
    EXPECT_EQ(after.lines.size(), 1u);
}

TEST_F(AssetDatabaseTest, LoadsShareOneAssetUntilTheLastUnload) {
    AssetDatabase& db = AssetDatabase::Instance();
    const std::string path = tree.Write("Table/Level.bytes", "\x01\x02");
    Asset* first = db.LoadAssetNow(path, BytesAsset::StaticType());
    Journal journal;
    db.LoadAsset(path, BytesAsset::StaticType(), journal.Callbacks());
    // LoadAssetNow took the first reference and this delivery hands over the second, both to the
    // same object.
    db.DeliverFinished();
    EXPECT_EQ(journal.asset, first);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(db.LoadedCount(), 1u);

    db.UnloadAsset(first);
    EXPECT_TRUE(db.IsLoaded(path, BytesAsset::StaticType()));
    EXPECT_EQ(first->RefCount(), 1);
    // Drops the count from 1 to 0, which frees the asset. From here on first dangles, so the
    // checks go by path.
    db.UnloadAsset(first);
    EXPECT_FALSE(db.IsLoaded(path));
    EXPECT_EQ(db.LoadedCount(), 0u);

    // The file is read again, into a fresh asset, after it was freed.
    tree.Write("Table/Level.bytes", "\x03");
    BytesAsset* again = db.LoadAssetNow<BytesAsset>(path);
    // The old content had two bytes and the new one has one, so a size of 1 proves that the file
    // was read again.
    EXPECT_EQ(again->Bytes().size(), 1u);
    EXPECT_EQ(again->RefCount(), 1);
}

TEST_F(AssetDatabaseTest, ALoadNobodyReceivesDoesNotKeepItsAsset) {
    AssetDatabase& db = AssetDatabase::Instance();
    const std::string path = tree.Write("a.txt", "a");
    db.LoadAsset(path, BytesAsset::StaticType(), LoadCallbacks{});
    // The pending request holds the asset until delivery, where no success callback is there to
    // take it over.
    EXPECT_TRUE(db.IsLoaded(path));
    db.DeliverFinished();
    EXPECT_FALSE(db.IsLoaded(path));
}

TEST_F(AssetDatabaseTest, UnloadingSomethingNotHeldThrows) {
    // Lives on the stack and was never handed out by the database, which therefore must refuse it
    // instead of trying to free it.
    struct Loose : Asset {};
    Loose loose;
    EXPECT_THROW(AssetDatabase::Instance().UnloadAsset(&loose), AssetError);
    EXPECT_THROW(AssetDatabase::Instance().UnloadAsset(nullptr), AssetError);
}

TEST_F(AssetDatabaseTest, OnePathLoadedAsTwoTypesIsTwoAssets) {
    AssetDatabase& db = AssetDatabase::Instance();
    // An empty JSON object is a valid template as well as two plain bytes, so both loads succeed.
    const std::string path = tree.Write("Car/Player.prefab", "{}");
    Asset* bytes = db.LoadAssetNow(path, BytesAsset::StaticType());
    Asset* prefab = db.LoadAssetNow(path, Template::StaticType());
    EXPECT_NE(bytes, prefab);
    EXPECT_EQ(db.LoadedCount(), 2u);
    db.UnloadAsset(prefab);
    // Without a type, IsLoaded accepts an asset of any type at that path; here the bytes are still
    // held.
    EXPECT_TRUE(db.IsLoaded(path));
    EXPECT_FALSE(db.IsLoaded(path, Template::StaticType()));
}

TEST_F(AssetDatabaseTest, LoadAssetNowThrowsWhatTheCallbackWouldHaveSaid) {
    try {
        AssetDatabase::Instance().LoadAssetNow<BytesAsset>("Assets/Game/None.bytes");
        // FAIL returns from the test when the load unexpectedly succeeds.
        FAIL() << "loaded a missing file";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Assets/Game/None.bytes: no such file"));
    }
}

}  // namespace
}  // namespace engine
