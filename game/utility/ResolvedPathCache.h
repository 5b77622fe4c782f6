#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "game/utility/AssetPathUtility.h"

namespace game {

// Asset names and the asset paths they resolve to, so a name shown or opened again during
// play builds no path strings. Paths are relative to the asset root, so only a database reset
// (which forgets the root and the loaded variant list with it) or a new resolution
// (AssetPathUtility::ResolutionChanged) makes them stale; the cache then starts over.
class ResolvedPathCache {
public:
    // The path resolve(name) gave, asking it only the first time since the cache was last
    // valid. The reference holds until the next call or Clear.
    template <typename Resolve>
    const std::string& Get(const std::string& name, Resolve&& resolve) {
        const std::uint64_t version = AssetPathUtility::ResolutionVersion();
        const unsigned generation = engine::AssetDatabase::Instance().Generation();
        if (version != version_ || generation != generation_) {
            paths_.clear();
            version_ = version;
            generation_ = generation;
        }
        auto it = paths_.find(name);
        if (it == paths_.end()) {
            it = paths_.emplace(name, resolve(name)).first;
        }
        return it->second;
    }
    void Clear() { paths_.clear(); }
    std::size_t Size() const { return paths_.size(); }

private:
    std::unordered_map<std::string, std::string> paths_;
    std::uint64_t version_ = 0;
    unsigned generation_ = 0;
};

}  // namespace game
