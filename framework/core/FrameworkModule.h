#pragma once

namespace framework {

// A service of the application framework (events, procedures, entities, UI forms, ...).
// The framework updates its services once per frame, in ascending Priority().
class FrameworkModule {
public:
    virtual ~FrameworkModule() = default;
    virtual int Priority() const { return 0; }
    virtual void Update(float elapseSeconds, float realElapseSeconds) {}
    virtual void Shutdown() {}
};

}  // namespace framework
