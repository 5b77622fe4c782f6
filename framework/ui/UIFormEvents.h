#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/ReferencePool.h"
#include "framework/event/FrameworkEventId.h"
#include "framework/event/GameEventArgs.h"

namespace framework {

class UIForm;
class UIGroup;

// A form finished opening: queued on the event hub after its OnOpen ran.
class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OpenUIFormSuccessEventArgs* Create(UIForm* form, float duration, void* userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
        e->form_ = form;
        e->duration_ = duration;
        e->userData_ = userData;
        return e;
    }
    void Clear() override {
        form_ = nullptr;
        duration_ = 0.0f;
        userData_ = nullptr;
    }

    UIForm* Form() const { return form_; }
    // Seconds from the request to the delivery of the asset; 0 for a reused instance.
    float Duration() const { return duration_; }
    void* UserData() const { return userData_; }

private:
    UIForm* form_ = nullptr;
    float duration_ = 0.0f;
    void* userData_ = nullptr;
};

// A form could not be opened: its asset is missing or broken, or it has no UIFormLogic.
class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OpenUIFormFailureEventArgs* Create(int serialId, std::string assetPath,
                                              std::string groupName, std::string errorMessage,
                                              void* userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
        e->serialId_ = serialId;
        e->uiFormAssetName_ = std::move(assetPath);
        e->uiGroupName_ = std::move(groupName);
        e->errorMessage_ = std::move(errorMessage);
        e->userData_ = userData;
        return e;
    }
    void Clear() override {
        serialId_ = 0;
        uiFormAssetName_.clear();
        uiGroupName_.clear();
        errorMessage_.clear();
        userData_ = nullptr;
    }

    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    const std::string& UIGroupName() const { return uiGroupName_; }
    // Names the asset path.
    const std::string& ErrorMessage() const { return errorMessage_; }
    void* UserData() const { return userData_; }

private:
    int serialId_ = 0;
    std::string uiFormAssetName_;
    std::string uiGroupName_;
    std::string errorMessage_;
    void* userData_ = nullptr;
};

// A form was closed; its instance went back to the pool.
class CloseUIFormCompleteEventArgs final : public GameEventArgs {
public:
    static int UniqueId() {
        static const int id = NextFrameworkEventId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    // The path is copied into the record's own string, whose room a reused record keeps.
    static CloseUIFormCompleteEventArgs* Create(int serialId, const std::string& assetPath,
                                                UIGroup* group, void* userData) {
        auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
        e->serialId_ = serialId;
        e->uiFormAssetName_ = assetPath;
        e->uiGroup_ = group;
        e->userData_ = userData;
        return e;
    }
    void Clear() override {
        serialId_ = 0;
        uiFormAssetName_.clear();
        uiGroup_ = nullptr;
        userData_ = nullptr;
    }

    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    UIGroup* GetUIGroup() const { return uiGroup_; }
    void* UserData() const { return userData_; }

private:
    int serialId_ = 0;
    std::string uiFormAssetName_;
    UIGroup* uiGroup_ = nullptr;
    void* userData_ = nullptr;
};

}  // namespace framework
