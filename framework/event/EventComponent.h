#pragma once

#include "framework/core/FrameworkModule.h"
#include "framework/event/EventPool.h"
#include "framework/event/GameEventArgs.h"

namespace framework {

// The global event hub: several handlers per id, events without handlers allowed, queued
// events dispatched once per frame in firing order. It updates after every other service, so
// whatever the services fire in a frame is delivered in that frame.
class EventComponent : public FrameworkModule {
public:
    using Handler = EventHandler<GameEventArgs>;
    static constexpr int kPriority = 1000;

    EventComponent();

    int Priority() const override { return kPriority; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    int EventHandlerCount() const { return pool_.EventHandlerCount(); }
    int EventCount() const { return pool_.EventCount(); }
    int Count(int id) const { return pool_.Count(id); }
    bool Check(int id, const Handler& handler) const { return pool_.Check(id, handler); }
    void Subscribe(int id, const Handler& handler) { pool_.Subscribe(id, handler); }
    void Unsubscribe(int id, const Handler& handler) { pool_.Unsubscribe(id, handler); }
    void SetDefaultHandler(const Handler& handler) { pool_.SetDefaultHandler(handler); }
    // Queued: handlers run in the hub's next dispatch, not inside this call.
    void Fire(void* sender, GameEventArgs* e) { pool_.Fire(sender, e); }
    // Immediate: handlers run inside this call.
    void FireNow(void* sender, GameEventArgs* e) { pool_.FireNow(sender, e); }

private:
    EventPool<GameEventArgs> pool_;
};

}  // namespace framework
