#pragma once

#include "game/core/SystemBase.h"

namespace game {

// The analytics reporter. Until the analytics clients land it only counts what it was asked to
// report, so the flow that calls it can already run.
class ReportEventSystem : public SpecificSystemBase<ReportEventSystem> {
public:
    void ReportGameLaunch() { ++gameLaunchReports_; }
    int GameLaunchReports() const { return gameLaunchReports_; }

private:
    int gameLaunchReports_ = 0;
};

}  // namespace game
