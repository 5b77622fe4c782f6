/*
 * Static front to the UISystem singleton: opens, closes and queries look the system up afresh on
 * every call and do nothing, or answer null or false, when there is none. Awaited opens start the
 * request and then poll the form's state until it settles, without using the open callback. Mask
 * and blocker calls go to the BlackForm that is currently open. The grey material is shared static
 * state, so it has to be loaded before SetGray can change how a graphic looks.
 */
#include "game/ui/UIUtility.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/ui/UIConfig.h"
#include "game/ui/forms/BlackForm.h"
#include "game/utility/AssetPathUtility.h"
#include "game/utility/ResourceUtility.h"

namespace game {

namespace {

// Only looks up a BlackForm that is already open; it does not open one. The result is null while
// the form is closed or still opening, so callers test it first.
BlackForm* OpenBlackForm() {
    return UIUtility::GetForm<BlackForm>(UIFormType::BlackForm());
}

}  // namespace

void UIUtility::OpenForm(int formType, void* userData) {
    OpenForm(formType, OpenCallback(), userData);
}

void UIUtility::OpenForm(int formType, OpenCallback onComplete, void* userData) {
    if (UISystem* system = UISystem::Get()) {
        system->OpenForm(formType, std::move(onComplete), userData);
    }
}

void UIUtility::OpenFormInQueue(int formType, void* userData) {
    OpenFormInQueue(formType, OpenCallback(), userData);
}

void UIUtility::OpenFormInQueue(int formType, OpenCallback onComplete, void* userData) {
    if (UISystem* system = UISystem::Get()) {
        system->OpenFormInQueue(formType, std::move(onComplete), userData);
    }
}

engine::Task<GameUIFormLogic*> UIUtility::OpenFormAsync(int formType, void* userData) {
    UISystem* system = UISystem::Get();
    if (system == nullptr) {
        co_return nullptr;
    }
    // An exception thrown here leaves the coroutine before the wait begins, so the task fails at
    // once instead of polling for a form that will not come.
    system->OpenForm(formType, OpenCallback(), userData);
    // The system knows the form once it has opened; a failed open leaves the type neither
    // open nor opening. Nothing but the form type is kept, so a dropped task leaves nothing
    // behind.
    engine::WaitUntilAwaitable settled(
        [formType] { return GetForm(formType) != nullptr || !IsFormOpenedOrOpening(formType); });
    co_await settled;
    // Looked up again after the wait, because the wait also ends when the open failed; the lookup
    // then gives null.
    co_return GetForm(formType);
}

// Takes the opening path only for a type that is neither open nor opening, since opening it twice
// would throw. userData therefore reaches the form only when this call is the one that opens it;
// otherwise it is ignored. Without a system the first test is true, and OpenFormAsync returns
// null.
engine::Task<GameUIFormLogic*> UIUtility::OpenFormOrWaitingFormOpen(int formType, void* userData) {
    if (!IsFormOpenedOrOpening(formType)) {
        GameUIFormLogic* form = co_await OpenFormAsync(formType, userData);
        co_return form;
    }
    engine::WaitUntilAwaitable settled(
        [formType] { return GetForm(formType) != nullptr || !IsFormOpenedOrOpening(formType); });
    co_await settled;
    co_return GetForm(formType);
}

GameUIFormLogic* UIUtility::GetForm(int formType) {
    const UISystem* system = UISystem::Get();
    return system != nullptr ? system->GetForm(formType) : nullptr;
}

void UIUtility::CloseForm(int formType) {
    if (UISystem* system = UISystem::Get()) {
        system->CloseForm(formType);
    }
}

bool UIUtility::IsFormOpened(int formType) {
    const UISystem* system = UISystem::Get();
    return system != nullptr && system->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    const UISystem* system = UISystem::Get();
    return system != nullptr && system->IsFormOpenedOrOpening(formType);
}

void UIUtility::RemoveAllEventListener(engine::GameObject& object) {
    if (auto* trigger = object.GetComponent<engine::EventTrigger>()) {
        trigger->RemoveAllListeners();
    }
}

engine::Task<engine::MaterialAsset*> UIUtility::LoadGrayMaterialAsync() {
    engine::MaterialAsset* material =
        co_await ResourceUtility::LoadAssetAsync<engine::MaterialAsset>("Shader/UIGray.mat");
    // A failed load leaves the previously held material in place.
    if (material != nullptr) {
        // Has to come before the assignment: UnloadGrayMaterial works on the static pointer and
        // clears it, so the other order would give back the material just loaded.
        UnloadGrayMaterial();
        grayMaterial = material;
        grayMaterialGeneration = engine::AssetDatabase::Instance().Generation();
    }
    // Returns the local result, not the static, so a failed load reports null even while an older
    // material is still held.
    co_return material;
}

void UIUtility::UnloadGrayMaterial() {
    // A material from before an asset database reset went with it (a second boot in one
    // process); giving it back would touch freed memory.
    if (grayMaterial != nullptr &&
        grayMaterialGeneration == engine::AssetDatabase::Instance().Generation()) {
        ResourceUtility::UnLoadAsset(grayMaterial);
    }
    // Cleared even when the material was not given back, so a repeated call finds nothing to
    // release.
    grayMaterial = nullptr;
}

void UIUtility::SetGray(engine::Graphic* graphic, bool isGray) {
    if (graphic != nullptr) {
        // With no grey material loaded both choices pass null, and the graphic keeps its default
        // look.
        graphic->SetMaterial(isGray ? grayMaterial : nullptr);
    }
}

void UIUtility::SetGray(const std::vector<engine::Graphic*>& graphics, bool isGray) {
    for (engine::Graphic* graphic : graphics) {
        SetGray(graphic, isGray);
    }
}

void UIUtility::ShowBlackMask(float duration) {
    if (BlackForm* form = OpenBlackForm()) {
        form->ShowBlackMask(duration);
    }
}

void UIUtility::HideBlackMask(float duration) {
    if (BlackForm* form = OpenBlackForm()) {
        form->HideBlackMask(duration);
    }
}

bool UIUtility::IsBlackMaskShown() {
    const BlackForm* form = OpenBlackForm();
    // Tests the enabled flag, not the colour: ShowBlackMask enables the image before its fade
    // starts, and HideBlackMask disables it only when its fade ends.
    return form != nullptr && form->BlackImage() != nullptr && form->BlackImage()->Enabled();
}

// The wait is a timer of its own, not tied to the tween, so it lasts the full duration even when
// no BlackForm is open. A duration of zero or less completes without waiting.
engine::Task<void> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    if (duration > 0.0f) {
        co_await engine::Delay(duration, true);
    }
}

engine::Task<void> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    if (duration > 0.0f) {
        co_await engine::Delay(duration, true);
    }
}

void UIUtility::EnableFullScreenUIBlock(bool isEnable) {
    if (BlackForm* form = OpenBlackForm()) {
        form->EnableBlock(isEnable);
    }
}

}  // namespace game
