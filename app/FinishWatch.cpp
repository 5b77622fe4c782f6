/*
 * Subscribes to the finish-line event for as long as the object lives and appends one record per
 * event, reading the level and race time at that moment.
 */
#include "app/FinishWatch.h"

#include "framework/event/EventComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelTimerSystem.h"

namespace app {

namespace {

framework::EventComponent::Handler HandlerOf(FinishWatch* watch) {
    return framework::EventComponent::Handler::Create<&FinishWatch::OnPlayerReachFinishLine>(watch);
}

}  // namespace

FinishWatch::FinishWatch() {
    // Without a hub nothing is subscribed and the list stays empty.
    if (framework::EventComponent* hub = game::Framework::EventComponent()) {
        hub->Subscribe(game::OnPlayerReachFinishLineEventArgs::UniqueId(), HandlerOf(this));
    }
}

FinishWatch::~FinishWatch() {
    // The hub may be gone already: the run shuts the game down before the summary.
    framework::EventComponent* hub = game::Framework::EventComponent();
    const int id = game::OnPlayerReachFinishLineEventArgs::UniqueId();
    // The handler is rebuilt from the same method and object, so it matches the one subscribed.
    // Unsubscribing matters because the hub would otherwise keep a pointer to a destroyed object.
    if (hub != nullptr && hub->Check(id, HandlerOf(this))) {
        hub->Unsubscribe(id, HandlerOf(this));
    }
}

void FinishWatch::OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e) {
    // A system that is absent leaves its field at zero; the finish is still recorded.
    Finish finish;
    if (const game::GameDataSystem* data = game::GameDataSystem::Get()) {
        finish.level = data->Level();
    }
    if (const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get()) {
        finish.raceSeconds = timer->RacingSeconds();
    }
    finishes_.push_back(finish);
}

}  // namespace app
