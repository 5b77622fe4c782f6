#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class AssetType;

struct ContentCheckReport {
    int fileCount = 0;
    // "Assets/Game/<file>: <json path>: <problem>", in file order.
    std::vector<std::string> problems;
};

// Reads every file under assets/Game the way the game would, but strictly: unknown keys,
// unknown component and record types, references to objects that are not there and
// referenced asset files that do not exist are all problems. Templates and scenes are also
// built once, under an inactive holder so no behaviour wakes, to bind their references.
//
// Record and component types must be registered before a check; the engine's own file kinds
// (.asset, .prefab, .scene, .png, .wav, .mat, .bytes, .csv, .txt) are known from the start.
class ContentChecker {
public:
    ContentChecker();

    // Files ending in extension (".form") are read as type.
    void SetFileKind(std::string extension, const AssetType& type);

    // gameFolder is the assets/Game folder of a tree; its parent becomes the asset root so
    // that "Assets/Game/..." references resolve inside the tree being checked. Hidden files
    // and folders (".git", ".gitkeep") are skipped.
    ContentCheckReport Check(const std::filesystem::path& gameFolder) const;

    // The command line: `lanechase-content-check [assets/Game folder]`. Prints one line per
    // problem and a summary line; returns 0 when clean, 1 on problems, 2 on a usage error.
    int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) const;

private:
    void CheckFile(const std::string& assetPath, std::vector<std::string>& problems) const;

    std::map<std::string, const AssetType*> kinds_;
};

}  // namespace engine
