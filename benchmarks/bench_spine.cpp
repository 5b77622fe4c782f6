// The game's core loops once warm: dispatching queued events, walking an entity's
// components, updating the system registry. A warm frame must not touch the heap; the
// benchmark fails loudly when it does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/AllocationCounter.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "game/core/Framework.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"

namespace {

class PingEventArgs : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = game::UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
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
    void OnPing(void*, framework::GameEventArgs& e) { total += static_cast<PingEventArgs&>(e).value; }
};

// Fails the benchmark when the measured loop allocated.
void RequireNoAllocation(benchmark::State& state, long long before) {
    const long long allocations = bench::allocationCount.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) {
        state.SkipWithError(("a warm loop allocated " + std::to_string(allocations) +
                             " times").c_str());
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
        hub.Fire(nullptr, PingEventArgs::Create(1));
    }
    hub.Update(0.0f, 0.0f);
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        hub.Fire(nullptr, PingEventArgs::Create(1));
        hub.Update(0.0f, 0.0f);
    }
    RequireNoAllocation(state, before);
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(BM_QueuedEventToThreeHandlers);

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
    engine::MainLoop& loop = engine::MainLoop::Instance();
    loop.RunFrame(1.0f / 60.0f);
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        loop.RunFrame(1.0f / 60.0f);
    }
    RequireNoAllocation(state, before);
    loop.Shutdown();
}
BENCHMARK(BM_RegistryUpdateOfTwentySystems);

}  // namespace

BENCHMARK_MAIN();
