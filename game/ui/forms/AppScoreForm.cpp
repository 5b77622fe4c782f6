/*
 * Runs a star rating window: taps set a count, and submitting uses that count to decide whether to
 * open a store address. OnInit wires the click handlers and starts loading the setting that holds
 * the address, which arrives through a callback. OnOpen clears the stars and pops the window up.
 * Submitting before the setting has arrived only logs a warning and closes. The loaded setting is
 * kept across closes and given back in OnDestroy.
 */
#include "game/ui/forms/AppScoreForm.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/utility/ResourceUtility.h"

namespace game {

int AppScoreForm::FormType() const {
    return UIFormType::AppScoreForm();
}

bool AppScoreForm::IsOpenableStoreUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme)) {
        return false;
    }
    // The opener gets the address as one argument; still, nothing in it may look like
    // whitespace, a control character or quoting.
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the <= 0x20
        // test. The cast keeps them above it, so non-ASCII text is not taken for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') {
            return false;
        }
    }
    // The search starts behind the scheme, whose own slashes would otherwise end the host at once.
    const std::size_t hostEnd = url.find_first_of("/?#", kScheme.size());
    const std::size_t hostLength =
        (hostEnd == std::string::npos ? url.size() : hostEnd) - kScheme.size();
    return hostLength > 0 && url[kScheme.size()] != '-';
}

void AppScoreForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    // Throws before any listener is added. Only the number of entries is checked; a null entry
    // passes and is skipped below.
    if (starImages_.size() != static_cast<std::size_t>(kStarCount)) {
        throw GameLogicException("评价窗口的星星数量不正确： " +
                                 std::to_string(starImages_.size()));
    }
    // AddEventListener adds a further entry on every call, so without this flag a second OnInit
    // would make one tap submit twice.
    if (!listenersAdded_) {
        listenersAdded_ = true;
        for (int i = 0; i < kStarCount; ++i) {
            if (engine::Graphic* star = starImages_[static_cast<std::size_t>(i)]) {
                // Copied into the handler by value, giving the 1-based number of the star: index 0
                // sets 1, index 4 sets 5.
                const int count = i + 1;
                UIUtility::AddEventListener(
                    star->GetGameObject(), engine::EventTriggerType::PointerClick,
                    [this, count](engine::PointerEventData&) { SetActiveStarCount(count); });
            }
        }
        if (cancelText_ != nullptr) {
            UIUtility::AddEventListener(cancelText_->GetGameObject(),
                                        engine::EventTriggerType::PointerClick,
                                        [this](engine::PointerEventData&) { CloseSelf(); });
        }
        if (submitText_ != nullptr) {
            UIUtility::AddEventListener(submitText_->GetGameObject(),
                                        engine::EventTriggerType::PointerClick,
                                        [this](engine::PointerEventData&) { Submit(); });
        }
    }
    LoadStoreLink();
}

void AppScoreForm::LoadStoreLink() {
    // Nothing to do without a configured setting, with one already loaded, or while a load is
    // running, which an id of 0 or more marks.
    if (storeLinkSetting_.Empty() || storeLink_ != nullptr || storeLinkResourceId_ >= 0) {
        return;
    }
    storeLinkResourceId_ = ResourceUtility::LoadAssetWithAbsolutePath<StoreLinkAsset>(
        storeLinkSetting_.Path(), [this](StoreLinkAsset* asset) {
            // Back to "no load running". If the asset came as null, a later OnInit can start the
            // load again.
            storeLinkResourceId_ = -1;
            storeLink_ = asset;
        });
}

const StoreLinkSetting* AppScoreForm::StoreLink() const {
    return storeLink_ != nullptr ? &storeLink_->Data() : nullptr;
}

void AppScoreForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    SetActiveStarCount(0);
    pop_.Kill();
    if (windowRoot_ != nullptr) {
        engine::Transform* window = &windowRoot_->GetTransform();
        // Starts from nothing and grows to full size in kPopSeconds; OutBack overshoots, so the
        // window passes scale 1 briefly before settling on it.
        window->SetLocalScale(engine::Vector3(0.0f));
        pop_ = engine::Tweens::To([window] { return window->LocalScale(); },
                                  [window](engine::Vector3 scale) { window->SetLocalScale(scale); },
                                  engine::Vector3(1.0f), kPopSeconds)
                   .SetEase(engine::Ease::OutBack);
    }
}

void AppScoreForm::OnClose(bool isShutdown, void* userData) {
    pop_.Kill();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void AppScoreForm::OnDestroy() {
    // The tween writes through a raw pointer to the window's transform, so it must not run on once
    // the form is gone.
    pop_.Kill();
    // The load callback captures this form, so a load still running has to be stopped before the
    // form goes.
    ResourceUtility::TryStopLoadingResource(storeLinkResourceId_);
    ResourceUtility::UnLoadAsset(storeLink_);
    storeLink_ = nullptr;
    GameUIFormLogic::OnDestroy();
}

void AppScoreForm::SetActiveStarCount(int count) {
    currentActiveStarCount_ = count;
    for (int i = 0; i < static_cast<int>(starImages_.size()); ++i) {
        if (engine::Graphic* star = starImages_[static_cast<std::size_t>(i)]) {
            // With count 3, indexes 0 to 2 light up and 3 and 4 are dimmed; count 0, as set by
            // OnOpen, dims them all.
            star->SetColor(i + 1 <= count ? activeStarColor_ : deActiveStarColor_);
        }
    }
}

void AppScoreForm::Submit() {
    if (currentActiveStarCount_ > kStoreLinkMinExclusiveStars) {
        OpenStoreLink();
    }
    // Closes whatever became of the link; a refused or failed open shows only in the log.
    CloseSelf();
}

void AppScoreForm::OpenStoreLink() {
    const StoreLinkSetting* setting = StoreLink();
    if (setting == nullptr) {
        engine::Log::Warning("store link not opened: " +
                             (storeLinkSetting_.Empty()
                                  ? std::string("no store link setting")
                                  : storeLinkSetting_.Path() + " has not been loaded"));
        return;
    }
    const std::string& url = setting->StoreUrl();
    if (!IsOpenableStoreUrl(url)) {
        engine::Log::Error("store link refused: only an https address is opened, not \"" + url +
                           "\" from " + storeLinkSetting_.Path());
        return;
    }
    if (!engine::UrlOpener::Open(url)) {
        engine::Log::Warning("the desktop could not open the store link " + url);
    }
}

}  // namespace game
