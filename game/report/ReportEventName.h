#pragma once

namespace game {

// The event names the analytics services know. They are matched case-sensitively on the
// services' side, so the lower-case "pri" and "pub" of the last ones stay as they are.
struct ReportEventName {
    static constexpr const char* Register = "qx_Pub_Progress_Res";
    static constexpr const char* StartLoadingTime = "qx_Pub_Progress_StartLoading";
    static constexpr const char* LevelLoadingTime = "qx_Pub_Progress_LevelLoading";
    static constexpr const char* LevelStart = "qx_Pub_Progress_Start";
    static constexpr const char* LevelOperation = "qx_Pri_Progress_Operation";
    static constexpr const char* LevelComplete = "qx_Pub_Progress_Result";
    static constexpr const char* EvaluationComplete = "qx_Pub_Progress_Finish";
    static constexpr const char* ChaseProgress = "qx_Pri_Progress_Chase";
    static constexpr const char* EnemyHit = "qx_Pri_Progress_Hit";
    static constexpr const char* Tutorial = "qx_Pri_Progress_Guide";
    static constexpr const char* Tutorial3 = "qx_Pri_Progress_Guide3";
    static constexpr const char* ProgressTap = "qx_pri_Progress_Tap";
    static constexpr const char* ProgressStart = "qx_pub_Progress_Start";
    static constexpr const char* ProgressUpgrade = "qx_pri_Progress_Upgrade";

    ReportEventName() = delete;
};

}  // namespace game
