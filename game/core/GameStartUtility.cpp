#include "game/core/GameStartUtility.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BytesAsset.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/core/Framework.h"
#include "game/core/GameLogicException.h"
#include "game/data/LevelTable.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"
#include "game/utility/ResourceUtility.h"

namespace game {
namespace {

using ParseFunction = void (*)(std::span<const std::uint8_t>);

// The tables in the order they are read.
const std::vector<std::pair<std::string, ParseFunction>>& TableParsers() {
    static const std::vector<std::pair<std::string, ParseFunction>> parsers = {
        {"Level", &LevelTable::Parse},
        {"UpgradePrice", &UpgradePriceTable::Parse},
        {"Task", &TaskTable::Parse},
    };
    return parsers;
}

}  // namespace

engine::Task<> GameStartUtility::InitResourceAsync() {
    framework::BaseComponent* base = Framework::BaseComponent();
    if (base != nullptr && base->EditorResourceMode()) {
        co_return;
    }
    framework::ResourceComponent* resources = Framework::ResourceComponent();
    if (resources == nullptr) {
        throw GameLogicException("no resource service exists to prepare the assets");
    }
    // Shared with the callback, which outlives nothing: the service drops unrun callbacks at
    // shutdown, and this frame then never resumes.
    auto ready = std::make_shared<bool>(false);
    resources->InitResources([ready] { *ready = true; });
    // Named, not a temporary inside co_await: see the GCC note on WaitUntil.
    bool* flag = ready.get();
    auto initialised = engine::WaitUntil([flag] { return *flag; });
    co_await initialised;
}

engine::Task<> GameStartUtility::LoadTables() {
    for (const auto& [name, parse] : TableParsers()) {
        const std::string path = "Table/" + name + ".bytes";
        engine::BytesAsset* asset =
            co_await ResourceUtility::LoadAssetAsync<engine::BytesAsset>(path);
        if (asset == nullptr) {
            throw GameLogicException("无法载入" + path);
        }
        try {
            parse(asset->Bytes());
        } catch (...) {
            ResourceUtility::UnLoadAsset(asset);
            throw;
        }
        ResourceUtility::UnLoadAsset(asset);
    }
}

}  // namespace game
