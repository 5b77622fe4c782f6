#pragma once

namespace framework {

class ProcedureComponent;

// One state of the framework's procedure state machine.
class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;

    virtual void OnInit(ProcedureComponent& owner) {}
    virtual void OnEnter(ProcedureComponent& owner) {}
    virtual void OnUpdate(ProcedureComponent& owner, float elapseSeconds, float realElapseSeconds) {
    }
    virtual void OnLeave(ProcedureComponent& owner, bool isShutdown) {}
    virtual void OnDestroy(ProcedureComponent& owner) {}
};

}  // namespace framework
