// The level content the game ships with: level settings, road segments and content containers
// hold together the way the level flow and the cars expect. The content checker already proves
// every file reads and every reference binds; these are the rules it cannot know.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Record.h"
#include "engine/assets/SettingsAsset.h"
#include "game/boot/ContentTypes.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSetting.h"
#include "game/kernel/GameLayer.h"

namespace game {
namespace {

using engine::Json;

// The path starts at the source root given by the build, so the tests read the same files whatever
// folder they are run from.
const std::filesystem::path kGameFolder =
    std::filesystem::path(LANECHASE_SOURCE_ROOT) / "assets" / "Game";

// These X positions serve two rules: the row check asks whether one of these lanes is free, and
// the car check demands that each car stands on one of them. Neighbouring lanes are 3.8 apart.
constexpr std::array<float, 5> kLaneCentres = {-7.6f, -3.8f, 0.0f, 3.8f, 7.6f};
// A car is this wide, so a lane is open when nothing is within half of it of the centre.
constexpr float kCarWidth = 2.0f;
// Obstacles closer than a car length along the road form one row: no car fits between them.
constexpr float kCarLength = 4.2f;

// The expectation does not stop the function, so parsing still runs on a stream that failed to
// open; the recorded failure is what names the file.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return Json::parse(in);
}

std::filesystem::path ContainerFile(int id) {
    return kGameFolder / "Entity" / "RoadContent" / (std::to_string(id) + ".prefab");
}

// The fallback covers a missing key only; a key that is there must hold an entry for the axis.
// Callers pass the neutral value: 0 for positions, centres and rotations, 1 for scales and sizes.
float Component(const Json& node, const char* key, int axis, float fallback) {
    return node.contains(key) ? node[key][axis].get<float>() : fallback;
}

// One object of a template with its place relative to the template root. Scales multiply
// component by component, which is exact while no object on the way is rotated.
struct PlacedNode {
    // Borrowed from the document being walked, so a placed node must not outlive that document.
    const Json* json;
    // Names from below the root down to this object, joined with slashes. The root itself has an
    // empty path, which matches the way references inside a template are written after their "@".
    std::string path;
    std::array<float, 3> position;
    std::array<float, 3> scale;
    // True when this object or one above it in the walk has a rotation other than zero. From there
    // on, position and scale are no longer exact.
    bool rotated;
};

// Visits a node before its children and hands each child the place worked out for its parent. With
// a parent at x 10 and scale 2, a child at local x 3 lands at 10 + 3 * 2 = 16.
void Walk(const Json& node, const PlacedNode& parent, bool isRoot,
          const std::function<void(const PlacedNode&)>& visit) {
    PlacedNode placed{&node, parent.path, parent.position, parent.scale, parent.rotated};
    if (!isRoot) {
        placed.path += (parent.path.empty() ? "" : "/") + node.value("name", std::string());
    }
    // The position uses the parent's scale, not the node's own, because an object's scale
    // stretches what lies below it but does not move its own origin.
    for (int axis = 0; axis < 3; ++axis) {
        placed.position[axis] += Component(node, "position", axis, 0.0f) * parent.scale[axis];
        placed.scale[axis] *= Component(node, "scale", axis, 1.0f);
        placed.rotated = placed.rotated || Component(node, "rotation", axis, 0.0f) != 0.0f;
    }
    visit(placed);
    if (node.contains("children")) {
        for (const Json& child : node["children"]) {
            Walk(child, placed, false, visit);
        }
    }
}

// Starts from the origin with scale 1, so the root's own position, scale and rotation are counted
// too. The node passed to the visitor lives only for that call; a visitor copies what it wants to
// keep.
void WalkTemplate(const Json& root, const std::function<void(const PlacedNode&)>& visit) {
    Walk(root, PlacedNode{nullptr, "", {0, 0, 0}, {1, 1, 1}, false}, true, visit);
}

// Gives the first component of that type as a pointer into the node, or null when there is none.
// The pointer is valid only while the document lives.
const Json* FindComponent(const Json& node, const std::string& type) {
    if (!node.contains("components")) {
        return nullptr;
    }
    for (const Json& component : node["components"]) {
        if (component.value("type", std::string()) == type) {
            return &component;
        }
    }
    return nullptr;
}

// Looks at the root and everything below it. The walk cannot be cut short, but once a match is
// found the remaining nodes are no longer searched.
bool HasComponentOfType(const Json& root, const std::string& type) {
    bool found = false;
    WalkTemplate(root, [&](const PlacedNode& n) { found = found || FindComponent(*n.json, type); });
    return found;
}

// The state names of an animator entry, "Empty" left out.
std::set<std::string> StateNames(const Json& animator) {
    // A set drops repeated names, so a later count of 1 means "present", not "listed exactly
    // once".
    std::set<std::string> names;
    for (const Json& state : animator.value("states", Json::array())) {
        if (state.value("name", std::string()) != "Empty") {
            names.insert(state.value("name", std::string()));
        }
    }
    return names;
}

// Gives the tests two views of the content: settings as typed records through the asset database,
// and prefabs as plain JSON read straight from disk. The typed pointers refer into loaded assets,
// so they are for use between SetUp and TearDown only.
class ShippedLevelContentTest : public ::testing::Test {
protected:
    // The reset comes first so that a test starts without assets loaded by an earlier one, and the
    // types and the root are in place before the first load.
    void SetUp() override {
        RegisterGameRecordTypes();
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(kGameFolder.parent_path());
        gameSetting_ = &Load<GameSetting>("Assets/Game/Setting/GameSetting.asset");
        // Levels are counted from 1 up to the first missing number: with files 1, 2 and 4 only two
        // levels are loaded. Level n therefore sits at index n - 1 of the list, and the tests add
        // 1 to get the number back.
        for (int level = 1; std::filesystem::exists(LevelFile(level)); ++level) {
            levels_.push_back(&Load<LevelContentSetting>("Assets/Game/Setting/LevelSettings/" +
                                                         std::to_string(level) + ".asset"));
        }
    }
    void TearDown() override { engine::AssetDatabase::Instance().Reset(); }

    static std::filesystem::path LevelFile(int level) {
        return kGameFolder / "Setting" / "LevelSettings" / (std::to_string(level) + ".asset");
    }

    // A null asset stays null through the cast, so a failed load and a record of another type both
    // end in the exception. It is thrown because the function returns a reference and has nothing
    // to refer to.
    template <typename T>
    static const T& Load(const std::string& path) {
        auto* asset = engine::AssetDatabase::Instance().LoadAssetNow<engine::RecordAsset>(path);
        const auto* typed = dynamic_cast<const engine::SettingsAsset<T>*>(asset);
        if (typed == nullptr) {
            throw std::runtime_error(path + " holds another record");
        }
        return typed->Data();
    }

    // Every container template, by id.
    static std::map<int, Json> Containers() {
        // Files are read anew on each call, so a test keeps the map for as long as it uses
        // pointers into it. The file name must start with a number, or the conversion throws.
        std::map<int, Json> containers;
        for (const auto& entry :
             std::filesystem::directory_iterator(kGameFolder / "Entity" / "RoadContent")) {
            if (entry.path().extension() == ".prefab") {
                containers[std::stoi(entry.path().stem().string())] = ReadJson(entry.path());
            }
        }
        return containers;
    }

    const GameSetting* gameSetting_ = nullptr;
    std::vector<const LevelContentSetting*> levels_;
};

TEST_F(ShippedLevelContentTest, EveryLevelHasTheHintsItsPopUpsShow) {
    // Without this, an empty level list would let the loop below pass without checking a thing.
    ASSERT_GE(levels_.size(), 3u);
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(level));
        const auto& hints = levels_[i]->UIHintList();
        // The obstacle level shows an obstacle pop-up and then a tips pop-up with the second;
        // the time-stop level shows the second hint when an enemy comes close.
        const bool needsSecond = level == gameSetting_->BarriadesNormalLevel() ||
                                 level == gameSetting_->TimeStopNormalLevel();
        const std::size_t needed = needsSecond ? 2u : 1u;
        ASSERT_GE(hints.size(), needed);
        for (const auto& hint : hints) {
            EXPECT_FALSE(hint.HintTitle().empty());
            // An empty text would be found in every hint, so the search further down proves
            // something only because of this check.
            EXPECT_FALSE(hint.ChangeColorContent().empty());
            // Texts do not wrap by themselves: every line must fit the pop-up's card.
            std::size_t start = 0;
            // Walks line by line; a missing newline is clamped to the end of the text. "ab\ncd"
            // gives 0 to 2, then 3 to 5, then start 6 passes the size 5 and the loop ends. The
            // condition uses <= so that an empty last line is still visited.
            while (start <= hint.HintContent().size()) {
                const std::size_t end =
                    std::min(hint.HintContent().find('\n', start), hint.HintContent().size());
                EXPECT_LE(end - start, 32u) << hint.HintContent().substr(start, end - start);
                start = end + 1;
            }
            EXPECT_NE(hint.HintContent().find(hint.ChangeColorContent()), std::string::npos)
                << '"' << hint.ChangeColorContent() << "\" is not part of \"" << hint.HintContent()
                << '"';
        }
    }
}

TEST_F(ShippedLevelContentTest, EveryLevelNamesContentThatExists) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelContentSetting& setting = *levels_[i];
        EXPECT_TRUE(
            std::filesystem::exists(kGameFolder / "Scene" / (setting.SceneName() + ".scene")))
            << setting.SceneName();
        // A fatal check ends the whole test, so the levels after this one go unchecked until it is
        // mended.
        ASSERT_FALSE(setting.MainRoadIds().empty());
        for (const int id : setting.MainRoadIds()) {
            EXPECT_TRUE(std::filesystem::exists(kGameFolder / "Entity" / "Road" /
                                                (std::to_string(id) + ".prefab")))
                << "road " << id;
        }
        // Zero or a negative id would otherwise go on to be turned into a file name.
        ASSERT_GT(setting.EnemyCarContentConfig().ContainerId(), 0);
        ASSERT_FALSE(setting.SegmentContentConfigs().empty());
        // The target's container is checked for existence with the segment containers, but it has
        // no distance of its own here, so it is put in before the loop that checks distances.
        std::vector<int> ids = {setting.EnemyCarContentConfig().ContainerId()};
        for (const auto& config : setting.SegmentContentConfigs()) {
            ids.push_back(config.ContainerId());
            // Containers placed closer than this would overlap each other.
            EXPECT_GE(config.DistanceToLastRoadElement(), 60.0f) << "container " << ids.back();
        }
        for (const int id : ids) {
            EXPECT_TRUE(std::filesystem::exists(ContainerFile(id))) << "container " << id;
        }
    }
}

// A chase repeats its content for ever; a race runs through its list once and ends at the
// finish line. Barriers appear first on the level whose pop-up introduces them, and the race
// tutorial level has opponents to race.
TEST_F(ShippedLevelContentTest, LevelKindsMatchTheirContainers) {
    const std::map<int, Json> containers = Containers();
    // An id without a file counts as holding nothing instead of throwing. Whether the file exists
    // is a matter for the test above.
    const auto holds = [&](int id, const std::string& type) {
        const auto it = containers.find(id);
        return it != containers.end() && HasComponentOfType(it->second, type);
    };
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelContentSetting& setting = *levels_[i];
        const int target = setting.EnemyCarContentConfig().ContainerId();
        const bool chase = holds(target, "EnemyCarElement");
        const bool race = holds(target, "RacingNpcCarElement");
        // Exactly one of the two must be true. A target with neither kind of car fails here, as
        // does one with both, so below this line "not a chase" means "a race".
        ASSERT_NE(chase, race) << "container " << target;
        EXPECT_EQ(setting.InfinityLevel(), chase);
        // The rule runs one way: the race tutorial level must be a race, but other levels may be
        // races too.
        if (level == gameSetting_->RaceLevel()) {
            EXPECT_TRUE(race);
        }

        const auto& configs = setting.SegmentContentConfigs();
        const auto isFinish = [&](int id) {
            bool finish = false;
            // Collider and layer must sit on the same object to count as a finish line. Here an
            // unknown id throws, unlike in the lookup above.
            WalkTemplate(containers.at(id), [&](const PlacedNode& n) {
                const Json* box = FindComponent(*n.json, "BoxCollider");
                finish = finish ||
                         (box != nullptr && n.json->value("layer", 0) == GameLayer::FinishLine);
            });
            return finish;
        };
        for (std::size_t c = 0; c < configs.size(); ++c) {
            const bool last = c + 1 == configs.size();
            // One comparison covers both kinds. In a race of four containers only index 3 may hold
            // the finish line, and must; in a chase the right side is always false, so no
            // container may hold one.
            EXPECT_EQ(isFinish(configs[c].ContainerId()), race && last)
                << "container " << configs[c].ContainerId() << " at " << c;
        }

        // Levels before the introducing one must have no barriers and that level must have some.
        // Later levels are free to go either way.
        bool barriers = false;
        for (const auto& config : configs) {
            barriers = barriers || holds(config.ContainerId(), "StaticObstaclesElement");
        }
        if (level < gameSetting_->BarriadesNormalLevel()) {
            EXPECT_FALSE(barriers);
        } else if (level == gameSetting_->BarriadesNormalLevel()) {
            EXPECT_TRUE(barriers);
        }
    }
}

// However a row of barriers, cones and blocks is laid out, a car can always get through.
TEST_F(ShippedLevelContentTest, EveryRowOfStaticObstaclesLeavesALaneOpen) {
    // Counted so that the test cannot pass merely because no container matched.
    int rowsChecked = 0;
    for (const auto& [id, root] : Containers()) {
        if (!HasComponentOfType(root, "StaticObstaclesElement")) {
            continue;
        }
        SCOPED_TRACE("container " + std::to_string(id));
        struct Box {
            float minX, maxX, minZ, maxZ;
        };
        std::vector<Box> boxes;
        WalkTemplate(root, [&](const PlacedNode& n) {
            const Json* collider = FindComponent(*n.json, "BoxCollider");
            if (collider == nullptr || n.json->value("layer", 0) != GameLayer::StaticRoadObstacle) {
                return;
            }
            // This leaves the visitor for the one box, not the test: the walk goes on and the
            // failure stays recorded. Turned boxes have to be refused because the extents below
            // are taken straight along X and Z.
            ASSERT_FALSE(n.rotated) << n.path << ": the row check takes boxes as unrotated";
            // The collider's centre is local, so it is scaled before it is added. At x 3.8 with
            // centre 0.5, size 1 and scale 2, the middle is 4.8 and the half width 1, so the box
            // runs from 3.8 to 5.8.
            const float cx = n.position[0] + Component(*collider, "center", 0, 0) * n.scale[0];
            const float cz = n.position[2] + Component(*collider, "center", 2, 0) * n.scale[2];
            // A mirrored object has a negative scale; without the absolute value its minimum and
            // maximum would change places and the overlap tests would fail to see it.
            const float hx = std::abs(Component(*collider, "size", 0, 1) * n.scale[0]) / 2;
            const float hz = std::abs(Component(*collider, "size", 2, 1) * n.scale[2]) / 2;
            boxes.push_back({cx - hx, cx + hx, cz - hz, cz + hz});
        });
        // A container that claims static obstacles but has no box on their layer would otherwise
        // pass with nothing checked.
        ASSERT_FALSE(boxes.empty());
        // The sweep below compares each box with the row before it only, which works only in order
        // of the near edge.
        std::sort(boxes.begin(), boxes.end(),
                  [](const Box& a, const Box& b) { return a.minZ < b.minZ; });
        // Each pass takes one row and then jumps to the first box after it. Boxes at z 0 to 2, 5
        // to 6 and 12 to 13 make two rows: 5 is below 2 + 4.2, so it joins, while 12 is not below
        // 6 + 4.2 and starts the next.
        for (std::size_t first = 0; first < boxes.size();) {
            std::size_t end = first + 1;
            float rowEnd = boxes[first].maxZ;
            while (end < boxes.size() && boxes[end].minZ < rowEnd + kCarLength) {
                // The far edge must never move back: a long box may reach past a shorter one that
                // starts after it.
                rowEnd = std::max(rowEnd, boxes[end].maxZ);
                ++end;
            }
            bool open = false;
            for (const float centre : kLaneCentres) {
                const bool blocked =
                    std::any_of(boxes.begin() + first, boxes.begin() + end, [&](const Box& b) {
                        // Strict comparisons, so a box that merely touches the edge of the car's
                        // width does not block. A box from -1 to 1 closes the middle lane and
                        // leaves its neighbours, which need 2.8 to 4.8 and the mirror of that,
                        // open.
                        return b.maxX > centre - kCarWidth / 2 && b.minX < centre + kCarWidth / 2;
                    });
                open = open || !blocked;
            }
            EXPECT_TRUE(open) << "the row from z " << boxes[first].minZ << " closes every lane";
            ++rowsChecked;
            first = end;
        }
    }
    EXPECT_GE(rowsChecked, 3);
}

// Cars stand upright on lane centres, every collider link names the car it sits in, and the
// crash animations the settings play exist on the cars that play them.
TEST_F(ShippedLevelContentTest, ContainerCarsAreOnLanesAndWiredToThemselves) {
    const auto& enemyStates =
        Load<EnemyCarSetting>("Assets/Game/Setting/CarSettings/EnemyCarSetting.asset")
            .CrashParameter()
            .AnimationStateNames();
    const auto& npcStates =
        Load<NpcCarSetting>("Assets/Game/Setting/CarSettings/NpcCarSetting.asset")
            .CrashAnimationStateNames();
    // Racing opponents share the traffic cars' layer. They get no crash animation check below, as
    // neither list of state names is applied to them.
    const std::map<std::string, int> carLayers = {{"EnemyCarEntity", GameLayer::EnemyCar},
                                                  {"NpcCarEntity", GameLayer::NpcCar},
                                                  {"RacingNpcCarEntity", GameLayer::NpcCar}};
    int carsChecked = 0;
    for (const auto& container : Containers()) {
        const int id = container.first;
        WalkTemplate(container.second, [&](const PlacedNode& car) {
            for (const auto& carLayer : carLayers) {
                const std::string& type = carLayer.first;
                const int layer = carLayer.second;
                if (FindComponent(*car.json, type) == nullptr) {
                    continue;
                }
                SCOPED_TRACE("container " + std::to_string(id) + " car " + car.path);
                ++carsChecked;
                EXPECT_EQ(car.json->value("layer", 0), layer);
                // Covers the objects above the car as well, so a turned parent fails the car too.
                EXPECT_FALSE(car.rotated);
                EXPECT_EQ(car.position[1], 0.0f);
                // The tolerance takes up the rounding gathered when positions are added and scaled
                // down the tree.
                EXPECT_TRUE(
                    std::any_of(kLaneCentres.begin(), kLaneCentres.end(),
                                [&](float x) { return std::abs(car.position[0] - x) < 1e-3f; }))
                    << "x " << car.position[0];
                int links = 0;
                // This walk starts anew at the car, so a part's path is relative to the car and
                // serves for messages only. The link is compared with the car's path from the
                // container root: a car at "Cars/Left" needs "@Cars/Left". A link copied from
                // another car fails here.
                WalkTemplate(*car.json, [&](const PlacedNode& part) {
                    if (const Json* link = FindComponent(*part.json, "CarColliderLink")) {
                        ++links;
                        EXPECT_EQ(link->value("ownerCar", std::string()), "@" + car.path);
                        EXPECT_EQ(part.json->value("layer", 0), layer) << part.path;
                    }
                });
                // The loop over links proves nothing for a car that has none.
                EXPECT_GE(links, 1);
                const auto* wanted = type == "EnemyCarEntity" ? &enemyStates
                                     : type == "NpcCarEntity" ? &npcStates
                                                              : nullptr;
                if (wanted != nullptr) {
                    const Json* animator = FindComponent(*car.json, "Animator");
                    ASSERT_NE(animator, nullptr);
                    const std::set<std::string> states = StateNames(*animator);
                    // Each state the settings may play must be on the car; extra states on the car
                    // are allowed.
                    for (const std::string& state : *wanted) {
                        EXPECT_EQ(states.count(state), 1u) << state;
                    }
                }
            }
        });
    }
    EXPECT_GE(carsChecked, 6);
}

// The streaming joins segments exit to entrance, and lanes are laid out around X = 0.
TEST_F(ShippedLevelContentTest, RoadSegmentsJoinOnTheCentreLineWithinTheirDrawBudget) {
    int segments = 0;
    // Every entry in the folder is read as a road segment, whatever its extension.
    for (const auto& entry : std::filesystem::directory_iterator(kGameFolder / "Entity" / "Road")) {
        SCOPED_TRACE(entry.path().filename().string());
        const Json root = ReadJson(entry.path());
        ++segments;
        EXPECT_EQ(root.value("layer", 0), GameLayer::Road);
        std::map<std::string, std::array<float, 3>> markers;
        int renderers = 0;
        WalkTemplate(root, [&](const PlacedNode& n) {
            // Positions are kept by path because the road names its markers by path. They are
            // copied, since the visited node is gone after the call.
            markers[n.path] = n.position;
            renderers += FindComponent(*n.json, "MeshRenderer") != nullptr ? 1 : 0;
        });
        // Looked for on the root only; a road component further down does not count.
        const Json* road = FindComponent(root, "RoadEntity");
        ASSERT_NE(road, nullptr);
        // The first character, the "@" of the reference, is cut off to get the path. A reference
        // to an object that is not in the template throws at the lookup.
        const auto entrance = markers.at(road->at("entrance").get<std::string>().substr(1));
        const auto exit = markers.at(road->at("exit").get<std::string>().substr(1));
        EXPECT_EQ(entrance[0], 0.0f);
        EXPECT_EQ(exit[0], 0.0f);
        // The exit must lie further along Z than the entrance. With the next check this means
        // mirrored values, such as -30 and 30.
        EXPECT_GT(exit[2] - entrance[2], 0.0f);
        // The root sits midway, so the first segment placed at the origin is centred on it.
        EXPECT_EQ(entrance[2] + exit[2], 0.0f);
        EXPECT_LE(renderers, 40);
    }
    EXPECT_GE(segments, 3);
}

}  // namespace
}  // namespace game
