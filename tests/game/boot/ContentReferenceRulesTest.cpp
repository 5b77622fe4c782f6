/*
 * Checks the content checker's reference rules by planting faults in copies of the shipped content
 * and comparing the whole list of reported problems. A case holds a name, a function that damages
 * a copy, and the exact messages expected in order. A loop makes a fresh copy for each case,
 * plants the fault, runs the checker on the copy's game folder and compares. The rest of the copy
 * is shipped content, so the expected ids, indices and counts rest on the shipped assets and may
 * have to change with them.
 */
#include "game/boot/ContentReferenceRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentChecker.h"
#include "engine/assets/ReadContext.h"
#include "game/boot/ContentTypes.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The path is built on the first call and kept until the program ends, so the returned reference
// stays valid for every caller.
const fs::path& ShippedGame() {
    static const fs::path folder = fs::path(LANECHASE_SOURCE_ROOT) / "assets/Game";
    return folder;
}

// A copy of the shipped content to plant faults in.
class ContentCopy {
public:
    // Copies the whole game folder, so a case can damage any file of it while the source tree
    // stays untouched.
    ContentCopy() { fs::copy(ShippedGame(), tree.GameFolder(), fs::copy_options::recursive); }

    // Reads a JSON file of the copy, lets change edit it and writes it back.
    void Edit(const std::string& relative, const std::function<void(engine::Json&)>& change) const {
        const fs::path file = tree.GameFolder() / relative;
        engine::Json json;
        {
            // The inner block closes the input stream before the same file is opened again for
            // writing below.
            std::ifstream in(file);
            json = engine::Json::parse(in);
        }
        change(json);
        // The unnamed stream is flushed and closed at the end of this statement, so the checker
        // reads the complete file afterwards.
        std::ofstream(file) << json.dump(2);
    }
    // remove_all takes a single file as well as a whole folder, and a path that does not exist is
    // no error, so a misspelt path would plant nothing and show up only as a lack of expected
    // problems.
    void Remove(const std::string& relative) const { fs::remove_all(tree.GameFolder() / relative); }
    void Write(const std::string& relative, const std::string& text) const {
        tree.Write(relative, text);
    }
    fs::path GameFolder() const { return tree.GameFolder(); }

private:
    // The edits change files on disk and not this member, which is why they can be const and why
    // the cases take a const copy.
    engine::testing::TempAssetTree tree;
};

class ContentReferenceRulesTest : public engine::testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RegisterGameContentTypes(checker);
    }

    // One checker serves all cases of a test, each with its own folder, so a result must not carry
    // problems over from the check before.
    engine::ContentChecker checker;
};

// The baseline for the planted faults: since the untouched content reports nothing, what a case
// below reports comes from its own edit.
TEST_F(ContentReferenceRulesTest, TheShippedContentNamesOnlyWhatExists) {
    EXPECT_THAT(checker.Check(ShippedGame()).problems, IsEmpty());
}

TEST_F(ContentReferenceRulesTest, ADanglingReferenceIsNamedWithItsFileAndJsonPath) {
    // A message is made of the file, the JSON path and a text. This prefix stops after /data/ so
    // that each case can append its own path, such as segmentContentConfigs/2/containerId.
    const std::string level = "Assets/Game/Setting/LevelSettings/1.asset: /data/";
    const std::string game = "Assets/Game/Setting/GameSetting.asset: /data/maxLevelCount: ";
    // Turns an edit of the level's data object into a function that plants it in a copy. The
    // returned function keeps its own copy of change, as it runs long after this call; the inner
    // lambda may refer to it, because Edit calls it before returning.
    const auto levelData = [](std::function<void(engine::Json&)> change) {
        return [change](const ContentCopy& copy) {
            copy.Edit("Setting/LevelSettings/1.asset",
                      [&change](engine::Json& json) { change(json["data"]); });
        };
    };
    const std::string sounds = "Assets/Game/Setting/SoundResourceSet.asset: /data/soundProperties/";
    // Works like levelData but hands over the array of sounds itself, so entries[2] in a case is
    // the 2 in its expected JSON path.
    const auto soundSet = [](std::function<void(engine::Json&)> change) {
        return [change](const ContentCopy& copy) {
            copy.Edit("Setting/SoundResourceSet.asset",
                      [&change](engine::Json& json) { change(json["data"]["soundProperties"]); });
        };
    };
    const auto levelCount = [](int count) {
        return [count](const ContentCopy& copy) {
            copy.Edit("Setting/GameSetting.asset",
                      [count](engine::Json& json) { json["data"]["maxLevelCount"] = count; });
        };
    };
    struct Case {
        const char* name;
        std::function<void(const ContentCopy&)> plant;
        // An empty list is an expectation too: the edit is allowed and the checker must stay
        // silent.
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"a segment container with no template",
         levelData([](engine::Json& d) { d["segmentContentConfigs"][2]["containerId"] = 999; }),
         {level + "segmentContentConfigs/2/containerId: 999 names no content container (no "
                  "Assets/Game/Entity/RoadContent/999.prefab)"}},
        // Every segment entry is loaded; only the target cars' 0 means none.
        {"a segment container of 0",
         levelData([](engine::Json& d) { d["segmentContentConfigs"][0]["containerId"] = 0; }),
         {level + "segmentContentConfigs/0/containerId: 0 names no content container (no "
                  "Assets/Game/Entity/RoadContent/0.prefab)"}},
        {"a target car container with no template",
         levelData([](engine::Json& d) { d["enemyCarContentConfig"]["containerId"] = 998; }),
         {level + "enemyCarContentConfig/containerId: 998 names no content container (no "
                  "Assets/Game/Entity/RoadContent/998.prefab)"}},
        // The race level without opponents: nothing to name.
        {"no target cars",
         [](const ContentCopy& copy) {
             copy.Edit("Setting/LevelSettings/2.asset", [](engine::Json& json) {
                 json["data"]["enemyCarContentConfig"]["containerId"] = 0;
             });
         },
         {}},
        {"a container id naming a template that is no container",
         [levelData](const ContentCopy& copy) {
             // The file exists but has no container component, so the id resolves and must be
             // reported for its kind, in other words than an id without a file.
             copy.Write("Entity/RoadContent/900.prefab", R"({"name": "Sign"})");
             // levelData returns a function, which is called on the spot with this copy, so the
             // template and the id naming it are planted together.
             levelData([](engine::Json& d) { d["segmentContentConfigs"][1]["containerId"] = 900; })(
                 copy);
         },
         {level + "segmentContentConfigs/1/containerId: 900 names "
                  "Assets/Game/Entity/RoadContent/900.prefab, which is no road content "
                  "container"}},
        {"a scene that does not exist",
         levelData([](engine::Json& d) { d["sceneName"] = "Level/Nowhere"; }),
         {level + "sceneName: \"Level/Nowhere\" names no scene (no "
                  "Assets/Game/Scene/Level/Nowhere.scene)"}},
        {"a scene name leaving the scene folder",
         levelData([](engine::Json& d) { d["sceneName"] = "../Setting/GameSetting"; }),
         {level + "sceneName: \"../Setting/GameSetting\" names no scene (no asset path: "
                  "\"Assets/Game/Scene/../Setting/GameSetting.scene\": \"..\" is not allowed in "
                  "asset paths)"}},
        {"no scene",
         levelData([](engine::Json& d) { d["sceneName"] = ""; }),
         {level + "sceneName: \"\" names no scene (no Assets/Game/Scene/.scene)"}},
        {"a road segment with no template",
         levelData([](engine::Json& d) {
             // Road 1 has a template, so only the second entry is reported, as mainRoadIds/1.
             d["mainRoadIds"] = {1, 9};
         }),
         {level + "mainRoadIds/1: 9 names no road segment (no Assets/Game/Entity/Road/9.prefab)"}},
        {"no road segment",
         levelData([](engine::Json& d) { d["mainRoadIds"] = engine::Json::array(); }),
         {level + "mainRoadIds: lists no road segment"}},
        {"a road template without its markers",
         [levelData](const ContentCopy& copy) {
             // The road component alone is not enough: it names neither an entrance nor an exit,
             // and both are required of a road segment.
             copy.Write("Entity/Road/7.prefab", R"({"components": [{"type": "RoadEntity"}]})");
             levelData([](engine::Json& d) { d["mainRoadIds"] = {1, 7}; })(copy);
         },
         {level + "mainRoadIds/1: 7 names Assets/Game/Entity/Road/7.prefab, which is no road "
                  "segment with an entrance and an exit"}},
        {"a level count beyond the levels",
         levelCount(24),
         {game + "24 levels make a pass, but levels 21 to 24 have no level setting "
                 "(Assets/Game/Setting/LevelSettings/<level>.asset)"}},
        {"one level too many",
         levelCount(21),
         {game + "21 levels make a pass, but level 21 has no level setting "
                 "(Assets/Game/Setting/LevelSettings/<level>.asset)"}},
        {"a level missing from the pass",
         [](const ContentCopy& copy) { copy.Remove("Setting/LevelSettings/2.asset"); },
         {game + "20 levels make a pass, but level 2 has no level setting "
                 "(Assets/Game/Setting/LevelSettings/<level>.asset)"}},
        {"a shorter pass", levelCount(2), {}},
        {"a variant folder without its asset list",
         [](const ContentCopy& copy) {
             // The braces make an array holding one object with a name and a folder, hence
             // variantConfigs/0 in the message.
             copy.Edit("Variants/GameVariantSetting.asset", [](engine::Json& json) {
                 json["data"]["variantConfigs"] = {{{"name", "B"}, {"folder", "Gone"}}};
             });
         },
         {"Assets/Game/Variants/GameVariantSetting.asset: /data/variantConfigs/0/folder: "
          "\"Gone\" names no variant folder (no "
          "Assets/Game/Variants/Gone/VariantAssetData.asset)"}},
        {"a variant listing a file it does not have",
         [](const ContentCopy& copy) {
             // The listed path is looked up below the variant's own folder, where this case writes
             // nothing but the list.
             copy.Write("Variants/B/VariantAssetData.asset",
                        R"({"type": "VariantAssetData", "data": {"variantAssetPaths":
                            ["Setting/RoadSetting.asset"]}})");
         },
         {"Assets/Game/Variants/B/VariantAssetData.asset: /data/variantAssetPaths/0: "
          "\"Setting/RoadSetting.asset\" names no file of the variant (no "
          "Assets/Game/Variants/B/Setting/RoadSetting.asset)"}},
        {"a sound naming a clip file that is not there",
         soundSet([](engine::Json& entries) { entries[2]["clip"] = "Assets/Game/Sound/Gone.wav"; }),
         {sounds + "2/clip: missing asset Assets/Game/Sound/Gone.wav"}},
        {"a sound set with a missing entry, an id used twice and an id left out",
         soundSet([](engine::Json& entries) {
             // Two edits give four problems. Clearing entry 1 leaves a hole and takes away sound
             // id 1; giving entry 3 the index 2 repeats the id of entry 2 and leaves id 3 without
             // an entry. Faults of entries come first, then the ids left out.
             entries[1] = nullptr;
             entries[3]["index"] = 2;
         }),
         {sounds + "1: a missing entry; the sounds after it go unregistered",
          sounds + "3/index: sound id 2 is already used by entry 2",
          "Assets/Game/Setting/SoundResourceSet.asset: /data/soundProperties: no entry for "
          "sound id 1 (ButtonClick)",
          "Assets/Game/Setting/SoundResourceSet.asset: /data/soundProperties: no entry for "
          "sound id 3 (EnemyCrash)"}},
        // A tree without scenes or road content is a part of the content: nothing to name.
        {"a tree without scenes or containers",
         [](const ContentCopy& copy) {
             // The level settings still name scenes and containers. With the whole folder gone
             // these names go unchecked, whereas a folder that lacks just the named file gets a
             // report.
             copy.Remove("Scene");
             copy.Remove("Entity/RoadContent");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so faults cannot add up from one case to the next.
        const ContentCopy copy;
        c.plant(copy);
        // Compares number, order and full text, so an additional problem fails the case just as an
        // absent one does.
        EXPECT_THAT(checker.Check(copy.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

// These references cross three files: a container template places the cars, each car names a
// setting, and the setting names animation states that the car's animator must have.
TEST_F(ContentReferenceRulesTest, TheCarsOfAContainerHaveTheirSettingAndItsCrashAnimations) {
    const std::string container = "Assets/Game/Entity/RoadContent/501.prefab: ";
    struct Case {
        const char* name;
        std::function<void(const ContentCopy&)> plant;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"a crash animation the cars do not have",
         [](const ContentCopy& copy) {
             copy.Edit("Setting/CarSettings/EnemyCarSetting.asset", [](engine::Json& json) {
                 // The names at 0 and 2 pass and the one at 1 does not. The setting is shared, so
                 // this one edit is reported for each car that uses it: three in container 501,
                 // one in 502 and two in 503.
                 json["data"]["crashParameter"]["animationStateNames"] = {"CrashAnimation01",
                                                                          "Flip", "Empty"};
             });
         },
         {container + "/children/1/children/0: its setting's "
                      "crashParameter/animationStateNames/1 \"Flip\" is no state of its "
                      "animator",
          container + "/children/1/children/1: its setting's "
                      "crashParameter/animationStateNames/1 \"Flip\" is no state of its "
                      "animator",
          container + "/children/1/children/2: its setting's "
                      "crashParameter/animationStateNames/1 \"Flip\" is no state of its "
                      "animator",
          // The later chases mix these cars with quicker ones of their own settings.
          "Assets/Game/Entity/RoadContent/502.prefab: /children/1/children/2: its setting's "
          "crashParameter/animationStateNames/1 \"Flip\" is no state of its animator",
          "Assets/Game/Entity/RoadContent/503.prefab: /children/1/children/0: its setting's "
          "crashParameter/animationStateNames/1 \"Flip\" is no state of its animator",
          "Assets/Game/Entity/RoadContent/503.prefab: /children/1/children/3: its setting's "
          "crashParameter/animationStateNames/1 \"Flip\" is no state of its animator"}},
        {"a car with the setting of another kind",
         [](const ContentCopy& copy) {
             copy.Edit("Entity/RoadContent/501.prefab", [](engine::Json& json) {
                 // Finds the component by its type instead of its position in the list. The
                 // children indices 1 and 0 are those of the path in the expected message.
                 for (engine::Json& component : json["children"][1]["children"][0]["components"]) {
                     if (component["type"] == "EnemyCarEntity") {
                         // The named file exists, so the reference itself resolves and the car is
                         // reported for the kind of setting it finds there.
                         component["enemyCarSetting"] =
                             "Assets/Game/Setting/CarSettings/NpcCarSetting.asset";
                     }
                 }
             });
         },
         {container + "/children/1/children/0: 实体 Enemy0 的设置 "
                      "Assets/Game/Setting/CarSettings/NpcCarSetting.asset 是 NpcCarSetting,不是 "
                      "EnemyCarSetting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentCopy copy;
        c.plant(copy);
        EXPECT_THAT(checker.Check(copy.GameFolder()).problems, ElementsAreArray(c.problems));
    }
}

}  // namespace
}  // namespace game
