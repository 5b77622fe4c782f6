#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct EventSystem::PointerState {
    static constexpr std::size_t kLinkCount = 7;

    PointerEventData data;
    bool pressed = false;
    // Down, or moved without a press (a mouse hovering).
    bool present = false;
    // The press target of the previous press, for counting multi-clicks.
    GameObject* lastPress = nullptr;
    // Instance ids of the linked objects when they were linked. An object freed at the end
    // of a frame may have its address reused, so an address alone does not prove a link.
    std::array<std::uint64_t, kLinkCount> linkIds{};

    std::array<GameObject**, kLinkCount> Links() {
        return {&data.pointerPress,
                &data.rawPointerPress,
                &data.pointerDrag,
                &data.pointerEnter,
                &data.pointerCurrentRaycast.gameObject,
                &data.pointerPressRaycast.gameObject,
                &lastPress};
    }
};

namespace {

template <typename Handler, typename Method>
bool Send(GameObject* target, PointerEventData& data, Method method) {
    return ExecuteEvents::Execute<Handler>(target, data, method);
}

// The object itself and every ancestor.
bool IsSelfOrAncestor(const GameObject* candidate, const GameObject* of) {
    for (const Transform* t = of != nullptr ? &of->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (&t->GetGameObject() == candidate) {
            return true;
        }
    }
    return false;
}

GameObject* ParentOf(const GameObject* object) {
    const Transform* parent = object->GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

// A graphic link survives only while the graphic is still one of its object's components.
void ForgetDeadGraphic(RaycastResult& result) {
    if (result.gameObject == nullptr) {
        result.graphic = nullptr;
        return;
    }
    const auto& components = result.gameObject->Components();
    const bool alive = std::any_of(components.begin(), components.end(), [&](const auto& c) {
        return c.get() == static_cast<const Component*>(result.graphic);
    });
    if (!alive) {
        result = RaycastResult{};
    }
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

void EventSystem::Reset() {
    queue_.clear();
    pointers_.clear();
    dragThreshold_ = kDefaultDragThreshold;
}

void EventSystem::PointerDown(int pointerId, const Vector2& screenPosition, PointerButton button) {
    queue_.push_back(QueuedInput{InputKind::Down, pointerId, screenPosition, button});
}

void EventSystem::PointerMove(int pointerId, const Vector2& screenPosition) {
    queue_.push_back(QueuedInput{InputKind::Move, pointerId, screenPosition, PointerButton::Left});
}

void EventSystem::PointerUp(int pointerId, const Vector2& screenPosition) {
    queue_.push_back(QueuedInput{InputKind::Up, pointerId, screenPosition, PointerButton::Left});
}

void EventSystem::SetDragThreshold(float points) {
    dragThreshold_ = std::max(0.0f, points);
}

float EventSystem::PixelDragThreshold() const {
    return dragThreshold_ * Screen::Dpi() / kPointsPerInch;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->present &&
           it->second->data.pointerCurrentRaycast.IsValid();
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [this](const auto& entry) { return IsPointerOverGameObject(entry.first); });
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->pressed;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? &it->second->data : nullptr;
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    // Reused: the pointer is cast into the canvases on every input. Graphic::Raycast and the
    // group checks never come back here.
    thread_local std::vector<Graphic*> graphics;
    Canvas::GetScreenGraphicsInDrawOrder(graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->RaycastTarget() ||
            !CanvasGroup::EffectiveBlocksRaycasts(graphic->GetGameObject()) ||
            !graphic->Raycast(screenPoint)) {
            continue;
        }
        const Canvas* canvas = graphic->GetCanvas();
        results.push_back(RaycastResult{&graphic->GetGameObject(), graphic,
                                        canvas != nullptr ? canvas->EffectiveSortingOrder() : 0,
                                        screenPoint});
    }
}

RaycastResult EventSystem::Raycast(const Vector2& screenPoint) {
    thread_local std::vector<RaycastResult> results;
    if (results.capacity() == 0) {
        // Graphics one point hits at once; reserved so the first press on a form opened
        // mid-level does not grow the list.
        constexpr std::size_t kReservedHits = 32;
        results.reserve(kReservedHits);
    }
    RaycastAll(screenPoint, results);
    return results.empty() ? RaycastResult{} : results.front();
}

void EventSystem::Process() {
    if (queue_.empty()) {
        return;
    }
    // Objects are only freed at the end of a frame, so links checked once here stay good for
    // every handler this call runs.
    ForgetDeadLinks();
    // Two buffers trade places each frame, so a steady stream of input allocates nothing.
    processing_.clear();
    processing_.swap(queue_);
    for (const QueuedInput& input : processing_) {
        PointerState& state = StateFor(input.pointerId);
        switch (input.kind) {
            case InputKind::Down:
                HandleDown(state, input.position, input.button);
                break;
            case InputKind::Move:
                HandleMove(state, input.position);
                break;
            case InputKind::Up:
                HandleUp(state, input.position);
                break;
        }
        RememberLinks(state);
    }
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_unique<PointerState>();
        slot->data.pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::UpdatePosition(PointerState& state, const Vector2& position) {
    PointerEventData& data = state.data;
    data.delta = state.present ? position - data.position : Vector2(0.0f);
    data.position = position;
    state.present = true;
    data.pointerCurrentRaycast = Raycast(position);
}

void EventSystem::HandleDown(PointerState& state, const Vector2& position, PointerButton button) {
    if (state.pressed) {
        // A down without the up of the previous press: finish that press where it is, so
        // every handler sees balanced pairs.
        HandleUp(state, state.data.position);
    }
    PointerEventData& data = state.data;
    UpdatePosition(state, position);
    data.delta = Vector2(0.0f);
    data.pressPosition = position;
    data.button = button;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    state.pressed = true;

    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    UpdateHover(state, hit);

    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, data, &IPointerDownHandler::OnPointerDown);
    if (press == nullptr) {
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    }

    const double now = Time::RealtimeSinceStartup();
    if (press != nullptr && press == state.lastPress && now - data.clickTime < kMultiClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    state.lastPress = press;

    data.pointerPress = press;
    data.rawPointerPress = hit;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    Send<IInitializePotentialDragHandler>(
        data.pointerDrag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::HandleMove(PointerState& state, const Vector2& position) {
    UpdatePosition(state, position);
    UpdateHover(state, state.data.pointerCurrentRaycast.gameObject);
    if (state.pressed) {
        ProcessDrag(state);
    }
}

void EventSystem::ProcessDrag(PointerState& state) {
    PointerEventData& data = state.data;
    if (data.pointerDrag == nullptr || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const Vector2 travel = data.position - data.pressPosition;
        const float threshold = PixelDragThreshold();
        if (data.useDragThreshold && glm::dot(travel, travel) < threshold * threshold) {
            return;
        }
        Send<IBeginDragHandler>(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        data.eligibleForClick = false;
        if (data.pointerPress != nullptr && data.pointerPress != data.pointerDrag) {
            // The drag takes over: a button under a scrolling list lets go now.
            Send<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    Send<IDragHandler>(data.pointerDrag, data, &IDragHandler::OnDrag);
}

void EventSystem::HandleUp(PointerState& state, const Vector2& position) {
    PointerEventData& data = state.data;
    if (!state.pressed) {
        // Nothing pressed: the pointer just leaves.
        UpdatePosition(state, position);
        UpdateHover(state, nullptr);
        state.present = false;
        return;
    }
    // Hosts may fold the last motion into the release; it still counts as a move.
    if (!state.present || position != data.position) {
        HandleMove(state, position);
    } else {
        data.pointerCurrentRaycast = Raycast(position);
    }
    data.delta = Vector2(0.0f);
    GameObject* over = data.pointerCurrentRaycast.gameObject;

    Send<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (data.eligibleForClick && data.pointerPress != nullptr &&
        data.pointerPress == clickHandler) {
        Send<IPointerClickHandler>(data.pointerPress, data, &IPointerClickHandler::OnPointerClick);
    }
    if (data.dragging && over != nullptr) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
    }
    if (data.dragging) {
        Send<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
    }

    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
    state.pressed = false;

    // A lifted finger is over nothing.
    UpdateHover(state, nullptr);
    data.pointerCurrentRaycast = RaycastResult{};
    state.present = false;
}

void EventSystem::UpdateHover(PointerState& state, GameObject* newEnter) {
    PointerEventData& data = state.data;
    GameObject* oldEnter = data.pointerEnter;
    if (oldEnter == newEnter) {
        return;
    }
    // The nearest object above (or at) the new one that the pointer was already over keeps
    // the pointer: it and its ancestors get neither exit nor enter.
    GameObject* common = nullptr;
    for (GameObject* o = newEnter; o != nullptr; o = ParentOf(o)) {
        if (IsSelfOrAncestor(o, oldEnter)) {
            common = o;
            break;
        }
    }
    for (GameObject* o = oldEnter; o != nullptr && o != common; o = ParentOf(o)) {
        Send<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
    }
    data.pointerEnter = newEnter;
    for (GameObject* o = newEnter; o != nullptr && o != common; o = ParentOf(o)) {
        Send<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::RememberLinks(PointerState& state) {
    const auto links = state.Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        state.linkIds[i] = *links[i] != nullptr ? (*links[i])->InstanceId() : 0;
    }
}

void EventSystem::ForgetDeadLinks() {
    const World& world = World::Instance();
    for (auto& [id, state] : pointers_) {
        const auto links = state->Links();
        for (std::size_t i = 0; i < links.size(); ++i) {
            GameObject*& link = *links[i];
            if (link == nullptr) {
                continue;
            }
            // Looked up by the id it had when linked: the same object only if it is still
            // listed at the same address.
            if (world.FindObject(state->linkIds[i]) != link) {
                link = nullptr;
            }
        }
        ForgetDeadGraphic(state->data.pointerCurrentRaycast);
        ForgetDeadGraphic(state->data.pointerPressRaycast);
        RememberLinks(*state);
    }
}

}  // namespace engine
