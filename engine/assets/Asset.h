#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ReadContext.h"

namespace engine {

class AssetType;

// What a loader gets: the asset's path, the file's bytes and how strictly to read them.
struct AssetSource {
    std::string path;
    std::vector<std::uint8_t> bytes;
    ReadMode mode = ReadMode::Lenient;
    // Where strict reads collect their problems; null makes the first problem throw.
    std::vector<std::string>* problems = nullptr;

    std::string_view Text() const {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

// Something loaded from a file under the asset root. The AssetDatabase owns every asset and
// frees it when the last user unloads it.
class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // "Assets/Game/...".
    const std::string& Path() const { return path_; }
    // The type it was loaded as.
    const AssetType& Type() const { return *type_; }
    // Loads not yet matched by an unload.
    int RefCount() const { return refCount_; }

protected:
    Asset() = default;

private:
    friend class AssetDatabase;

    std::string path_;
    const AssetType* type_ = nullptr;
    int refCount_ = 0;
};

// How one kind of asset is read. Each asset class has one, returned by its static
// StaticType(); types compare by identity.
class AssetType {
public:
    // Either returns the asset or throws an AssetError; in a strict read it may instead add
    // problems to source.problems, and the asset is then dropped.
    using Loader = std::unique_ptr<Asset> (*)(const AssetSource& source);

    // extensions: file endings this type reads, such as ".png"; empty means any file.
    AssetType(std::string name, std::vector<std::string> extensions, Loader loader);
    AssetType(const AssetType&) = delete;
    AssetType& operator=(const AssetType&) = delete;

    // For messages: "sprite", "template", "RoadSetting record".
    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Extensions() const { return extensions_; }
    bool AcceptsPath(std::string_view path) const;
    // "" when the path has an ending this type reads, else why not.
    std::string ExtensionProblem(std::string_view path) const;
    std::unique_ptr<Asset> Load(const AssetSource& source) const { return loader_(source); }

private:
    std::string name_;
    std::vector<std::string> extensions_;
    Loader loader_;
};

}  // namespace engine
