#pragma once

#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/RecyclingPool.h"
#include "game/kernel/SystemBase.h"
#include "game/utility/ResolvedPathCache.h"

namespace engine {
class Camera;
}

namespace framework {
class EventComponent;
class GameEventArgs;
}  // namespace framework

namespace game {

class GameUIFormLogic;
class OpenFormData;

// Opens and closes the game's forms by form type through the framework's form manager, and
// keeps track of what is open or opening. Every form of one type is open at most once.
// After each open and close the open forms' canvases are spread over the UI camera's depth
// range by sorting order, so a higher form is also nearer to the camera.
class UISystem : public SpecificSystemBase<UISystem> {
public:
    using OpenCallback = std::function<void(GameUIFormLogic*)>;

    // A queued open waiting for the form before it to close.
    struct WaitingOpenFormInfo {
        int formType = 0;
        OpenCallback onOpenCallback;
        void* userData = nullptr;
    };

    // The far clip plane of the UI camera until the camera is set up.
    static constexpr float kDefaultUiCameraFarClipPlane = 1000.0f;

    UISystem();

    // Throws GameLogicException "重复打开UI界面： <asset name>" when the type is open or opening,
    // and "无法打开UI: <type>" when it is not registered (the type then stays opening). The
    // form manager's errors (no manager, unknown group) propagate after the request is undone.
    void OpenForm(int formType, OpenCallback onOpenComplete = nullptr, void* userData = nullptr);
    // Opens forms one after another: the request opens now when the queue was empty, else once
    // every form queued before it has closed.
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete = nullptr,
                         void* userData = nullptr);
    // A type still opening is left alone (it opens normally later); a type neither open nor
    // opening changes nothing but the queue.
    void CloseForm(int formType);

    bool IsFormOpened(int formType) const { return openedUiFormDic_.contains(formType); }
    bool IsFormOpenedOrOpening(int formType) const {
        return IsFormOpened(formType) || openingFormTypeSet_.contains(formType);
    }
    GameUIFormLogic* GetForm(int formType) const;
    // The open form as T; null when it is not open or not a T.
    template <typename T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }

    int OpenedFormCount() const { return static_cast<int>(openedUiFormDic_.size()); }
    int WaitingFormCount() const { return static_cast<int>(waitingOpenFormInfoQueue_.size()); }
    // Requests handed to the form manager and not yet answered.
    int InFlightCount() const { return static_cast<int>(inFlight_.size()); }

    // The camera that draws the forms' canvases; not owned. Forms initialised while it is set
    // draw with it.
    engine::Camera* UiCamera() const { return uiCamera_; }
    void SetUiCamera(engine::Camera* camera) { uiCamera_ = camera; }
    float UiCameraFarClipPlane() const { return uiCameraFarClipPlane_; }
    void SetUiCameraFarClipPlane(float farClipPlane) { uiCameraFarClipPlane_ = farClipPlane; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOpenUIFormSuccess(void* sender, framework::GameEventArgs& e);
    void OnOpenUIFormFailure(void* sender, framework::GameEventArgs& e);
    // Takes the record back from the in-flight set; null when userData is not one of ours.
    OpenFormData* TakeRecord(void* userData);
    void ResortDepth();
    void Fire(framework::GameEventArgs* e) const;
    // Opens the type once it is neither open nor opening and one more frame has passed, so the
    // instance just closed is back in the manager's pool.
    static engine::Task<void> OpenAfterClosed(WaitingOpenFormInfo info);

    // Forms open and close all through a level (the tips, the markers), so these entries
    // recycle their memory.
    template <typename T>
    using RecyclingSet =
        std::unordered_set<T, std::hash<T>, std::equal_to<T>, engine::RecyclingAllocator<T>>;
    RecyclingSet<int> openingFormTypeSet_;
    std::unordered_map<int, GameUIFormLogic*, std::hash<int>, std::equal_to<int>,
                       engine::RecyclingAllocator<std::pair<const int, GameUIFormLogic*>>>
        openedUiFormDic_;
    std::queue<WaitingOpenFormInfo> waitingOpenFormInfoQueue_;
    std::vector<GameUIFormLogic*> cacheFormList_;
    RecyclingSet<OpenFormData*> inFlight_;
    framework::EventComponent* subscribedHub_ = nullptr;
    engine::Camera* uiCamera_ = nullptr;
    float uiCameraFarClipPlane_ = kDefaultUiCameraFarClipPlane;
    // Form asset name -> asset path.
    ResolvedPathCache formPaths_;
};

}  // namespace game
