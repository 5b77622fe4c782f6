/*
 * Fills the reference pool ahead of play by walking a compile-time list of event types and asking
 * for the same number of records for each. A type left off the list gets nothing reserved here.
 */
#include "game/events/GameEventRecords.h"

#include "framework/core/ReferencePool.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/FormEvents.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnEnemyCarTimeStopTipEventArgs.h"
#include "game/events/OnGameFocusChangedEventArgs.h"
#include "game/events/OnLevelEvaluationCompleteEventArgs.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/OnQualityLevelChangedEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/events/PlayerCarStartBoostEvents.h"
#include "game/events/PlayerTouchEvents.h"

namespace game {

namespace {

// The comma fold expands to one pool call per type, run from left to right, so a single argument
// list drives the whole reservation.
template <typename... Events>
void Reserve() {
    (framework::ReferencePool::Reserve<Events>(kReadyRecordsPerEventType), ...);
}

}  // namespace

// The 22 types listed, at 4 records each, ask for 88 records. A new event type has to be added
// here by hand, along with the header that defines it, since nothing collects the types
// automatically.
void ReserveGameEventRecords() {
    Reserve<OnCollideAccelerationAreaGlobalEventArgs, OnCollideAccelerationAreaInnerEventArgs,
            OnFormOpenedEventArgs, OnFormClosedEventArgs, OnCoinCountChangedEventArgs,
            OnEnemyCarCollideOtherCarInnerEventArgs, OnEnemyCarCrashedEventArgs,
            OnEnemyCarCrashedDetailEventArgs, OnEnemyCarTimeStopTipEventArgs,
            OnGameFocusChangedEventArgs, OnLevelEvaluationCompleteEventArgs,
            OnLevelRaceStartedEventArgs, OnPlayerReachFinishLineEventArgs,
            OnQualityLevelChangedEventArgs, OnObstacleCollideInnerEventArgs,
            OnPlayerCollideOtherCarInnerEventArgs, OnCollideByPlayerCarInnerEventArgs,
            OnCollideRoadObstacleInnerEventArgs, OnPlayerCarStartBoostEndInnerEventArgs,
            OnPlayerTouchDownEventArgs, OnPlayerTouchUpEventArgs, OnPlayerDraggingEventArgs>();
}

}  // namespace game
