/*
 * Decides by file ending which paths an asset type reads, and words the message for a path it
 * rejects.
 */
#include "engine/assets/Asset.h"

namespace engine {

AssetType::AssetType(std::string name, std::vector<std::string> extensions, Loader loader)
    : name_(std::move(name)), extensions_(std::move(extensions)), loader_(loader) {}

bool AssetType::AcceptsPath(std::string_view path) const {
    if (extensions_.empty()) {
        return true;
    }
    for (const std::string& extension : extensions_) {
        // The path must be longer than the ending, so a path that is just ".png" is refused.
        if (path.size() > extension.size() && path.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

std::string AssetType::ExtensionProblem(std::string_view path) const {
    if (AcceptsPath(path)) {
        return {};
    }
    std::string endings;
    for (const std::string& extension : extensions_) {
        // Endings ".png" and ".jpg" are joined as ".png or .jpg".
        endings += endings.empty() ? "" : " or ";
        endings += extension;
    }
    return "a " + name_ + " is read from a " + endings + " file";
}

}  // namespace engine
