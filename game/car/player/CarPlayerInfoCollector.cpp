/*
 * Gathers race statistics for the player's car from two event sources. The car's inner events
 * count obstacle contacts and boost strips in every level, while the hub's touch and finish events
 * are listened to only in levels the game setting names. Time adds up in OnEntityUpdate and drag
 * distance in OnPlayerDragging until ReportOperation sends both and resets them. The distance is
 * taken from the steering component's last sampled delta, not from the event, so it stays 0 on a
 * car without that component.
 */
#include "game/car/player/CarPlayerInfoCollector.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarControlInput.h"
#include "game/car/player/CarPlayerControlInput.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "game/report/ReportEventSystem.h"

namespace game {

namespace {

// Gives 0 when there is no data system; the result both selects the subscriptions and goes out as
// the level number of the gesture report.
int CurrentLevel() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data != nullptr ? data->CurrentLevel() : 0;
}

}  // namespace

void CarPlayerInfoCollector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // The lookup uses the id of CarControlInput, since CarPlayerControlInput declares none of its
    // own. It is done once, so an input added to the car after this point is not picked up.
    carPlayerControlInput_ = GetEntityComponent<CarPlayerControlInput>(CarControlInput::UniqueId());
    SubscribeInnerEvent(OnObstacleCollideInnerEventArgs::UniqueId(),
                        EventHandler::Create<&CarPlayerInfoCollector::OnObstacleCollide>(this));
    SubscribeInnerEvent(
        OnCollideAccelerationAreaInnerEventArgs::UniqueId(),
        EventHandler::Create<&CarPlayerInfoCollector::OnCollideAccelerationArea>(this));
    Subscribe(true);
}

void CarPlayerInfoCollector::OnComponentDetach() {
    Subscribe(false);
    UnSubscribeInnerEvent(OnObstacleCollideInnerEventArgs::UniqueId(),
                          EventHandler::Create<&CarPlayerInfoCollector::OnObstacleCollide>(this));
    UnSubscribeInnerEvent(
        OnCollideAccelerationAreaInnerEventArgs::UniqueId(),
        EventHandler::Create<&CarPlayerInfoCollector::OnCollideAccelerationArea>(this));
    carPlayerControlInput_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

// Attaching decides which hub events this level needs and stores the answer in the two flags;
// detaching only reads them. Without a game setting both flags stay false and no hub event reaches
// this component.
void CarPlayerInfoCollector::Subscribe(bool subscribe) {
    framework::EventComponent* hub = Framework::EventComponent();
    if (subscribe) {
        // Read once, so the detach undoes exactly what was done here even if the level
        // counter moves on meanwhile.
        operationSubscribed_ = false;
        finishSubscribed_ = false;
        const GameSetting* setting = SettingUtility::GameSetting();
        const int level = CurrentLevel();
        if (setting != nullptr) {
            // With entries 2 and 5 and level 5, the flag is still false after 2 and true after 5;
            // the "or" keeps it true through entries that follow.
            for (int entry : setting->OperationLevel()) {
                operationSubscribed_ = operationSubscribed_ || entry == level;
            }
            finishSubscribed_ = setting->RaceLevel() == level;
        }
    }
    if (hub == nullptr) {
        return;
    }
    using Handler = framework::EventHandler<framework::GameEventArgs>;
    const Handler drag = Handler::Create<&CarPlayerInfoCollector::OnPlayerDragging>(this);
    const Handler up = Handler::Create<&CarPlayerInfoCollector::OnPlayerTouchUp>(this);
    const Handler down = Handler::Create<&CarPlayerInfoCollector::OnPlayerTouchDown>(this);
    const Handler finish = Handler::Create<&CarPlayerInfoCollector::OnPlayerReachFinishLine>(this);
    // The hub takes a handler once per event, so a level listed twice is measured once.
    if (operationSubscribed_) {
        if (subscribe) {
            hub->Subscribe(OnPlayerDraggingEventArgs::UniqueId(), drag);
            hub->Subscribe(OnPlayerTouchUpEventArgs::UniqueId(), up);
            hub->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(), down);
        } else {
            hub->Unsubscribe(OnPlayerDraggingEventArgs::UniqueId(), drag);
            hub->Unsubscribe(OnPlayerTouchUpEventArgs::UniqueId(), up);
            hub->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(), down);
        }
    }
    if (finishSubscribed_) {
        if (subscribe) {
            hub->Subscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), finish);
        } else {
            hub->Unsubscribe(OnPlayerReachFinishLineEventArgs::UniqueId(), finish);
        }
    }
}

void CarPlayerInfoCollector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    if (IsTimeCount) {
        // Sums elapseSeconds, not the real time, so frames in which the steering sees no elapsed
        // time add nothing here either.
        timer_ += elapseSeconds;
    }
}

void CarPlayerInfoCollector::OnObstacleCollide(void* sender, framework::GameEventArgs& e) {
    ++hitStaticObstacleCount_;
}

void CarPlayerInfoCollector::OnCollideAccelerationArea(void* sender, framework::GameEventArgs& e) {
    ++accelerateCount_;
}

void CarPlayerInfoCollector::OnPlayerTouchDown(void* sender, framework::GameEventArgs& e) {
    // Only starts the clock. If it is already running, the time counted before this touch stays
    // part of the gesture.
    IsTimeCount = true;
}

void CarPlayerInfoCollector::OnPlayerDragging(void* sender, framework::GameEventArgs& e) {
    if (carPlayerControlInput_ != nullptr) {
        // The absolute value makes this the length of the path, not the net shift: deltas of 30
        // and then -20 add up to 50, not 10.
        dragDistanceX_ += std::fabs(carPlayerControlInput_->DragDelta().x);
    }
}

void CarPlayerInfoCollector::OnPlayerTouchUp(void* sender, framework::GameEventArgs& e) {
    ReportOperation();
}

void CarPlayerInfoCollector::PlayerInfoReportInEvaluation() {
    // Does not look at operationSubscribed_, so a report also goes out in levels where gestures
    // are not measured; its drag share is 0 there.
    ReportOperation();
}

void CarPlayerInfoCollector::ReportOperation() {
    if (ReportEventSystem* reports = ReportEventSystem::Get()) {
        // The distance is sent as a share of the screen width: 540 pixels on a screen 1080 wide
        // give 0.5. As back and forth movement adds up, the share can exceed 1.
        const int width = engine::Screen::Width();
        // A screen without width (headless before the first frame) reports no share.
        const float share = width > 0 ? dragDistanceX_ / static_cast<float>(width) : 0.0f;
        reports->ReportLevelOperation(timer_, share, CurrentLevel());
    }
    // The reset stands outside the check for the report system, so a gesture that could not be
    // sent does not spill into the next one.
    IsTimeCount = false;
    timer_ = 0.0f;
    dragDistanceX_ = 0.0f;
}

void CarPlayerInfoCollector::OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e) {
    if (ReportEventSystem* reports = ReportEventSystem::Get()) {
        // rank counts the opponents already across the line, so 0 becomes place 1.
        reports->ReportGuide3(rank + 1);
    }
}

}  // namespace game
