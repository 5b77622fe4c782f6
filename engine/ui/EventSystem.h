#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns pointer input into UI events. The host (or the autopilot) queues pointer downs, moves
// and ups as they come; Process(), called by the host in the Input phase, delivers them in
// order. Positions are screen pixels, origin at the bottom-left corner, y up; a host whose
// platform counts y from the top passes Screen::Height() - y.
//
// A raycast hits the top-most raycast target (see Graphic), in the reverse of the order the
// canvases draw in (see Canvas). Each pointer id is tracked on its own, so several fingers can
// press, drag and release at once. Routing follows the common rules of UI toolkits:
// - down: the top-most raycast target under the pointer is hit; the pointer-down goes to the
//   nearest handler up from it, which becomes the press target (or, when nothing handles the
//   press, the nearest click handler does); the nearest drag handler up from the hit gets
//   initialise-potential-drag and becomes the drag target;
// - move: once the pointer is the drag threshold away from where it went down (or at once
//   when useDragThreshold was turned off), the drag target gets begin-drag and then a drag on
//   every move; a drag ends the chance of a click, and a press target that is not the drag
//   target gets its pointer-up right then;
// - up: a last move to the release point first, then pointer-up on the press target, a click
//   when the press target is also the nearest click handler up from the object under the
//   pointer and the press is still eligible, a drop up from the object under the pointer and
//   end-drag on the drag target when dragging;
// - enter and exit follow the object under the pointer on down and move; lifting the pointer
//   exits everything (pointers are fingers, there is no hover after release).
class EventSystem {
public:
    // In points of 1/160 inch, so a finger has to travel the same distance on every display.
    static constexpr float kDefaultDragThreshold = 10.0f;
    static constexpr float kPointsPerInch = 160.0f;
    // Real seconds between two presses on one object that still count as one multi-click.
    static constexpr double kMultiClickTime = 0.3;

    static EventSystem& Instance();
    // Drops queued input and every pointer without sending anything; back to the defaults.
    void Reset();

    void PointerDown(int pointerId, const Vector2& screenPosition,
                     PointerButton button = PointerButton::Left);
    void PointerMove(int pointerId, const Vector2& screenPosition);
    void PointerUp(int pointerId, const Vector2& screenPosition);
    int QueuedCount() const { return static_cast<int>(queue_.size()); }
    // Delivers everything queued so far; input queued by handlers waits for the next call.
    void Process();

    float DragThreshold() const { return dragThreshold_; }
    // Negative values count as 0 (drag from the first move).
    void SetDragThreshold(float points);
    // The threshold in pixels at the current Screen::Dpi().
    float PixelDragThreshold() const;

    // Whether the pointer is down or hovering over a raycast target, as of the last event
    // processed for it.
    bool IsPointerOverGameObject(int pointerId) const;
    // The same for any pointer.
    bool IsPointerOverGameObject() const;
    bool IsPointerDown(int pointerId) const;
    // The pointer's record; nullptr for an id never seen.
    const PointerEventData* GetPointerData(int pointerId) const;

    // The top-most raycast target at the point (invalid when none).
    static RaycastResult Raycast(const Vector2& screenPoint);
    // Every raycast target at the point, top-most first.
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);

private:
    enum class InputKind { Down, Move, Up };
    struct QueuedInput {
        InputKind kind;
        int pointerId;
        Vector2 position;
        PointerButton button;
    };
    struct PointerState;

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    PointerState& StateFor(int pointerId);
    void HandleDown(PointerState& state, const Vector2& position, PointerButton button);
    void HandleMove(PointerState& state, const Vector2& position);
    void HandleUp(PointerState& state, const Vector2& position);
    void UpdatePosition(PointerState& state, const Vector2& position);
    void ProcessDrag(PointerState& state);
    void UpdateHover(PointerState& state, GameObject* newEnter);
    void ForgetDeadLinks();
    static void RememberLinks(PointerState& state);

    std::vector<QueuedInput> queue_;

    std::vector<QueuedInput> processing_;
    std::map<int, std::unique_ptr<PointerState>> pointers_;
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace engine
