/*
 * Builds the start scene, then hands control to the framework's launch procedure. CreateStartScene
 * registers the content types, the game flow and the framework services, and only then creates the
 * one object whose components drive them. Launch finds the procedure service through the handles
 * that CreateStartScene refreshed, so it has to run second. QualityLevelCount stands apart: it
 * registers the record types itself and reads the quality settings without relying on the other
 * two.
 */
#include "game/boot/GameBootstrap.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/FrameworkRunner.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/boot/ContentTypes.h"
#include "game/boot/FrameOrder.h"
#include "game/boot/ProcedureFlowMap.h"
#include "game/data/QualitySetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameFailure.h"
#include "game/procedure/ProcedureLaunch.h"
#include "game/ui/CustomUIFormHelper.h"
#include "game/utility/AssetPathUtility.h"
#include "game/ui/forms/FatalErrorForm.h"

namespace game {

engine::GameObject* GameBootstrap::CreateStartScene() {
    using framework::FrameworkEntry;
    // Every record and component type content may name, before anything is loaded.
    RegisterGameRecordTypes();
    // Flow() builds the static flow table on its first use and passes on its address and the
    // entrance factory; it creates no node itself.
    GameProcedure::SetFlow(ProcedureFlowMap::Flow());
    FrameworkEntry::Register(std::make_unique<framework::BaseComponent>());
    FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
    FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
    FrameworkEntry::Register(std::make_unique<framework::ProcedureComponent>());
    FrameworkEntry::Register(std::make_unique<CustomEntityComponent>());
    FrameworkEntry::Register(std::make_unique<CustomUIFormHelper>());
    FrameworkEntry::Register(std::make_unique<framework::SceneComponent>());
    FrameworkEntry::Register(std::make_unique<framework::SoundComponent>());

    engine::World& world = engine::World::Instance();
    engine::GameObject* root = engine::GameObject::Create("Spine", &world.StartScene());
    root->AddComponent<SystemEntry>();
    root->AddComponent<GameProcedure>();
    root->AddComponent<Framework>();
    root->AddComponent<framework::FrameworkRunner>();
    // The start-up runs before the hub's first frame, so it needs the handles now.
    Framework::RefreshServiceHandles();
    // A start-up or level load that fails puts the error screen up.
    GameFailure::SetListener([](const std::string&) { FatalErrorForm::Show(); });
    return root;
}

void GameBootstrap::Launch() {
    // The handle is null until CreateStartScene has registered the service and refreshed the
    // handles, so a wrong call order ends in the exception below.
    framework::ProcedureComponent* procedures = Framework::ProcedureComponent();
    if (procedures == nullptr) {
        throw std::logic_error("the start scene must exist before the game launches");
    }
    // Launch is the only framework state. The steps of the game itself are nodes of the flow
    // table, so a new step belongs there and not in this list.
    std::vector<std::unique_ptr<framework::ProcedureBase>> states;
    states.push_back(std::make_unique<ProcedureLaunch>());
    // The states must be handed over before StartProcedure, which picks the one to enter by its
    // type. Ownership moves with them, and the local vector is not used again.
    procedures->Initialize(std::move(states));
    procedures->StartProcedure<ProcedureLaunch>();
}

int GameBootstrap::QualityLevelCount() {
    // CreateStartScene makes the same call, so the registration can run more than once in a
    // process and has to tolerate that.
    RegisterGameRecordTypes();
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    // The asset is read as a QualitySetting, so entry 1 of kSettingPaths must stay the quality
    // file's path; reordering that array breaks this call.
    auto* asset = assets.LoadAssetNow<engine::SettingsAsset<QualitySetting>>(
        AssetPathUtility::GetCommonAssetPath(std::string(SettingUtility::kSettingPaths[1])));
    // The count is copied out before the unload, because the configs belong to the asset.
    const int count = static_cast<int>(asset->Data().Configs().size());
    // Released at once, so the start-up loads the settings as it always does.
    assets.UnloadAsset(asset);
    return count;
}

}  // namespace game
