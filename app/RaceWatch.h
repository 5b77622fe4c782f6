#pragma once

#include <vector>

#include "framework/event/GameEventArgs.h"

namespace app {

// Notes how each race ended, for the launcher's summary: when the player's car crossed a
// finish line, when the last enemy car of a chase crashed, with the level and the race time
// then on the race clock, and how many enemy cars crashed in all; and what each evaluation
// paid.
class RaceWatch {
public:
    struct Ending {
        int level = 0;
        // Game seconds since the race's first touch (slow motion counts slower).
        float raceSeconds = 0.0f;
        // The player's finishing place (1 = first); 0 where there is no place to tell.
        int place = 0;
    };

    // Listens on the game's event hub, which must exist by now.
    RaceWatch();
    ~RaceWatch();
    RaceWatch(const RaceWatch&) = delete;
    RaceWatch& operator=(const RaceWatch&) = delete;

    struct Payment {
        // The ever-growing level counter of the evaluated level.
        int level = 0;
        bool chase = false;
        // The level's race time, real seconds.
        float raceSeconds = 0.0f;
        int reward = 0;
        // The player's coins once the reward was in.
        int coins = 0;
    };

    const std::vector<Ending>& Finishes() const { return finishes_; }
    const std::vector<Payment>& Payments() const { return payments_; }
    const std::vector<Ending>& ChaseEnds() const { return chaseEnds_; }
    int EnemyCrashes() const { return enemyCrashes_; }

    // The hub's handlers.
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);
    void OnEnemyCarCrashedDetail(void* sender, framework::GameEventArgs& e);
    void OnLevelEvaluationComplete(void* sender, framework::GameEventArgs& e);

private:
    void Subscribe(bool subscribe);
    static Ending Now();

    std::vector<Ending> finishes_;
    std::vector<Ending> chaseEnds_;
    std::vector<Payment> payments_;
    int enemyCrashes_ = 0;
};

}  // namespace app
