/*
 * Gives each load a numbered entry in a set of wanted ids and lets that set decide what happens
 * when the loader calls back. Load puts the id in; arrival, failure or TryStopLoadingResource
 * takes it out, and an asset that arrives to find its id missing is released. A separate map keeps
 * the last failure message by path and outlives the request, so ThrowLoadFailed can still nest it.
 * All of this state is static and has no lock, so it relies on callbacks staying on the main
 * thread.
 */
#include "game/utility/ResourceUtility.h"

#include <exception>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "framework/resource/ResourceComponent.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"

namespace game {

int ResourceUtility::NextResourceId() {
    const int id = nextResourceId++;
    loadingResourceIdSet.insert(id);
    return id;
}

int ResourceUtility::Load(const std::string& path, const engine::AssetType& type,
                          AssetArrived onArrived, LoadFailed onFailed) {
    framework::ResourceComponent* loader = Framework::ResourceComponent();
    if (loader == nullptr) {
        throw GameLogicException("ResourceUtility 需要 ResourceComponent: " + path);
    }
    // Taken only after the loader check, so that the throw above leaves no id marked as wanted.
    const int id = NextResourceId();
    engine::LoadCallbacks callbacks;
    callbacks.onSuccess = [id, onArrived = std::move(onArrived)](
                              const std::string& loaded, engine::Asset* asset, float, void*) {
        // Cleared even for an abandoned load: the message belongs to the path, not to the request.
        loadProblems.erase(loaded);
        // Tests and removes in one step, so IsLoading(id) is already false while onArrived runs.
        if (loadingResourceIdSet.erase(id) == 0) {
            // Abandoned while it loaded: whoever asked no longer wants it.
            UnLoadAsset(asset);
            return;
        }
        onArrived(asset);
    };
    callbacks.onFailure = [id, onFailed = std::move(onFailed)](const std::string& failed,
                                                               const std::string& message, void*) {
        // Stored before onFailed runs, so that callback can already read it through LoadProblem.
        loadProblems[failed] = message;
        // Nobody waits for an id after its load has failed, so it leaves the set as well.
        if (loadingResourceIdSet.erase(id) != 0 && onFailed) {
            onFailed();
        }
    };
    loader->LoadAsset(path, type, std::move(callbacks));
    return id;
}

const engine::AssetType& ResourceUtility::SpriteType() {
    return engine::SpriteAsset::StaticType();
}

std::string ResourceUtility::SpriteFilePath(const std::string& spriteAssetPath) {
    constexpr std::string_view kPng = ".png";
    const std::string_view extension = AssetPathUtility::kSpriteExtension;
    if (!spriteAssetPath.ends_with(extension)) {
        return spriteAssetPath;
    }
    // For example "UI/Sprites/Coin.sprite" has 22 characters; dropping the 7 of ".sprite" leaves
    // "UI/Sprites/Coin", which becomes "UI/Sprites/Coin.png".
    return spriteAssetPath.substr(0, spriteAssetPath.size() - extension.size()) + std::string(kPng);
}

int ResourceUtility::LoadSprite(const std::string& spritePath,
                                LoadComplete<engine::SpriteAsset> onLoadComplete) {
    if (!onLoadComplete) {
        return -1;
    }
    // The variant is resolved on the ".sprite" form first, and only the result is turned into the
    // PNG path.
    return Load(SpriteFilePath(AssetPathUtility::GetSpritePath(spritePath)), SpriteType(),
                [onLoadComplete = std::move(onLoadComplete)](engine::Asset* asset) {
                    onLoadComplete(Convert<engine::SpriteAsset>(asset));
                },
                {});
}

void ResourceUtility::UnLoadAsset(engine::Asset* asset) {
    framework::ResourceComponent* loader = Framework::ResourceComponent();
    if (asset == nullptr || loader == nullptr) {
        return;
    }
    loader->UnloadAsset(asset);
}

void ResourceUtility::TryStopLoadingResource(int resourceId) {
    // The loader is not told: it finishes the load, and the success callback in Load then releases
    // the asset.
    loadingResourceIdSet.erase(resourceId);
}

bool ResourceUtility::IsLoading(int resourceId) {
    return loadingResourceIdSet.contains(resourceId);
}

std::string ResourceUtility::LoadProblem(const std::string& absoluteAssetPath) {
    const auto it = loadProblems.find(absoluteAssetPath);
    return it == loadProblems.end() ? std::string() : it->second;
}

void ResourceUtility::ThrowLoadFailed(const std::string& message,
                                      const std::string& absoluteAssetPath) {
    const std::string problem = LoadProblem(absoluteAssetPath);
    if (problem.empty()) {
        throw GameLogicException(message);
    }
    ThrowWithProblem(message, problem);
}

void ResourceUtility::ThrowWithProblem(const std::string& message, const std::string& problem) {
    // std::throw_with_nested nests the exception being handled at that moment, so the problem has
    // to be thrown and caught here first.
    try {
        throw engine::AssetError(problem);
    } catch (...) {
        std::throw_with_nested(GameLogicException(message));
    }
}

void ResourceUtility::ResetForTests() {
    loadingResourceIdSet.clear();
    nextResourceId = 0;
    loadProblems.clear();
}

}  // namespace game
