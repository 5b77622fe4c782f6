/*
 * Finds ids and names in content that lead nowhere, and adds one line of text per finding to the
 * problem list. Each rule walks the settings records or the container templates by itself, turns
 * an id or name into an asset path or a lookup key, and checks that the target exists and is of
 * the right kind. Files that do not read cleanly are passed over, since the file pass reports
 * them. The path checks go through Tree, which maps asset paths onto the checked Game folder and
 * remembers the templates it has built.
 */
#include "game/boot/ContentReferenceRules.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/boot/ContentRecordWalk.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelContentSetting.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundResourceSet.h"
#include "game/utility/AssetPathUtility.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/GameVariantSystem.h"
#include "game/variant/VariantAssetData.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Asset paths carry this prefix while the checked folder on disk does not, so Tree cuts it off:
// "Assets/Game/Scene/a" is looked up as "Scene/a" under the Game folder.
constexpr std::string_view kGamePrefix = "Assets/Game/";
constexpr std::string_view kLevelSettingsFolder = "Setting/LevelSettings";
constexpr std::string_view kRoadFolder = "Entity/Road";
constexpr std::string_view kRoadContentFolder = "Entity/RoadContent";
constexpr std::string_view kSceneFolder = "Scene";
constexpr std::string_view kVariantsFolder = "Variants";

// A JSON string as a message quotes it.
std::string Quoted(const std::string& text) {
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw and end the rule in the middle of a message.
    return engine::Json(text).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// The checked tree: whether it holds a kind of content at all, and whether a referenced asset
// is in it.
class Tree {
public:
    explicit Tree(const engine::ContentRuleInput& content) : content_(content) {}

    // relativeFolder is relative to the Game folder: "Scene", "Entity/RoadContent".
    bool Holds(std::string_view relativeFolder) const {
        std::error_code error;
        // With an error code the call does not throw on a file system error, so an unreadable or
        // absent folder just counts as not held.
        return fs::is_directory(content_.gameFolder / relativeFolder, error);
    }

    // Empty when assetPath ("Assets/Game/...") is a file of the tree, else what is wrong. A
    // path that is no asset path (".." in a name) is never looked up.
    std::string Missing(const std::string& assetPath) const {
        // This comes before the disk lookup so that a name with ".." cannot lead out of the tree.
        // Callers pass paths that begin with kGamePrefix, because the substr below drops that many
        // characters and would throw on a shorter path.
        if (std::string problem = engine::AssetDatabase::PathProblem(assetPath); !problem.empty()) {
            return "no asset path: " + problem;
        }
        std::error_code error;
        // Only a regular file will do, so a folder with the asset's name still counts as missing.
        if (!fs::is_regular_file(content_.gameFolder / assetPath.substr(kGamePrefix.size()),
                                 error)) {
            return "no " + assetPath;
        }
        return {};
    }

    // Whether the template at assetPath builds with a T on its root that passes accept; true
    // for a template the file pass found broken, which is reported there.
    template <typename T, typename Accept>
    bool RootHas(const std::string& assetPath, Accept accept) {
        // The cache key is the path alone, without T or accept, so one Tree must ask the same
        // question each time about a given path. The level rule keeps to this because road
        // segments and containers live in different folders.
        const auto cached = kinds_.find(assetPath);
        if (cached != kinds_.end()) {
            return cached->second;
        }
        // Stays true when the read yields no template or the build throws before the check below
        // runs, which keeps one broken file from being reported twice.
        bool ok = true;
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            assetPath, engine::Template::StaticType(), engine::ReadMode::Strict, &ignored);
        if (const auto* prefab = dynamic_cast<const engine::Template*>(asset.get())) {
            try {
                engine::ContentChecker::BuildInactive(*prefab, [&](engine::GameObject& root) {
                    const T* component = root.GetComponent<T>();
                    ok = component != nullptr && accept(*component);
                });
            } catch (const std::exception&) {
                // Building it is the file pass's to report.
            }
        }
        // Levels may share segments and containers, so the answer is kept, good or bad, and the
        // template is not built again for the next level.
        kinds_.emplace(assetPath, ok);
        return ok;
    }

private:
    // Held by reference, so the input must outlive the Tree; the rules create theirs on the stack
    // for the length of one call.
    const engine::ContentRuleInput& content_;
    std::map<std::string, bool> kinds_;
};

// A level's scene, road segments and content containers, as the level load builds their paths.
void CheckLevelReferences(const engine::ContentRuleInput& content,
                          std::vector<std::string>& problems) {
    // One Tree serves the whole walk, so its cache of built templates carries over from level to
    // level.
    Tree tree(content);
    const bool scenes = tree.Holds(kSceneFolder);
    const bool roads = tree.Holds(kRoadFolder);
    const bool containers = tree.Holds(kRoadContentFolder);
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const auto* level = DataOf<LevelContentSetting>(record);
        if (level == nullptr) {
            return;
        }
        const std::string at = file + ": /data/";
        if (scenes) {
            const std::string scene =
                std::string(kGamePrefix) + AssetPathUtility::SceneRelativePath(level->SceneName());
            if (std::string missing = tree.Missing(scene); !missing.empty()) {
                problems.push_back(at + "sceneName: " + Quoted(level->SceneName()) +
                                   " names no scene (" + missing + ")");
            }
        }
        if (roads) {
            // An empty list needs its own message, because the loop below would run zero times and
            // report nothing.
            if (level->MainRoadIds().empty()) {
                problems.push_back(at + "mainRoadIds: lists no road segment");
            }
            for (std::size_t i = 0; i < level->MainRoadIds().size(); ++i) {
                const std::int32_t id = level->MainRoadIds()[i];
                const std::string road =
                    std::string(kGamePrefix) +
                    AssetPathUtility::EntityRelativePath("Road/" + std::to_string(id));
                // The index locates the entry and the id follows as its value: id 7 at index 2
                // starts the message with "/data/mainRoadIds/2: 7 names".
                const std::string where =
                    at + "mainRoadIds/" + std::to_string(i) + ": " + std::to_string(id) + " names ";
                if (std::string missing = tree.Missing(road); !missing.empty()) {
                    problems.push_back(where + "no road segment (" + missing + ")");
                } else if (!tree.RootHas<RoadEntity>(road, [](const RoadEntity& segment) {
                               // The component alone is not enough, since a segment lacking either
                               // marker is dropped by the road system and would never show.
                               return segment.Entrance() != nullptr && segment.Exit() != nullptr;
                           })) {
                    problems.push_back(where + road +
                                       ", which is no road segment with an entrance and an exit");
                }
            }
        }
        // Leaves the visit of this record only; the walk goes on with the next one.
        if (!containers) {
            return;
        }
        // Shared by the target container and the segment entries. The pointer is the part of the
        // JSON path after "/data/", used for the message only.
        const auto checkContainer = [&](const std::string& pointer, std::int32_t id) {
            const std::string container =
                std::string(kGamePrefix) +
                AssetPathUtility::EntityRelativePath("RoadContent/" + std::to_string(id));
            const std::string where = at + pointer + ": " + std::to_string(id) + " names ";
            if (std::string missing = tree.Missing(container); !missing.empty()) {
                // The accept test passes any instance, so having the container component on the
                // root is all that is asked.
                problems.push_back(where + "no content container (" + missing + ")");
            } else if (!tree.RootHas<RoadContentContainerEntity>(
                           container, [](const RoadContentContainerEntity&) { return true; })) {
                problems.push_back(where + container + ", which is no road content container");
            }
        };
        // A target container of 0 or less means the level has no target cars.
        if (level->EnemyCarContentConfig().ContainerId() > 0) {
            checkContainer("enemyCarContentConfig/containerId",
                           level->EnemyCarContentConfig().ContainerId());
        }
        // Every segment entry is loaded, whatever its id.
        for (std::size_t i = 0; i < level->SegmentContentConfigs().size(); ++i) {
            checkContainer("segmentContentConfigs/" + std::to_string(i) + "/containerId",
                           level->SegmentContentConfigs()[i].ContainerId());
        }
    });
}

// "4", "4 to 20", "2, 5 to 7".
std::string Ranges(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
    std::string text;
    for (const auto& [first, last] : ranges) {
        if (!text.empty()) {
            text += ", ";
        }
        // A pair with equal ends prints as a single number, so {2, 2} and {5, 7} give "2, 5 to 7".
        text += std::to_string(first);
        if (last > first) {
            text += " to " + std::to_string(last);
        }
    }
    return text;
}

// Levels 1 to maxLevelCount are played in one pass, each from its own level setting.
void CheckLevelCount(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    const Tree tree(content);
    if (!tree.Holds(kLevelSettingsFolder)) {
        return;
    }
    // The set keeps the numbers in ascending order, which the search for gaps below relies on.
    std::set<std::int64_t> levels;
    std::error_code error;
    // If the folder cannot be opened the iterator starts at its end, so no level is found and the
    // whole pass is reported as missing.
    for (const auto& entry :
         fs::directory_iterator(content.gameFolder / kLevelSettingsFolder, error)) {
        const std::string name = entry.path().filename().string();
        std::int64_t number = 0;
        const auto parsed = std::from_chars(name.data(), name.data() + name.size(), number);
        // The rest of the name after the digits must be exactly ".asset": "12.asset" counts as
        // level 12, while "12b.asset" and "boss.asset" are ignored. Building a view from the bare
        // pointer works because the std::string ends in a null character.
        if (parsed.ec == std::errc{} && std::string_view(parsed.ptr) == ".asset" &&
            entry.is_regular_file(error)) {
            levels.insert(number);
        }
    }
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const auto* setting = DataOf<GameSetting>(record);
        if (setting == nullptr) {
            return;
        }
        const std::int64_t count = setting->MAXLevelCount();
        std::vector<std::pair<std::int64_t, std::int64_t>> missing;
        // The lowest level not yet accounted for. With a count of 10 and levels 1, 2, 5 and 6 it
        // reaches 3, then level 5 adds the gap 3 to 4 and level 6 moves it to 7. The check after
        // the loop adds 7 to 10.
        std::int64_t next = 1;
        for (const std::int64_t level : levels) {
            if (level > count) {
                break;
            }
            if (level > next) {
                missing.emplace_back(next, level - 1);
            }
            // The maximum keeps a level numbered 0 or below from pulling the search back under 1.
            next = std::max(next, level + 1);
        }
        // Covers the levels after the last one found. A count of 0 or less adds nothing, because
        // the search starts at 1.
        if (next <= count) {
            missing.emplace_back(next, count);
        }
        if (!missing.empty()) {
            // Chooses singular or plural wording: a single gap of one level reads "level 4 has",
            // anything more "levels 4 to 6 have".
            const bool one = missing.size() == 1 && missing[0].first == missing[0].second;
            problems.push_back(file + ": /data/maxLevelCount: " + std::to_string(count) +
                               " levels make a pass, but " + (one ? "level " : "levels ") +
                               Ranges(missing) + (one ? " has" : " have") +
                               " no level setting (Assets/Game/" +
                               std::string(kLevelSettingsFolder) + "/<level>.asset)");
        }
    });
}

// Each variant's folder holds its asset list, and the list names files of that folder.
void CheckVariants(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    const Tree tree(content);
    const std::string variants = std::string(kGamePrefix) + std::string(kVariantsFolder) + "/";
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        if (const auto* setting = DataOf<GameVariantSetting>(record)) {
            for (std::size_t i = 0; i < setting->VariantConfigs().size(); ++i) {
                const VariantConfig& config = setting->VariantConfigs()[i];
                // The variant's folder is judged by its asset list, so a folder that exists
                // without the list is reported as well.
                const std::string list = variants + config.Folder() + "/" +
                                         std::string(GameVariantSystem::kVariantAssetDataFileName);
                if (std::string missing = tree.Missing(list); !missing.empty()) {
                    problems.push_back(file + ": /data/variantConfigs/" + std::to_string(i) +
                                       "/folder: " + Quoted(config.Folder()) +
                                       " names no variant folder (" + missing + ")");
                }
            }
        } else if (const auto* data = DataOf<VariantAssetData>(record)) {
            // The asset list of "Assets/Game/Variants/<folder>/..." names files of <folder>.
            if (!file.starts_with(variants)) {
                return;
            }
            // Searching from behind the prefix finds the slash that ends the variant's folder
            // name: "Assets/Game/Variants/a/b.asset" gives "Assets/Game/Variants/a/". A file
            // directly in the Variants folder has no such slash and belongs to no variant.
            const std::size_t slash = file.find('/', variants.size());
            if (slash == std::string::npos) {
                return;
            }
            const std::string folder = file.substr(0, slash + 1);
            for (std::size_t i = 0; i < data->VariantAssetPaths().size(); ++i) {
                const std::string& path = data->VariantAssetPaths()[i];
                // The listed paths are relative to the variant's folder, so the folder, slash
                // included, is put in front before the lookup.
                if (std::string missing = tree.Missing(folder + path); !missing.empty()) {
                    problems.push_back(file + ": /data/variantAssetPaths/" + std::to_string(i) +
                                       ": " + Quoted(path) + " names no file of the variant (" +
                                       missing + ")");
                }
            }
        }
    });
}

// A sound set lists every entry (a null one would end the game's registration there), each id
// once, and every id the game plays. A missing clip file is the file pass's to report.
void CheckSoundSets(const engine::ContentRuleInput& content, std::vector<std::string>& problems) {
    ForEachRecord(content, [&](const std::string& file, const engine::RecordAsset& record) {
        const auto* set = DataOf<SoundResourceSet>(record);
        if (set == nullptr) {
            return;
        }
        // Maps each sound id to the index of the first entry that uses it.
        std::map<int, std::size_t> seen;
        const auto& entries = set->SoundProperties();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string where = file + ": /data/soundProperties/" + std::to_string(i);
            if (!entries[i]) {
                problems.push_back(where +
                                   ": a missing entry; the sounds after it go unregistered");
                // A null entry has no id to read, so it must be left before the dereference below.
                continue;
            }
            const int id = entries[i]->Index();
            // A failed emplace leaves the first owner in place. With id 5 at entries 1, 4 and 6,
            // both 4 and 6 are reported as already used by entry 1.
            if (const auto [it, added] = seen.emplace(id, i); !added) {
                problems.push_back(where + "/index: sound id " + std::to_string(id) +
                                   " is already used by entry " + std::to_string(it->second));
            }
        }
        // Runs once all entries are collected, so their order in the set does not matter, and each
        // id without an entry gets its own line.
        for (const SoundId id : kAllSoundIds) {
            if (!seen.contains(static_cast<int>(id))) {
                problems.push_back(file + ": /data/soundProperties: no entry for sound id " +
                                   std::to_string(static_cast<int>(id)) + " (" +
                                   std::string(SoundIdName(id)) + ")");
            }
        }
    });
}

// The JSON pointer of an object of a built template: "/children/0/children/2", "" the root.
std::string PointerOf(const engine::GameObject& object, const engine::GameObject& root) {
    std::string pointer;
    // Climbs from the object towards the root and puts each step in front of the text so far:
    // "/children/2" first, then "/children/0/children/2". The root adds no step of its own.
    for (const engine::Transform* at = &object.GetTransform();
         at != nullptr && &at->GetGameObject() != &root; at = at->Parent()) {
        pointer = "/children/" + std::to_string(at->GetSiblingIndex()) + pointer;
    }
    // For the root itself no step was added, and a lone slash is returned so that the message
    // still shows a place.
    return pointer.empty() ? std::string("/") : pointer;
}

// The crash animations a car's setting names are states of the car's animator ("Empty" always
// is one); the setting itself must be there and of the car's kind.
template <typename Car, typename States>
void CheckCars(const std::string& file, engine::GameObject& root, const std::string& field,
               States states, std::vector<std::string>& problems) {
    std::vector<Car*> cars;
    // The flag takes in inactive objects; the template is built inactive, so its cars could be
    // passed over without it.
    root.GetComponentsInChildren<Car>(cars, true);
    for (const Car* car : cars) {
        const std::string at = file + ": " + PointerOf(car->GetGameObject(), root) + ": ";
        std::vector<std::string> names;
        try {
            // Reading the setting happens inside this call, so an accessor that throws becomes a
            // problem of this one car and the remaining cars are still checked.
            names = states(*car);
        } catch (const std::exception& e) {
            problems.push_back(at + e.what());
            continue;
        }
        const engine::Animator* animator = car->Animator();
        // Without an animator there are no states to compare the names with, so the car is left
        // alone.
        if (animator == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            // The empty state is tested first and so passes even without a controller. Any other
            // name needs a controller that has a clip of that name, so a missing controller gets
            // each such name reported.
            if (name == engine::Animator::kEmptyState ||
                (animator->Controller() != nullptr &&
                 animator->Controller()->FindClip(name) != nullptr)) {
                continue;
            }
            problems.push_back(at + "its setting's " + field + "/" + std::to_string(i) + " " +
                               Quoted(name) + " is no state of its animator");
        }
    }
}

void CheckContainerCars(const engine::ContentRuleInput& content,
                        std::vector<std::string>& problems) {
    // Walks the container files themselves instead of the levels' ids, so a container that no
    // level uses has its cars checked too.
    const std::string folder = std::string(kGamePrefix) + std::string(kRoadContentFolder) + "/";
    for (const std::string& file : content.files) {
        if (!file.starts_with(folder) || !file.ends_with(".prefab")) {
            continue;
        }
        std::vector<std::string> ignored;
        const std::unique_ptr<engine::Asset> asset = engine::AssetDatabase::Instance().ReadAsset(
            file, engine::Template::StaticType(), engine::ReadMode::Strict, &ignored);
        const auto* prefab = dynamic_cast<const engine::Template*>(asset.get());
        // Also true when nothing was read, because a dynamic_cast of a null pointer gives null.
        if (prefab == nullptr) {
            continue;
        }
        engine::ContentChecker::BuildInactive(*prefab, [&](engine::GameObject& root) {
            // The field text only goes into messages, so it has to match the JSON path of the
            // names the lambda returns. Enemy cars keep them under crashParameter, traffic cars
            // directly in their setting.
            CheckCars<EnemyCarEntity>(
                file, root, "crashParameter/animationStateNames",
                [](const EnemyCarEntity& car) {
                    return car.EnemyCarSetting().CrashParameter().AnimationStateNames();
                },
                problems);
            CheckCars<NpcCarEntity>(
                file, root, "crashAnimationStateNames",
                [](const NpcCarEntity& car) {
                    return car.NpcCarSetting().CrashAnimationStateNames();
                },
                problems);
        });
    }
}

}  // namespace

// No rule uses what another has found, as each does its own walk and only appends to the problem
// list. A new rule needs the same two parameters, the content and that list.
void AddContentReferenceRules(engine::ContentChecker& checker) {
    checker.AddRule("level references", &CheckLevelReferences);
    checker.AddRule("level count", &CheckLevelCount);
    checker.AddRule("variant references", &CheckVariants);
    checker.AddRule("container cars", &CheckContainerCars);
    checker.AddRule("sound sets", &CheckSoundSets);
}

}  // namespace game
