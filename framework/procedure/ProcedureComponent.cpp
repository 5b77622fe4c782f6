/*
 * Owns the procedure states and passes init, enter, update, leave and destroy on to them.
 */
#include "framework/procedure/ProcedureComponent.h"

namespace framework {

void ProcedureComponent::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
    if (initialized_) {
        throw GameFrameworkException("Procedure manager is already initialized.");
    }
    procedures_ = std::move(procedures);
    // Set before the OnInit calls, so a nested Initialize throws instead of replacing the vector
    // being walked.
    initialized_ = true;
    for (const auto& p : procedures_) {
        p->OnInit(*this);
    }
}

void ProcedureComponent::Enter(ProcedureBase* procedure) {
    // Set before OnEnter, so a state that changes procedure while entering is itself the one left.
    current_ = procedure;
    current_->OnEnter(*this);
}

void ProcedureComponent::Update(float elapseSeconds, float realElapseSeconds) {
    if (current_ != nullptr) {
        current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
    }
}

void ProcedureComponent::Shutdown() {
    if (current_ != nullptr) {
        current_->OnLeave(*this, true);
        current_ = nullptr;
    }
    for (const auto& p : procedures_) {
        p->OnDestroy(*this);
    }
    procedures_.clear();
    initialized_ = false;
}

}  // namespace framework
