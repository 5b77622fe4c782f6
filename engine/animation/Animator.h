#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Transform;

// Plays the transform clips of a controller by state name. A clip is sampled once on Play and
// then every Update; a one-shot clip keeps writing its last frame until another state plays,
// so the pose it ends in stays put.
//
// The state "Empty" always exists and plays nothing: it puts every transform any clip of this
// animator has moved back to the local pose it had before the first clip touched it. Curves
// reach their transforms by child path; paths are looked up whenever they are written, so a
// child destroyed mid-clip is simply skipped.
//
// Playing a clip binds it anew (a child may have been replaced since the last play), into
// storage sized for every clip of the controller when the controller was set, so playing a
// state during a level does not reach the heap.
class Animator : public Behaviour {
public:
    static constexpr std::string_view kEmptyState = "Empty";
    // After gameplay's Update, so the pose a clip writes is the one the frame ends with.
    static constexpr int kExecutionOrder = 100;

    Animator() = default;
    explicit Animator(const AnimatorController* controller) : controller_(controller) {
        PrepareStorage();
    }

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Not owned. Changing it goes to "Empty" without touching the pose, since the current
    // clip belongs to the old controller.
    const AnimatorController* Controller() const { return controller_; }
    void SetController(const AnimatorController* controller);

    // Plays the state's clip from its start, even when it is the current state. A state the
    // controller lacks logs a warning and changes nothing. Throws std::invalid_argument when
    // the clip animates a property that does not exist.
    void Play(std::string_view stateName);

    // "Empty" until a clip state plays.
    const std::string& CurrentStateName() const { return currentStateName_; }
    // nullptr in "Empty".
    const AnimationClip* CurrentClip() const { return clip_; }
    // A clip is playing and has not reached its end (looping clips never do).
    bool IsPlaying() const;
    // Seconds into the current state, speed applied.
    float StateTime() const { return time_; }
    // State time over clip length; past 1 once a one-shot clip has ended, and its whole part
    // counts the loops of a looping clip. 0 in "Empty".
    float NormalizedTime() const;

    // Multiplies the time the clip advances by; 0 freezes it.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Advance with the real frame time, so the clip keeps going in slow motion and pauses.
    bool UseUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool useUnscaledTime) { useUnscaledTime_ = useUnscaledTime; }

protected:
    void Update() override;

private:
    // The curves of the current clip that drive one transform.
    struct Target {
        std::string path;
        std::vector<std::pair<TransformProperty, const AnimationCurve*>> curves;
        // Rotation is written as a whole; channels the clip leaves alone keep the angles the
        // transform had when the clip started (re-reading them each frame could pick another
        // of the equivalent Euler triples and flip the object).
        Vector3 startEuler{0.0f};
        bool position = false;
        bool rotation = false;
        bool scale = false;
        // The transform was there when the clip started; a child missing then is left out of
        // the whole clip.
        bool bound = false;
    };
    struct Pose {
        std::string path;
        Vector3 localPosition{0.0f};
        Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 localScale{1.0f};
    };

    // Sizes the target, pose and state name storage for every clip of the controller.
    void PrepareStorage();
    // Fills the first targetCount_ targets with the clip's paths and curves (transforms not
    // looked up yet); curves naming an unknown property are left out.
    void BuildTargets(const AnimationClip& clip);
    void BindClip(const AnimationClip& clip);
    void RememberPose(const std::string& path, const Transform& transform);
    void RestorePoses();
    void Sample();
    void GoEmpty();

    const AnimatorController* controller_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    std::string currentStateName_{kEmptyState};
    // The current clip's targets are the first targetCount_; the rest keep their buffers for
    // the next clip.
    std::vector<Target> targets_;
    std::size_t targetCount_ = 0;
    // In the order the transforms were first animated.
    std::vector<Pose> originalPoses_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool useUnscaledTime_ = false;
};

}  // namespace engine
