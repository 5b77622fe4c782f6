/*
 * Keeps the results of a run in memory by listening to three events on the game's hub. The
 * constructor and destructor both go through Subscribe, which adds or removes the same three
 * handlers. The finish and crash handlers take a snapshot of the level and race clock through Now,
 * while the payment handler copies its figures from the event itself. The stored lists stay
 * readable after the game has shut down, which is when the launcher prints them.
 */
#include "app/RaceWatch.h"

#include "framework/event/EventComponent.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/data/GameDataSystem.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnLevelEvaluationCompleteEventArgs.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelTimerSystem.h"

namespace app {

RaceWatch::RaceWatch() {
    Subscribe(true);
}

RaceWatch::~RaceWatch() {
    Subscribe(false);
}

void RaceWatch::Subscribe(bool subscribe) {
    // The hub may be gone already: the run shuts the game down before the summary.
    framework::EventComponent* hub = game::Framework::EventComponent();
    if (hub == nullptr) {
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // The handlers are bound to this object and built afresh on each call, so removal relies on
    // the hub matching them by method and object, not by identity.
    const Handler finish = Handler::Create<&RaceWatch::OnPlayerReachFinishLine>(this);
    const Handler crash = Handler::Create<&RaceWatch::OnEnemyCarCrashedDetail>(this);
    const Handler paid = Handler::Create<&RaceWatch::OnLevelEvaluationComplete>(this);
    const int finishId = game::OnPlayerReachFinishLineEventArgs::UniqueId();
    const int crashId = game::OnEnemyCarCrashedDetailEventArgs::UniqueId();
    const int paidId = game::OnLevelEvaluationCompleteEventArgs::UniqueId();
    if (subscribe) {
        hub->Subscribe(finishId, finish);
        hub->Subscribe(crashId, crash);
        hub->Subscribe(paidId, paid);
        return;
    }
    // Each subscription is checked on its own, so one that is already gone does not keep the
    // others from being removed.
    if (hub->Check(paidId, paid)) {
        hub->Unsubscribe(paidId, paid);
    }
    if (hub->Check(finishId, finish)) {
        hub->Unsubscribe(finishId, finish);
    }
    if (hub->Check(crashId, crash)) {
        hub->Unsubscribe(crashId, crash);
    }
}

// A system that does not exist leaves its field at zero, so a result is still recorded. The place
// is left at 0 for the caller to fill in.
RaceWatch::Ending RaceWatch::Now() {
    Ending ending;
    if (const game::GameDataSystem* data = game::GameDataSystem::Get()) {
        ending.level = data->Level();
    }
    if (const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get()) {
        ending.raceSeconds = timer->RacingSeconds();
    }
    return ending;
}

void RaceWatch::OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e) {
    Ending finish = Now();
    // The opponents that crossed first have counted themselves on the player's statistics.
    const game::PlayerCarEntity* car =
        static_cast<game::OnPlayerReachFinishLineEventArgs&>(e).PlayerCarEntity();
    if (car != nullptr) {
        if (const auto* statistics = car->GetComponent<game::CarPlayerInfoCollector>(
                game::CarPlayerInfoCollector::UniqueId())) {
            // The rank counts from zero: with two opponents already across the line it is 2, which
            // gives place 3. Without a car or its statistics the place stays 0 and the launcher
            // leaves it out.
            finish.place = statistics->rank + 1;
        }
    }
    finishes_.push_back(finish);
}

void RaceWatch::OnEnemyCarCrashedDetail(void* sender, framework::GameEventArgs& e) {
    ++enemyCrashes_;
    if (static_cast<game::OnEnemyCarCrashedDetailEventArgs&>(e).IsLastEnemyCar()) {
        chaseEnds_.push_back(Now());
    }
}

void RaceWatch::OnLevelEvaluationComplete(void* sender, framework::GameEventArgs& e) {
    const auto& paid = static_cast<game::OnLevelEvaluationCompleteEventArgs&>(e);
    // The values follow the declaration order of Payment; reward and coins are both integers, so
    // swapping them would still compile.
    payments_.push_back({paid.Level(), paid.IsChaseLevel(), paid.LevelPassTime(), paid.RewardCoin(),
                         paid.CoinCount()});
}

}  // namespace app
