#include "game/boot/GameStartUtility.h"

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include "engine/async/WhenAll.h"

#include "engine/assets/BytesAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/boot/DebugConsoleSystem.h"
#include "game/boot/GameBootstrap.h"
#include "game/data/GameDataSystem.h"
#include "game/data/LevelTable.h"
#include "game/data/QualitySetting.h"
#include "game/data/SettingUtility.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/kernel/CoroutineSystem.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/SystemBase.h"
#include "game/quality/QualitySystem.h"
#include "game/report/DesktopReportClients.h"
#include "game/report/ReportEventSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "game/utility/AssetPathUtility.h"
#include "game/utility/ResourceUtility.h"
#include "game/utility/SceneSystem.h"
#include "game/variant/GameVariantStartUp.h"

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

PersistenceData::ContentLimits GameStartUtility::SaveDataLimits() {
    PersistenceData::ContentLimits limits;
    // The price table prices the upgrade from each of its levels, so its last row leads one
    // level past its id.
    if (UpgradePriceTable::GetMaxId() > 0) {
        limits.maxUpgradeLevel = UpgradePriceTable::GetMaxId() + 1;
    }
    if (const QualitySetting* quality = SettingUtility::QualitySetting()) {
        limits.qualityLevelCount = static_cast<std::int32_t>(quality->Configs().size());
    }
    return limits;
}

engine::Task<> GameStartUtility::StartLoadAsync() {
    co_await InitResourceAsync();
    // The save data loads when its system registers, before any setting exists.
    SystemBase::New<GameDataSystem>();
    co_await GameVariantLoadAsync();
    co_await GameStartUpAsync();
}

engine::Task<> GameStartUtility::GameStartUpAsync() {
    if (CustomEntityComponent* entities = Framework::EntityComponent()) {
        AddEntityGroups(*entities);
    }
    if (framework::UIComponent* ui = Framework::UiComponent()) {
        UiDepth::AddUIGroups(*ui);
    }
    UIConfig::RegisterAllForms();
    co_await SettingUtility::LoadSettingsAsync();
    co_await LoadTables();
    // The save loaded before any of these existed; now its values can be held to them.
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->MendToContent(SaveDataLimits());
    }
    // Loaded with the settings, so a broken sound set stops the start like a broken setting.
    co_await SystemBase::New<GameSoundSystem>()->LoadAsync();
    // Also their per-frame update order.
    SystemBase::New<SceneSystem>();
    SystemBase::New<EntitySystem>();
    SystemBase::New<UISystem>();
    SystemBase::New<CoroutineSystem>();
    SystemBase::New<DebugConsoleSystem>();
    QualitySystem* quality = SystemBase::New<QualitySystem>();
    if (const std::optional<int> forced = GameBootstrap::ForcedQualityLevel()) {
        quality->ForceQualityLevel(*forced);
    }
    // The analytics clients keep their events beside the save, in the player's data folder.
    SystemBase::New<ReportEventSystem>(
        CreateDesktopReportClients(engine::Application::PersistentDataPath()));
    co_await CreateUICameraAsync();
    std::vector<engine::Task<GameUIFormLogic*>> opens;
    opens.push_back(UIUtility::OpenFormAsync(UIFormType::BlackForm()));
    auto allOpen = engine::WhenAll(std::move(opens));
    std::vector<GameUIFormLogic*> forms = co_await allOpen;
    if (forms.empty() || forms.front() == nullptr) {
        throw GameLogicException("the black fade screen BlackForm could not be opened");
    }
    co_await UIUtility::LoadGrayMaterialAsync();
}

engine::Task<engine::GameObject*> GameStartUtility::CreateUICameraAsync() {
    engine::Template* asset =
        co_await ResourceUtility::LoadAssetAsync<engine::Template>(kUICameraPath);
    if (asset == nullptr) {
        throw GameLogicException("无法载入" + AssetPathUtility::GetCommonAssetPath(kUICameraPath));
    }
    engine::GameObject* object = nullptr;
    try {
        object = asset->Instantiate(nullptr, &engine::World::Instance().StartScene());
    } catch (...) {
        ResourceUtility::UnLoadAsset(asset);
        throw;
    }
    // The instance is a copy; the template is not needed again.
    ResourceUtility::UnLoadAsset(asset);
    if (UISystem* ui = UISystem::Get()) {
        if (engine::Camera* camera = object->GetComponent<engine::Camera>()) {
            ui->SetUiCamera(camera);
            ui->SetUiCameraFarClipPlane(camera->FarClipPlane());
        }
    }
    co_return object;
}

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
            ResourceUtility::ThrowLoadFailed("无法载入" + path,
                                             AssetPathUtility::GetCommonAssetPath(path));
        }
        try {
            parse(asset->Bytes());
        } catch (...) {
            ResourceUtility::UnLoadAsset(asset);
            // The table's own message says what is wrong; this one says which file.
            std::throw_with_nested(GameLogicException("无法载入" + path));
        }
        ResourceUtility::UnLoadAsset(asset);
    }
}

}  // namespace game
