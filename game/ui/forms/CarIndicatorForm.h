#pragma once

#include <tuple>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/event/GameEventArgs.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class RoutineRunner;
class Text;
}  // namespace engine

namespace game {

class CarBaseEntity;
class FocusIndicator;
class Indicator;

// What the car indicator screen asks of the level, which sits above the screens: the level's
// enemy or racing-opponent cars and the race clock's wall-time seconds. The level installs it
// before it opens the screen; without it there are no cars and the clock reads 0.
struct CarIndicatorLevelLookup {
    std::vector<CarBaseEntity*> (*currentCars)() = nullptr;
    float (*realRacingSeconds)() = nullptr;
};

// The race overlay of a level with opponents: one marker per enemy car or racing opponent,
// the focus marker on the nearest enemy car after each crash, and the race clock.
class CarIndicatorForm : public GameUIFormLogic {
public:
    // Real seconds between two writes of the race clock.
    static constexpr float kRaceTimeRefreshSeconds = 0.2f;

    using LevelLookup = CarIndicatorLevelLookup;
    static void InstallLevelLookup(LevelLookup lookup) { levelLookup = lookup; }
    static const LevelLookup& InstalledLevelLookup() { return levelLookup; }

    int FormType() const override;

    // From the race's first touch: writes the race clock every kRaceTimeRefreshSeconds of
    // real time, the first time at once. A count already running starts over.
    void StartRaceTimeCount();
    // At the start of a chase: the focus marker goes to the nearest enemy car. Nothing in a
    // race level.
    void FocusOnNearestEnemyCar();

    // "mm:ss"; negative times read as 0.
    static std::string FormatRaceTime(float seconds);

    const std::vector<Indicator*>& CreatedIndicators() const { return createdIndicators; }
    const std::vector<CarBaseEntity*>& CurrentIndicateCars() const { return currentIndicateCars; }
    FocusIndicator* GetFocusIndicator() const { return focusIndicator; }
    Indicator* IndicatorTemplate() const { return indicatorTemplate; }
    engine::Text* RaceTimeText() const { return raceTimeText; }
    bool IsRaceTimeCounting() const { return raceTimeCountCoroutine.IsRunning(); }

    static constexpr auto Fields() {
        using S = CarIndicatorForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("focusIndicator", &S::focusIndicator),
                            engine::Field("indicatorTemplate", &S::indicatorTemplate),
                            engine::Field("raceTimeText", &S::raceTimeText)));
    }

protected:
    void OnInit(void* userData) override;
    // Takes the level's cars and gives each a marker cloned from the template.
    void OnOpen(void* userData) override;
    // Destroys the markers, stops the clock and sets it back to "00:00".
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void OnEnemyCarCrashed(void* sender, framework::GameEventArgs& e);
    void Subscribe(bool subscribe);
    void DestroyIndicators();
    void StopRaceTimeCount();
    void ShowRaceTime(float seconds);
    // Shows or hides the race clock with the pill it sits on.
    void ShowRaceClock(bool show);
    engine::Routine RaceTimeCount();

    static inline LevelLookup levelLookup{};

    FocusIndicator* focusIndicator = nullptr;
    // Hidden; every marker is a copy of it under the same parent.
    Indicator* indicatorTemplate = nullptr;
    engine::Text* raceTimeText = nullptr;

    std::vector<Indicator*> createdIndicators;
    std::vector<CarBaseEntity*> currentIndicateCars;
    engine::RoutineRunner* routineRunner_ = nullptr;
    engine::RoutineHandle raceTimeCountCoroutine;
    bool subscribed_ = false;
};

}  // namespace game
