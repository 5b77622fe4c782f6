#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/FrameworkModule.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/procedure/ProcedureBase.h"

namespace framework {

// The framework's procedure state machine: a fixed set of states, one of them current.
class ProcedureComponent : public FrameworkModule {
public:
    static constexpr int kPriority = -10;

    int Priority() const override { return kPriority; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    // Takes the states; each gets OnInit once. Initialising twice is an error.
    void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures);
    // Enters the entrance state; T must be one of the states.
    template <typename T>
    void StartProcedure() {
        Enter(Find<T>());
    }
    // Leaves the current state and enters T.
    template <typename T>
    void ChangeProcedure() {
        ProcedureBase* next = Find<T>();
        if (current_ != nullptr) {
            current_->OnLeave(*this, false);
        }
        Enter(next);
    }
    template <typename T>
    bool HasProcedure() const {
        for (const auto& p : procedures_) {
            if (dynamic_cast<T*>(p.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
    ProcedureBase* CurrentProcedure() const { return current_; }

private:
    template <typename T>
    ProcedureBase* Find() const {
        for (const auto& p : procedures_) {
            if (dynamic_cast<T*>(p.get()) != nullptr) {
                return p.get();
            }
        }
        throw GameFrameworkException(std::string("Can not find procedure '") + typeid(T).name() +
                                     "'.");
    }
    void Enter(ProcedureBase* procedure);

    std::vector<std::unique_ptr<ProcedureBase>> procedures_;
    ProcedureBase* current_ = nullptr;
    bool initialized_ = false;
};

}  // namespace framework
