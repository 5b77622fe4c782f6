#pragma once

#include "framework/procedure/ProcedureBase.h"
#include "framework/procedure/ProcedureComponent.h"

namespace game {

// The framework's procedure state plus the state machine that owns it.
class GameProcedureBase : public framework::ProcedureBase {
public:
    void OnInit(framework::ProcedureComponent& owner) override { this->owner = &owner; }

    // Switches the framework's state machine to state T. The game has one state and never
    // switches; this exists for completeness of the framework contract.
    template <typename T>
    void ChangeProcedure() {
        owner->ChangeProcedure<T>();
    }

protected:
    framework::ProcedureComponent* owner = nullptr;
};

}  // namespace game
