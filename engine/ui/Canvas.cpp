#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Graphics on screen at once that the draw-order lists hold without growing.
constexpr std::size_t kReservedScreenGraphics = 512;

const Canvas* ParentCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}

struct DrawItem {
    Graphic* graphic;
    // Overlay canvases draw after every camera, so they rank above camera canvases.
    int rank;
    int sortingOrder;
    // Place in the hierarchy walk, which decides within one rank and sorting order.
    std::size_t hierarchyIndex;
};

struct DrawContext {
    const Canvas* root = nullptr;
    int rank = 0;
    int sortingOrder = 0;
};

void CollectDrawItems(const GameObject& object, DrawContext context, std::vector<DrawItem>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) {
        return;
    }
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled()) {
            return;  // a disabled canvas hides everything under it
        }
        if (context.root == nullptr) {
            if (!canvas->IsScreenSpace()) {
                return;
            }
            context.root = canvas;
            context.rank = canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0;
            context.sortingOrder = canvas->SortingOrder();
        } else if (canvas->OverrideSorting()) {
            context.sortingOrder = canvas->SortingOrder();
        }
    }
    if (context.root != nullptr) {
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
                out.push_back(DrawItem{graphic, context.rank, context.sortingOrder, out.size()});
            }
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        CollectDrawItems(child->GetGameObject(), context, out);
    }
}

}  // namespace

void Canvas::Awake() {
    RectTransform::GetOrAdd(GetGameObject());
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* canvas = this;
    while (const Canvas* parent = ParentCanvas(*canvas)) {
        canvas = parent;
    }
    return *canvas;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting_) {
        return sortingOrder_;
    }
    const Canvas* parent = ParentCanvas(*this);
    return parent != nullptr ? parent->EffectiveSortingOrder() : sortingOrder_;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (!root.IsScreenSpace()) {
        return 1.0f;
    }
    const auto* scaler = root.GetGameObject().GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) {
        return 1.0f;
    }
    return scaler->ScaleFactorFor(root.PixelRect().Size());
}

bool Canvas::IsScreenSpace() const {
    return RootCanvas().renderMode_ != CanvasRenderMode::WorldSpace;
}

Rect Canvas::PixelRect() const {
    if (!IsScreenSpace()) {
        return Rect();
    }
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()),
                static_cast<float>(Screen::Height()));
}

void Canvas::GetScreenGraphicsInDrawOrder(std::vector<Graphic*>& out) {
    // Kept between calls: the input and the UI pass ask every frame and must not allocate.
    // Nothing called from here calls back into it.
    thread_local std::vector<DrawItem> items;
    if (items.capacity() == 0) {
        // The first call comes at start-up; a UI form opened mid-level must not be the one
        // that grows the list (graphics on screen at once).
        items.reserve(kReservedScreenGraphics);
    }
    items.clear();
    for (const auto& object : World::Instance().Objects()) {
        if (object->GetTransform().Parent() == nullptr) {
            CollectDrawItems(*object, DrawContext{}, items);
        }
    }
    // Within one rank and sorting order the hierarchy order stands (std::stable_sort would
    // take a temporary buffer from the heap on every call).
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.hierarchyIndex < b.hierarchyIndex;
    });
    out.clear();
    out.reserve(std::max(items.size(), kReservedScreenGraphics));
    for (const DrawItem& item : items) {
        out.push_back(item.graphic);
    }
}

}  // namespace engine
