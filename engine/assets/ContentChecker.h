#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class AssetType;
class GameObject;
class Template;

struct ContentCheckReport {
    int fileCount = 0;
    // "Assets/Game/<file>: <json path>: <problem>": the file pass in file order, then what the
    // rules found, rule by rule in the order they were added.
    std::vector<std::string> problems;
};

// What a whole-content rule looks at once the file pass is over.
struct ContentRuleInput {
    // The assets/Game folder being checked; the asset root is already its parent.
    std::filesystem::path gameFolder;
    // "Assets/Game/<file>" of every file the file pass read without a problem, in file order.
    // A rule reads only these, so a broken file is reported once, by the file pass.
    std::vector<std::string> files;
};

// Reads every file under assets/Game the way the game would, but strictly: unknown keys,
// unknown component and record types, references to objects that are not there and
// referenced asset files that do not exist are all problems. Templates and scenes are also
// built once, under an inactive holder so no behaviour wakes, to bind their references.
//
// Record and component types must be registered before a check; the engine's own file kinds
// (.asset, .prefab, .scene, .png, .wav, .mat, .bytes, .csv, .txt) are known from the start.
//
// Rules that span a record's meaning or several files (a distance in one setting that must
// cover a length in a template) are added with AddRule and run after every file was read.
class ContentChecker {
public:
    // Appends "Assets/Game/<file>: <json path>: <problem>" lines for what it finds. A rule reads
    // assets through the AssetDatabase (AssetDatabase::ReadAsset leaves nothing cached) and may
    // build templates with BuildInactive.
    using Rule =
        std::function<void(const ContentRuleInput& content, std::vector<std::string>& problems)>;

    ContentChecker();

    // Files ending in extension (".form") are read as type.
    void SetFileKind(std::string extension, const AssetType& type);

    // Rules run in the order they were added, each once per check. A rule that throws is
    // reported as "Assets/Game: rule <name> stopped: <what>", and the next one still runs.
    void AddRule(std::string name, Rule rule);

    // Builds prefab under an inactive holder, so no behaviour wakes, hands its root to visit
    // and destroys everything again, also when building or visit throws (which propagates).
    static void BuildInactive(const Template& prefab,
                              const std::function<void(GameObject& root)>& visit);

    // gameFolder is the assets/Game folder of a tree; its parent becomes the asset root so
    // that "Assets/Game/..." references resolve inside the tree being checked. Hidden files
    // and folders (".git", ".gitkeep") are skipped.
    ContentCheckReport Check(const std::filesystem::path& gameFolder) const;

    // The command line: `lanechase-content-check [assets/Game folder]`. Prints one line per
    // problem and a summary line; returns 0 when clean, 1 on problems, 2 on a usage error.
    int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) const;

private:
    void CheckFile(const std::string& assetPath, std::vector<std::string>& problems) const;
    void RunRules(const ContentRuleInput& content, std::vector<std::string>& problems) const;

    struct NamedRule {
        std::string name;
        Rule rule;
    };

    std::map<std::string, const AssetType*> kinds_;
    std::vector<NamedRule> rules_;
};

}  // namespace engine
