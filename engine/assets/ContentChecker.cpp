/*
 * Checks a game folder's content by reading its files strictly, building templates and scenes
 * once, and running the added rules over what passed. Run turns the command line into a folder and
 * calls Check, which points the shared AssetDatabase at that tree, lists and sorts the files,
 * sends them through CheckFile one by one, and hands those without problems to RunRules. The
 * stages append to one problem list, and whether it grew tells if a file passed. File kinds and
 * rules must be set before Check, which only reads them. The database root stays on the checked
 * tree afterwards.
 */
#include "engine/assets/ContentChecker.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/BytesAsset.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Looks at the last path component only, so the contents of a hidden folder are kept out by Check
// not descending into it, not by this test.
bool IsHidden(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

// An inactive object to build content under, so no behaviour wakes; gone with everything
// below it when this goes out of scope.
class InactiveHolder {
public:
    InactiveHolder() : object_(GameObject::Create("ContentCheck")) { object_->SetActive(false); }
    ~InactiveHolder() {
        GameObject::Destroy(object_);
        // Flushed at once, so what was built for one file is gone before the next one is built.
        World::Instance().FlushDestroyed();
    }
    // A copy would hold the same object and destroy it a second time.
    InactiveHolder(const InactiveHolder&) = delete;
    InactiveHolder& operator=(const InactiveHolder&) = delete;

    GameObject& Object() const { return *object_; }

private:
    GameObject* object_;
};

// Builds a template or scene under an inactive holder, then throws it all away again.
void TryInstantiate(const Asset& asset, std::vector<std::string>& problems) {
    // Made outside the try, so when a build throws halfway, the objects already below the holder
    // still go with it once the problem is noted.
    const InactiveHolder holder;
    try {
        // Assets that are neither a template nor a scene match no cast and are not built.
        if (const auto* prefab = dynamic_cast<const Template*>(&asset)) {
            prefab->Instantiate(&holder.Object().GetTransform());
        } else if (const auto* scene = dynamic_cast<const SceneAsset*>(&asset)) {
            scene->Instantiate(*holder.Object().GetScene(), &holder.Object().GetTransform());
        }
    } catch (const AssetError& e) {
        // An AssetError raised by ReadContext or ParseJson already starts with the file, so its
        // text goes in unchanged; other exceptions get the path put in front.
        problems.push_back(e.what());
    } catch (const std::exception& e) {
        problems.push_back(asset.Path() + ": building it failed: " + e.what());
    }
}

}  // namespace

ContentChecker::ContentChecker() {
    // Keys need the leading dot and exact case, because CheckFile looks up what path::extension
    // returns: Icon.png gives .png and is found, Icon.PNG gives .PNG and is reported as unknown.
    SetFileKind(".asset", RecordAsset::StaticType());
    SetFileKind(".prefab", Template::StaticType());
    SetFileKind(".scene", SceneAsset::StaticType());
    SetFileKind(".png", SpriteAsset::StaticType());
    SetFileKind(".wav", AudioClipAsset::StaticType());
    SetFileKind(".mat", MaterialAsset::StaticType());
    SetFileKind(".bytes", BytesAsset::StaticType());
    SetFileKind(".csv", BytesAsset::StaticType());
    SetFileKind(".txt", BytesAsset::StaticType());
}

void ContentChecker::SetFileKind(std::string extension, const AssetType& type) {
    // Only the address is stored, so type must outlive the checker. Setting an extension again
    // replaces its earlier type.
    kinds_[std::move(extension)] = &type;
}

void ContentChecker::AddRule(std::string name, Rule rule) {
    rules_.push_back({std::move(name), std::move(rule)});
}

void ContentChecker::BuildInactive(const Template& prefab,
                                   const std::function<void(GameObject& root)>& visit) {
    const InactiveHolder holder;
    GameObject* root = prefab.Instantiate(&holder.Object().GetTransform());
    // The root is destroyed on return, so visit must not keep pointers into the tree.
    visit(*root);
}

void ContentChecker::CheckFile(const std::string& assetPath,
                               std::vector<std::string>& problems) const {
    // A bad name ends the check of this file before anything is read, so it yields a single
    // problem.
    if (std::string problem = AssetDatabase::PathProblem(assetPath); !problem.empty()) {
        problems.push_back(assetPath + ": file name is not a valid asset path: " + problem);
        return;
    }
    const std::string extension = std::filesystem::path(assetPath).extension().string();
    const auto kind = kinds_.find(extension);
    if (kind == kinds_.end()) {
        problems.push_back(assetPath + ": unknown kind of file \"" + extension + "\"");
        return;
    }
    std::unique_ptr<Asset> asset =
        AssetDatabase::Instance().ReadAsset(assetPath, *kind->second, ReadMode::Strict, &problems);
    if (asset != nullptr) {
        TryInstantiate(*asset, problems);
    }
}

ContentCheckReport ContentChecker::Check(const std::filesystem::path& gameFolder) const {
    ContentCheckReport report;
    AssetDatabase::Instance().SetRoot(gameFolder.parent_path());
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads report a listing failure without throwing. It ends the walk, and
    // the files found until then are still checked.
    for (auto it = std::filesystem::recursive_directory_iterator(gameFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (IsHidden(it->path())) {
            if (it->is_directory(error)) {
                // Skipping the entry alone would still walk the folder's contents.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        report.problems.push_back(gameFolder.string() + ": cannot list: " + error.message());
    }
    // Directory order differs between machines; reports should not.
    std::sort(files.begin(), files.end());
    ContentRuleInput content{gameFolder, {}};
    for (const std::filesystem::path& file : files) {
        // The prefix is fixed and only the rest comes from disk: with gameFolder /w/assets/Game,
        // the file /w/assets/Game/ui/a.png becomes Assets/Game/ui/a.png. generic_string keeps the
        // slashes forward on every platform.
        const std::string assetPath =
            "Assets/Game/" + file.lexically_relative(gameFolder).generic_string();
        const std::size_t problemsBefore = report.problems.size();
        CheckFile(assetPath, report.problems);
        // With 3 problems before and 3 after, the file goes on to the rules; with 3 before and 5
        // after, it is kept from them. Both count in fileCount.
        if (report.problems.size() == problemsBefore) {
            content.files.push_back(assetPath);
        }
        ++report.fileCount;
    }
    RunRules(content, report.problems);
    return report;
}

void ContentChecker::RunRules(const ContentRuleInput& content,
                              std::vector<std::string>& problems) const {
    for (const NamedRule& rule : rules_) {
        // The try sits inside the loop so that one failing rule doesn't end the others. Lines it
        // appended before throwing stay in the list.
        try {
            rule.rule(content, problems);
        } catch (const std::exception& e) {
            problems.push_back("Assets/Game: rule " + rule.name + " stopped: " + e.what());
        }
    }
}

int ContentChecker::Run(int argc, const char* const* argv, std::ostream& out,
                        std::ostream& err) const {
    const std::string usage =
        "usage: lanechase-content-check [assets/Game folder]\n"
        "Reads every asset under the folder strictly and prints one line per problem\n"
        "(\"file: json path: problem\"). Exit code 0 when clean, 1 on problems.\n";
    std::filesystem::path folder;
    if (argc > 2) {
        err << usage;
        return 2;
    }
    if (argc == 2) {
        const std::string arg = argv[1];
        if (arg == "--help" || arg == "-h") {
            out << usage;
            return 0;
        }
        folder = arg;
    } else {
        try {
            folder = AssetDatabase::Instance().Root() / "Game";
        } catch (const AssetError& e) {
            err << "lanechase-content-check: " << e.what() << "\n";
            return 2;
        }
    }
    std::error_code error;
    folder = std::filesystem::absolute(folder, error).lexically_normal();
    // A trailing slash survives lexically_normal and leaves an empty file name: assets/Game/
    // becomes assets/Game here, so the name test below sees Game.
    if (folder.filename().empty()) {
        folder = folder.parent_path();
    }
    // If absolute failed, folder is empty and is turned away here as well.
    if (!std::filesystem::is_directory(folder, error)) {
        err << "lanechase-content-check: " << folder.string() << " is not a folder\n";
        return 2;
    }
    // Check writes Assets/Game/ in front of each relative path, so the folder on disk has to carry
    // that name for the paths to match.
    if (folder.filename() != "Game") {
        err << "lanechase-content-check: " << folder.string() << " is not an assets/Game folder\n";
        return 2;
    }
    const ContentCheckReport report = Check(folder);
    for (const std::string& problem : report.problems) {
        out << problem << "\n";
    }
    const std::string files =
        std::to_string(report.fileCount) + (report.fileCount == 1 ? " file" : " files");
    if (report.problems.empty()) {
        out << "content check: " << files << ", no problems\n";
        return 0;
    }
    out << "content check: " << report.problems.size()
        << (report.problems.size() == 1 ? " problem in " : " problems in ") << files << "\n";
    return 1;
}

}  // namespace engine
