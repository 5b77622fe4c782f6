#pragma once

namespace game {

// Records of every game event type kept ready in the reference pool (each type at most this
// many in flight at once without a new one being made).
inline constexpr int kReadyRecordsPerEventType = 4;

// Registers every game event type with the reference pool and makes its ready records, so the
// first collision, crash or tip of a level does not reach the heap. Called at start-up.
void ReserveGameEventRecords();

}  // namespace game
