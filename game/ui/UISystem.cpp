/*
 * Opens and closes forms by type on top of the framework's form manager, which reports the result
 * of an open through events. OpenForm marks the type as opening and sends a pooled OpenFormData
 * along; the success handler matches that record, moves the type to the opened map and runs the
 * form's open step. OpenFormInQueue lets forms appear one after another, with CloseForm starting
 * the next. The opened map also drives the canvas distances, which are recomputed after an open or
 * a close.
 */
#include "game/ui/UISystem.h"

#include <algorithm>
#include <exception>

#include "engine/async/AsyncScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEvents.h"
#include "game/events/FormEvents.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/OpenFormData.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UiDepth.h"
#include "game/utility/AssetPathUtility.h"

namespace game {

UISystem::UISystem() = default;

void UISystem::OnEnable() {
    SystemBase::OnEnable();
    // The hub is remembered so that OnDisable can tell whether the current hub is still the one
    // subscribed to.
    subscribedHub_ = framework::FrameworkEntry::Get<framework::EventComponent>();
    if (subscribedHub_ != nullptr) {
        using Handler = framework::EventComponent::Handler;
        subscribedHub_->Subscribe(framework::OpenUIFormSuccessEventArgs::UniqueId(),
                                  Handler::Create<&UISystem::OnOpenUIFormSuccess>(this));
        subscribedHub_->Subscribe(framework::OpenUIFormFailureEventArgs::UniqueId(),
                                  Handler::Create<&UISystem::OnOpenUIFormFailure>(this));
    }
}

void UISystem::OnDisable() {
    SystemBase::OnDisable();
    // The hub may already be gone when the game shuts down.
    if (subscribedHub_ != nullptr &&
        framework::FrameworkEntry::Get<framework::EventComponent>() == subscribedHub_) {
        using Handler = framework::EventComponent::Handler;
        // Built from the same method and object as in OnEnable, so the handlers identify those
        // subscriptions. Check comes first, so only a handler the hub still holds is unsubscribed.
        const auto success = Handler::Create<&UISystem::OnOpenUIFormSuccess>(this);
        const auto failure = Handler::Create<&UISystem::OnOpenUIFormFailure>(this);
        if (subscribedHub_->Check(framework::OpenUIFormSuccessEventArgs::UniqueId(), success)) {
            subscribedHub_->Unsubscribe(framework::OpenUIFormSuccessEventArgs::UniqueId(), success);
        }
        if (subscribedHub_->Check(framework::OpenUIFormFailureEventArgs::UniqueId(), failure)) {
            subscribedHub_->Unsubscribe(framework::OpenUIFormFailureEventArgs::UniqueId(), failure);
        }
    }
    subscribedHub_ = nullptr;
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, void* userData) {
    std::string assetName;
    int depth = 0;
    if (IsFormOpenedOrOpening(formType)) {
        // Looked up only to name the form in the message.
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        throw GameLogicException("重复打开UI界面： " + assetName);
    }
    // Marked before the manager is called, so the mark is in place whenever the result is
    // reported. Either event handler removes it.
    openingFormTypeSet_.insert(formType);
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth)) {
        throw GameLogicException("无法打开UI: " + std::to_string(formType));
    }
    auto* manager = framework::FrameworkEntry::Get<framework::UIComponent>();
    if (manager == nullptr) {
        openingFormTypeSet_.erase(formType);
        throw GameLogicException("没有UI管理器, 无法打开UI " + assetName);
    }
    OpenFormData* data = OpenFormData::Create(formType, std::move(onOpenComplete), userData);
    // TakeRecord accepts only records in this set, so the record must be in it before the manager
    // can report on it.
    inFlight_.insert(data);
    try {
        manager->OpenUIForm(formPaths_.Get(assetName, &AssetPathUtility::GetUIFormAssetPath),
                            UiDepth::GroupName(depth), false, data);
    } catch (...) {
        // Nothing is in flight, so nothing would ever clear the request.
        inFlight_.erase(data);
        framework::ReferencePool::Release(data);
        openingFormTypeSet_.erase(formType);
        throw;
    }
}

// The front of the queue is the form being shown, and it stays there until CloseForm removes it.
// With A and then B queued, A opens at once and B waits; closing A pops it and opens B, which is
// then the front. The callback is copied into the queue because the direct open below moves the
// original.
void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, void* userData) {
    waitingOpenFormInfoQueue_.push(WaitingOpenFormInfo{formType, onOpenComplete, userData});
    if (waitingOpenFormInfoQueue_.size() == 1) {
        OpenForm(formType, std::move(onOpenComplete), userData);
    }
}

void UISystem::CloseForm(int formType) {
    // A close request for a form that is still opening is ignored, and the queue stays as it is.
    if (openingFormTypeSet_.contains(formType)) {
        return;
    }
    if (const auto it = openedUiFormDic_.find(formType); it != openedUiFormDic_.end()) {
        GameUIFormLogic* logic = it->second;
        // Removed before the manager closes the form, so GetForm already returns null for this
        // type during the close. The logic pointer was saved above because erasing invalidates the
        // iterator.
        openedUiFormDic_.erase(it);
        if (auto* manager = framework::FrameworkEntry::Get<framework::UIComponent>()) {
            if (manager->IsValidUIForm(logic->Form())) {
                manager->CloseUIForm(logic->Form());
            }
        }
        // The remaining forms share out the distance range again before listeners hear of the
        // close.
        ResortDepth();
        Fire(OnFormClosedEventArgs::Create(formType));
    }
    // Only closing the front's type advances the queue. This is also reached when the type was not
    // open, so a front entry that never opened can be dropped by closing it.
    if (waitingOpenFormInfoQueue_.empty() ||
        waitingOpenFormInfoQueue_.front().formType != formType) {
        return;
    }
    waitingOpenFormInfoQueue_.pop();
    if (waitingOpenFormInfoQueue_.empty()) {
        return;
    }
    const WaitingOpenFormInfo& next = waitingOpenFormInfoQueue_.front();
    // The same type twice in a row cannot simply be reopened here, so it waits in a coroutine. A
    // different type opens at once.
    if (next.formType == formType) {
        OpenAfterClosed(next).Forget();
    } else {
        OpenForm(next.formType, next.onOpenCallback, next.userData);
    }
}

// Takes the entry by value, so the coroutine keeps its own copy while it is suspended, whatever
// happens to the queue.
engine::Task<void> UISystem::OpenAfterClosed(WaitingOpenFormInfo info) {
    // Looked up each frame: the system may be removed while this waits.
    while (true) {
        const UISystem* system = Get();
        if (system == nullptr) {
            co_return;
        }
        if (!system->IsFormOpenedOrOpening(info.formType)) {
            break;
        }
        co_await engine::NextFrame();
    }
    // Leaves one more frame between finding the type free and opening it again. The system is
    // looked up anew afterwards, since it may have gone in that frame.
    co_await engine::NextFrame();
    if (UISystem* system = Get()) {
        system->OpenForm(info.formType, std::move(info.onOpenCallback), info.userData);
    }
}

GameUIFormLogic* UISystem::GetForm(int formType) const {
    const auto it = openedUiFormDic_.find(formType);
    return it == openedUiFormDic_.end() ? nullptr : it->second;
}

// Claims the record behind an event's user data, or returns null when it is not one of this
// system's. Opens made directly on the manager raise the same events with other user data, so the
// pointer is only compared with the set and not read until it is found there. Erasing it means a
// record is handled once.
OpenFormData* UISystem::TakeRecord(void* userData) {
    auto* data = static_cast<OpenFormData*>(userData);
    if (userData == nullptr || inFlight_.erase(data) == 0) {
        return nullptr;
    }
    return data;
}

void UISystem::OnOpenUIFormSuccess(void* /*sender*/, framework::GameEventArgs& e) {
    if (e.Id() != framework::OpenUIFormSuccessEventArgs::UniqueId()) {
        return;
    }
    auto& args = static_cast<framework::OpenUIFormSuccessEventArgs&>(e);
    OpenFormData* data = TakeRecord(args.UserData());
    if (data == nullptr) {
        return;
    }
    const int formType = data->formType;
    // From here on the type is no longer opening, even if the check below throws.
    openingFormTypeSet_.erase(formType);
    auto* logic = dynamic_cast<GameUIFormLogic*>(args.Form()->Logic());
    if (logic == nullptr) {
        framework::ReferencePool::Release(data);
        throw GameLogicException("打开面板 " + args.Form()->GetGameObject().Name() +
                                 " 无法获取到GameUIFormLogic类型");
    }
    // Registered before the open step runs, so GetForm finds the form from inside OnCustomOpen and
    // the callbacks.
    openedUiFormDic_[formType] = logic;
    ResortDepth();
    // Both values are taken out of the record now, because after Release it may be reset or reused
    // by another open.
    void* openUserData = data->openUserData;
    OpenFormData::OpenComplete onComplete = std::move(data->onComplete);
    // Back to the pool first: the callbacks below may open the next form.
    framework::ReferencePool::Release(data);
    // The form's own open step comes first, then the caller's callback, then the event, so both of
    // the latter see a form that has run its open step.
    logic->OnCustomOpen(openUserData);
    if (onComplete) {
        onComplete(logic);
    }
    Fire(OnFormOpenedEventArgs::Create(logic, formType));
}

void UISystem::OnOpenUIFormFailure(void* /*sender*/, framework::GameEventArgs& e) {
    if (e.Id() != framework::OpenUIFormFailureEventArgs::UniqueId()) {
        return;
    }
    auto& args = static_cast<framework::OpenUIFormFailureEventArgs&>(e);
    OpenFormData* data = TakeRecord(args.UserData());
    if (data == nullptr) {
        return;
    }
    openingFormTypeSet_.erase(data->formType);
    // Taken out before Release, as in the success handler, so the callback can start another open.
    OpenFormData::OpenFailure onFailure = std::move(data->onFailure);
    framework::ReferencePool::Release(data);
    if (onFailure) {
        onFailure();
    }
}

// Spreads the open forms' canvases over the camera's depth, with higher sorting orders nearer.
// cacheFormList_ is scratch space, emptied at both ends so it keeps no pointers to forms closed
// later.
void UISystem::ResortDepth() {
    cacheFormList_.clear();
    for (const auto& entry : openedUiFormDic_) {
        cacheFormList_.push_back(entry.second);
    }
    // Ties (forms without a canvas) by form type, so the order does not depend on the map.
    std::sort(cacheFormList_.begin(), cacheFormList_.end(),
              [](const GameUIFormLogic* a, const GameUIFormLogic* b) {
                  if (a->SortingOrder() != b->SortingOrder()) {
                      return a->SortingOrder() < b->SortingOrder();
                  }
                  return a->FormType() < b->FormType();
              });
    // One unit short of the far plane keeps the rearmost canvas inside the view.
    const float range = uiCameraFarClipPlane_ - 1.0f;
    const float count = static_cast<float>(cacheFormList_.size());
    for (std::size_t i = 0; i < cacheFormList_.size(); ++i) {
        if (engine::Canvas* canvas = cacheFormList_[i]->Canvas()) {
            // With a far plane of 101 and four forms, range is 100 and the distances are 100, 75,
            // 50 and 25, so none reaches 0. A form without a canvas still uses up its step. With
            // no forms the loop does not run, so count is never a zero divisor.
            canvas->SetPlaneDistance(range - range / count * static_cast<float>(i));
        }
    }
    cacheFormList_.clear();
}

// Takes over the event: the hub gets it if there is one, otherwise it goes straight back to the
// pool.
void UISystem::Fire(framework::GameEventArgs* e) const {
    if (auto* hub = framework::FrameworkEntry::Get<framework::EventComponent>()) {
        // The hub takes a non-const sender, hence the cast in this const method.
        hub->Fire(const_cast<UISystem*>(this), e);
    } else {
        framework::ReferencePool::Release(e);
    }
}

}  // namespace game
