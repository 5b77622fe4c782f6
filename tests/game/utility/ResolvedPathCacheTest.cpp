/*
 * Verifies when ResolvedPathCache calls its resolver and when it answers from memory. Every case
 * fills a new cache with two names, applies one change and asks for the first name again; a
 * counter in the resolver tells a hit from a miss.
 */
#include "game/utility/ResolvedPathCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "game/utility/AssetPathUtility.h"

namespace game {
namespace {

TEST(ResolvedPathCacheTest, ANameIsResolvedOnceUntilTheResolutionOrTheDatabaseChanges) {
    struct Case {
        const char* name;
        // Receives the cache, though two of the changes act on global state and the cache has to
        // notice them by itself.
        std::function<void(ResolvedPathCache&)> change;
        bool resolvesAgain;
    };
    const Case cases[] = {
        {"nothing changed", [](ResolvedPathCache&) {}, false},
        {"a new resolution", [](ResolvedPathCache&) { AssetPathUtility::ResolutionChanged(); },
         true},
        {"an asset database reset",
         [](ResolvedPathCache&) { engine::AssetDatabase::Instance().Reset(); }, true},
        {"cleared", [](ResolvedPathCache& cache) { cache.Clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolvedPathCache cache;
        int resolutions = 0;
        const auto resolve = [&resolutions](const std::string& name) {
            ++resolutions;
            return "Assets/Game/" + name + ".prefab";
        };
        EXPECT_EQ(cache.Get("Car/Test", resolve), "Assets/Game/Car/Test.prefab");
        EXPECT_EQ(cache.Get("Car/Test", resolve), "Assets/Game/Car/Test.prefab");
        EXPECT_EQ(cache.Get("Car/Other", resolve), "Assets/Game/Car/Other.prefab");
        // Three requests for two names, so the repeated one was a hit.
        EXPECT_EQ(resolutions, 2);

        c.change(cache);

        EXPECT_EQ(cache.Get("Car/Test", resolve), "Assets/Game/Car/Test.prefab");
        EXPECT_EQ(resolutions, c.resolvesAgain ? 3 : 2);
        // An invalidated cache loses both entries and regains only the name asked for, which
        // leaves 1. An untouched one still holds 2.
        EXPECT_EQ(cache.Size(), c.resolvesAgain ? 1u : 2u);
    }
}

}  // namespace
}  // namespace game
