#pragma once

#include <functional>

#include "framework/core/ReferencePool.h"

namespace game {

class GameUIFormLogic;

// One open request of UISystem, handed to the form manager as its user data. Taken from the
// reference pool and given back once the manager reports success or failure, so opening a
// form allocates no request once the pool is warm.
class OpenFormData final : public framework::IReference {
public:
    using OpenComplete = std::function<void(GameUIFormLogic*)>;
    using OpenFailure = std::function<void()>;

    // What the caller handed to the open; the form's open step receives it.
    void* openUserData = nullptr;
    int formType = -1;
    OpenComplete onComplete;
    // Called when the manager could not open the form. UISystem's own opens leave it empty.
    OpenFailure onFailure;

    static OpenFormData* Create(int formType, OpenComplete onComplete, void* openUserData) {
        auto* data = framework::ReferencePool::Acquire<OpenFormData>();
        data->formType = formType;
        data->onComplete = std::move(onComplete);
        data->openUserData = openUserData;
        return data;
    }

    void Clear() override {
        openUserData = nullptr;
        formType = -1;
        onComplete = nullptr;
        onFailure = nullptr;
    }
};

}  // namespace game
