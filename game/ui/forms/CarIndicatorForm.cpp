/*
 * Shows a marker for each car of the level, a focus marker and a race clock. OnOpen takes a
 * snapshot of the cars, clones the markers from a hidden template and subscribes to crash events,
 * which pass the snapshot on to the focus marker. OnClose drops the markers, the snapshot and the
 * subscription. The clock is separate: StartRaceTimeCount shows it and runs a routine that reads
 * the time through levelLookup. Where a lookup function is not set, the form works with no cars or
 * a time of zero.
 */
#include "game/ui/forms/CarIndicatorForm.h"

#include "engine/assets/ObjectCloner.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/ui/UIConfig.h"
#include "game/ui/forms/FocusIndicator.h"
#include "game/ui/forms/Indicator.h"
#include "game/utility/CommonUtility.h"

namespace game {

int CarIndicatorForm::FormType() const {
    return UIFormType::CarIndicatorForm();
}

std::string CarIndicatorForm::FormatRaceTime(float seconds) {
    return CommonUtility::FormatFloatSecondTime(seconds, false);
}

void CarIndicatorForm::OnInit(void* userData) {
    GameUIFormLogic::OnInit(userData);
    if (indicatorTemplate != nullptr) {
        indicatorTemplate->GetGameObject().SetActive(false);
    }
    // On the form's own object, so the clock stops by itself whenever the screen is hidden.
    routineRunner_ = GetGameObject().AddComponent<engine::RoutineRunner>();
    ShowRaceTime(0.0f);
}

void CarIndicatorForm::OnOpen(void* userData) {
    GameUIFormLogic::OnOpen(userData);
    // Removes markers left from an earlier open, so that reopening does not double them.
    DestroyIndicators();
    currentIndicateCars = levelLookup.currentCars != nullptr ? levelLookup.currentCars()
                                                             : std::vector<CarBaseEntity*>{};
    if (indicatorTemplate != nullptr) {
        engine::GameObject& original = indicatorTemplate->GetGameObject();
        engine::Transform* parent = original.GetTransform().Parent();
        for (CarBaseEntity* car : currentIndicateCars) {
            engine::GameObject* copy = engine::ObjectCloner::Clone(original, parent);
            copy->SetName(original.Name() + "(" + car->Name() + ")");
            // The template was switched off in OnInit, so the copy is switched on explicitly.
            copy->SetActive(true);
            auto* indicator = copy->GetComponent<Indicator>();
            createdIndicators.push_back(indicator);
            indicator->SetTargetCar(car);
        }
    }
    if (focusIndicator != nullptr) {
        focusIndicator->Hide();
    }
    // The clock stays hidden until the race starts: before it, it would only read 00:00 over
    // the home screen's title.
    ShowRaceClock(false);
    // Comes last, so that a crash event finds the car list and the markers already set up.
    Subscribe(true);
}

void CarIndicatorForm::ShowRaceClock(bool show) {
    if (raceTimeText == nullptr) {
        return;
    }
    // The pill behind the text goes with it.
    engine::Transform* pill = raceTimeText->GetGameObject().GetTransform().Parent();
    // The parent is switched only when it is not the form's own object. If the text sits directly
    // under the form, switching the parent would hide the whole form and stop the routines running
    // on it, so the text alone is switched.
    engine::GameObject& clock = pill != nullptr && &pill->GetGameObject() != &GetGameObject()
                                    ? pill->GetGameObject()
                                    : raceTimeText->GetGameObject();
    clock.SetActive(show);
}

void CarIndicatorForm::OnClose(bool isShutdown, void* userData) {
    DestroyIndicators();
    // These are plain pointers to cars the form does not own, so none are kept past the close.
    currentIndicateCars.clear();
    Subscribe(false);
    StopRaceTimeCount();
    // Reset after the routine has stopped, so the next open does not start with the last race's
    // time.
    ShowRaceTime(0.0f);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void CarIndicatorForm::OnDestroy() {
    // Covers a form destroyed without a close. After a normal close subscribed_ is already false,
    // and the call returns early.
    Subscribe(false);
    GameUIFormLogic::OnDestroy();
}

void CarIndicatorForm::DestroyIndicators() {
    for (Indicator* indicator : createdIndicators) {
        engine::GameObject::Destroy(&indicator->GetGameObject());
    }
    // The pointers are of no use once their objects are destroyed; clearing them also makes a
    // repeated call harmless.
    createdIndicators.clear();
}

// Can be called repeatedly with the same value: a call that matches the current state changes
// nothing.
void CarIndicatorForm::Subscribe(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a form freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    if (subscribe == subscribed_ || hub == nullptr) {
        // With no hub this ends up false even when subscribing was asked for, so a later call can
        // still subscribe. With a hub the value stays as it was.
        subscribed_ = subscribe && hub != nullptr;
        return;
    }
    // Built from the same method and object every time, so the handler used to unsubscribe matches
    // the one that was subscribed.
    const auto handler =
        framework::EventComponent::Handler::Create<&CarIndicatorForm::OnEnemyCarCrashed>(this);
    if (subscribe) {
        hub->Subscribe(OnEnemyCarCrashedEventArgs::UniqueId(), handler);
    } else if (hub->Check(OnEnemyCarCrashedEventArgs::UniqueId(), handler)) {
        hub->Unsubscribe(OnEnemyCarCrashedEventArgs::UniqueId(), handler);
    }
    subscribed_ = subscribe;
}

void CarIndicatorForm::OnEnemyCarCrashed(void*, framework::GameEventArgs&) {
    if (focusIndicator != nullptr) {
        focusIndicator->FocusToNearestEnemyCar(currentIndicateCars);
    }
}

void CarIndicatorForm::FocusOnNearestEnemyCar() {
    // Acts only when the first car in the list is an EnemyCarEntity. The empty test has to come
    // before front(), which is undefined on an empty vector. The crash handler above does not make
    // this check.
    if (focusIndicator == nullptr || currentIndicateCars.empty() ||
        dynamic_cast<EnemyCarEntity*>(currentIndicateCars.front()) == nullptr) {
        return;
    }
    focusIndicator->FocusToNearestEnemyCar(currentIndicateCars);
}

void CarIndicatorForm::StartRaceTimeCount() {
    // Stops a count already running, so a second start does not leave two routines writing to the
    // same text.
    StopRaceTimeCount();
    ShowRaceClock(true);
    if (routineRunner_ != nullptr) {
        raceTimeCountCoroutine = routineRunner_->StartRoutine(RaceTimeCount());
    }
}

void CarIndicatorForm::StopRaceTimeCount() {
    if (routineRunner_ != nullptr) {
        routineRunner_->StopRoutine(raceTimeCountCoroutine);
    }
    raceTimeCountCoroutine = engine::RoutineHandle();
}

// Never ends by itself; it runs until StopRaceTimeCount or until its runner stops. Each pass reads
// the time anew instead of adding up the waits, so kRaceTimeRefreshSeconds sets how often the text
// changes and delays do not add up to an error. The first reading is shown before the first wait.
engine::Routine CarIndicatorForm::RaceTimeCount() {
    while (true) {
        ShowRaceTime(levelLookup.realRacingSeconds != nullptr ? levelLookup.realRacingSeconds()
                                                              : 0.0f);
        co_yield engine::Routine::WaitForSecondsRealtime{kRaceTimeRefreshSeconds};
    }
}

void CarIndicatorForm::ShowRaceTime(float seconds) {
    if (raceTimeText != nullptr) {
        raceTimeText->SetText(FormatRaceTime(seconds));
    }
}

}  // namespace game
