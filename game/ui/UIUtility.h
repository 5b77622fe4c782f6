#pragma once

#include <functional>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "game/ui/UISystem.h"

namespace engine {
class Graphic;
class MaterialAsset;
}  // namespace engine

namespace game {

class GameUIFormLogic;
// The event trigger that hands unhandled pointer events on to its parent; written with the
// shared utilities.
class PropagateEventTrigger;

// How the rest of the game opens, awaits and closes forms, fades the black mask and greys
// out graphics. Without a UISystem every operation does nothing and returns null or false;
// awaited opens then complete with null at once.
class UIUtility {
public:
    using OpenCallback = UISystem::OpenCallback;

    static void OpenForm(int formType, void* userData = nullptr);
    static void OpenForm(int formType, OpenCallback onComplete, void* userData = nullptr);
    static void OpenFormInQueue(int formType, void* userData = nullptr);
    static void OpenFormInQueue(int formType, OpenCallback onComplete, void* userData = nullptr);

    // Completes with the opened form once it is open. Errors of the open (a duplicate, an
    // unregistered type) fail the task; when the form manager cannot open the form (its asset
    // is missing) the task completes with null.
    static engine::Task<GameUIFormLogic*> OpenFormAsync(int formType, void* userData = nullptr);
    // The same, as T (null when the opened form is not a T).
    template <typename T>
    static engine::Task<T*> OpenFormAsync(int formType, void* userData = nullptr);
    // Waits for a form that is open or opening (null if that open fails), opens it otherwise.
    static engine::Task<GameUIFormLogic*> OpenFormOrWaitingFormOpen(int formType,
                                                                    void* userData = nullptr);
    // Completes once a form of that type is open (and is a T); waits however long that takes.
    template <typename T = GameUIFormLogic>
    static engine::Task<T*> WaitingFormOpen(int formType);

    static GameUIFormLogic* GetForm(int formType);
    template <typename T>
    static T* GetForm(int formType) {
        const UISystem* system = UISystem::Get();
        return system != nullptr ? system->GetForm<T>(formType) : nullptr;
    }
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);

    // Adds one entry for that pointer event to the object's event trigger, adding a trigger
    // when the object has none. Trigger is the trigger class to add; a trigger of another
    // class already on the object is used as it is.
    template <typename Trigger = engine::EventTrigger>
    static void AddEventListener(engine::GameObject& object, engine::EventTriggerType type,
                                 engine::EventTrigger::Callback callback);
    // The same on the object's propagating event trigger.
    template <typename Trigger = PropagateEventTrigger>
    static void AddPropagateEventListener(engine::GameObject& object, engine::EventTriggerType type,
                                          engine::EventTrigger::Callback callback) {
        AddEventListener<Trigger>(object, type, std::move(callback));
    }
    // Drops every entry of the object's event trigger, if it has one.
    static void RemoveAllEventListener(engine::GameObject& object);

    // Loads "Shader/UIGray.mat" and keeps it as the grey material (held until
    // UnloadGrayMaterial). Completes with it, or with null when the load fails.
    static engine::Task<engine::MaterialAsset*> LoadGrayMaterialAsync();
    static engine::MaterialAsset* GrayMaterial() { return grayMaterial; }
    // Gives the grey material back to the loader (start-up teardown and tests).
    static void UnloadGrayMaterial();
    // The grey material, or the default (none) again. Null graphics are skipped.
    static void SetGray(engine::Graphic* graphic, bool isGray);
    static void SetGray(const std::vector<engine::Graphic*>& graphics, bool isGray);

    // Forwarded to the open BlackForm; nothing while it is not open.
    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    // The same, completing after duration seconds of real time.
    static engine::Task<void> ShowBlackMaskAsync(float duration);
    static engine::Task<void> HideBlackMaskAsync(float duration);
    // The open BlackForm's mask covers the screen, or is still fading from it.
    static bool IsBlackMaskShown();
    static void EnableFullScreenUIBlock(bool isEnable);

private:
    UIUtility() = delete;

    static inline engine::MaterialAsset* grayMaterial = nullptr;
    // The asset database's generation the material belongs to.
    static inline unsigned grayMaterialGeneration = 0;
};

template <typename T>
engine::Task<T*> UIUtility::OpenFormAsync(int formType, void* userData) {
    GameUIFormLogic* form = co_await OpenFormAsync(formType, userData);
    co_return dynamic_cast<T*>(form);
}

template <typename T>
engine::Task<T*> UIUtility::WaitingFormOpen(int formType) {
    engine::WaitUntilAwaitable opened([formType] { return GetForm<T>(formType) != nullptr; });
    co_await opened;
    co_return GetForm<T>(formType);
}

template <typename Trigger>
void UIUtility::AddEventListener(engine::GameObject& object, engine::EventTriggerType type,
                                 engine::EventTrigger::Callback callback) {
    engine::EventTrigger* trigger = object.GetComponent<Trigger>();
    if (trigger == nullptr) {
        trigger = object.AddComponent<Trigger>();
    }
    trigger->AddListener(type, std::move(callback));
}

}  // namespace game
