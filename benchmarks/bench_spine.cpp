// The game's core loops once warm: dispatching queued events, walking an entity's
// components, updating the system registry. A warm frame must not touch the heap; the
// benchmark fails loudly when it does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/AllocationCounter.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemBase.h"
#include "game/kernel/SystemEntry.h"

namespace {

class PingEventArgs : public framework::GameEventArgs {
public:
    static int UniqueId() {
        // The id is drawn once, on the first call, and stays the same afterwards, so subscribing
        // and firing agree on it.
        static const int id = game::UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
    // Nothing needs clearing, because Create overwrites the only field each time it takes an
    // object from the pool.
    void Clear() override {}
    static PingEventArgs* Create(int value) {
        auto* e = framework::ReferencePool::Acquire<PingEventArgs>();
        e->value = value;
        return e;
    }
    int value = 0;
};

struct Sink {
    long long total = 0;
    void OnPing(void*, framework::GameEventArgs& e) {
        // The cast holds because the sinks are subscribed only under the id of PingEventArgs.
        total += static_cast<PingEventArgs&>(e).value;
    }
};

// Fails the benchmark when the measured loop allocated.
void RequireNoAllocation(benchmark::State& state, long long before) {
    // The caller must read the counter after its warm-up and directly before the loop. With 120
    // before and 123 now, the loop made 3 allocations and the run is reported as an error. The
    // difference is taken first, so allocations made by the reporting itself do not count.
    const long long allocations = bench::allocationCount.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) {
        state.SkipWithError(
            ("a warm loop allocated " + std::to_string(allocations) + " times").c_str());
    }
}

void BM_QueuedEventToThreeHandlers(benchmark::State& state) {
    framework::EventComponent hub;
    Sink sinks[3];
    for (Sink& s : sinks) {
        hub.Subscribe(PingEventArgs::UniqueId(),
                      framework::EventHandler<framework::GameEventArgs>::Create<&Sink::OnPing>(&s));
    }
    // Warm the record pool and the queue.
    for (int i = 0; i < 4; ++i) {
        // Four events wait in the queue at once, while the measured loop never has more than one
        // waiting, so the warm-up reaches a higher load than the loop needs.
        hub.Fire(nullptr, PingEventArgs::Create(1));
    }
    hub.Update(0.0f, 0.0f);
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        hub.Fire(nullptr, PingEventArgs::Create(1));
        // Fire only queues the event; this update delivers it to the three sinks, so one iteration
        // covers the whole round trip.
        hub.Update(0.0f, 0.0f);
    }
    RequireNoAllocation(state, before);
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(BM_QueuedEventToThreeHandlers);

// Each N makes a separate class, which lets twenty systems with the same behaviour be registered
// as twenty different types.
template <int N>
class CountingSystem : public game::SpecificSystemBase<CountingSystem<N>> {
public:
    void OnUpdate(float elapse, float) override { sum += elapse; }
    float sum = 0.0f;
};

template <int... N>
void CreateSystems(std::integer_sequence<int, N...>) {
    (game::SystemBase::New<CountingSystem<N>>(), ...);
}

void BM_RegistryUpdateOfTwentySystems(benchmark::State& state) {
    engine::GameObject* spine = engine::GameObject::Create("Spine");
    spine->AddComponent<game::SystemEntry>();
    CreateSystems(std::make_integer_sequence<int, 20>{});
    // The systems are driven through the main loop, so the measured time is that of a whole frame
    // and not of the registry alone.
    engine::MainLoop& loop = engine::MainLoop::Instance();
    loop.RunFrame(1.0f / 60.0f);
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        loop.RunFrame(1.0f / 60.0f);
    }
    RequireNoAllocation(state, before);
    // The main loop is a single shared instance, so it is shut down before another run builds its
    // own objects.
    loop.Shutdown();
}
BENCHMARK(BM_RegistryUpdateOfTwentySystems);

// A component that does a little work per update; the ids differ so 15 fit on one entity.
class WorkComponent : public game::EntityComponentBase {
public:
    WorkComponent(std::int32_t id, std::int32_t priority) : id_(id), priority_(priority) {}
    std::int32_t ID() const override { return id_; }
    std::int32_t Priority() const override { return priority_; }
    void OnEntityUpdate(float elapse, float) override { accumulated += elapse; }
    float accumulated = 0.0f;

private:
    std::int32_t id_;
    std::int32_t priority_;
};

void BM_EntityWalkOfFifteenComponents(benchmark::State& state) {
    engine::GameObject* object = engine::GameObject::Create("Car");
    auto* entity = object->AddComponent<game::GameEntityLogic>();
    entity->InternalInit(nullptr);
    entity->InternalShow(nullptr);
    for (int i = 0; i < 15; ++i) {
        // The ids run from 1000 to 1014 without repeats. The priorities run from 0 to 10 and then
        // start again at 0, so the components 11 to 14 share theirs with 0 to 3.
        entity->AddComponent(new WorkComponent(1000 + i, i % 11));
    }
    entity->InternalUpdate(0.016f, 0.016f);
    // If some components were missing, the walk would be shorter and look faster than it is, so
    // the run stops with an error before anything is timed.
    if (entity->RunningComponentCount() != 15) {
        state.SkipWithError("the entity did not take its 15 components");
        return;
    }
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        entity->InternalUpdate(0.016f, 0.016f);
    }
    RequireNoAllocation(state, before);
    engine::MainLoop::Instance().Shutdown();
}
BENCHMARK(BM_EntityWalkOfFifteenComponents);

}  // namespace

BENCHMARK_MAIN();
