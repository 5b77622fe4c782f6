#pragma once

#include <deque>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

// A scroll list that keeps only the rows in view alive: rows are copies of a template, laid
// out one after another in the content rect, made or taken from a pool as they scroll into
// the viewport and put back as they leave it. Whoever scrolls moves the content's anchored
// position; the list follows every frame. Row contents are filled in by the callbacks.
class ScrollListEnhancement : public engine::Behaviour {
public:
    // What a row's component offers the list; the template must carry one.
    class IItem {
    public:
        virtual ~IItem() = default;
        // The rect of the whole row, which the list places.
        virtual engine::RectTransform* RootRectTransform() const = 0;
    };

    enum class Layout {
        TopToDown = 0,
        LeftToRight = 1,
    };

    // Space kept free inside the content rect's edges, in layout units.
    struct Padding {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;

        static constexpr auto Fields() {
            return std::make_tuple(
                engine::Field("left", &Padding::left), engine::Field("top", &Padding::top),
                engine::Field("right", &Padding::right), engine::Field("bottom", &Padding::bottom));
        }
    };

    using ItemCreated = std::function<void(IItem*)>;
    using ItemShown = std::function<void(IItem*, int index)>;
    using ItemHidden = std::function<void(IItem*, int index)>;

    void BindCallback(ItemCreated onItemCreated, ItemShown onItemShow, ItemHidden onItemHide);
    // Sets the row count (negative counts as 0), sizes the content for it and brings the rows
    // in view up to date.
    void RefreshItemCount(int count);
    // The shown callback again for every row in view, numbered 0, 1, 2, ... in list order.
    void ForceCallItemShow();
    // The index-th row in view, in list order; null past the end.
    IItem* GetVisibleItem(int index) const;
    const std::deque<IItem*>& AllItems() const { return allItems_; }
    int ItemCount() const { return itemCount_; }
    int CurrentItemStartIndex() const { return currentItemStartIndex_; }
    // Spare rows, the one handed out next at the back.
    const std::vector<IItem*>& ItemPool() const { return itemPool_; }

    // The rows from start to end (both included, end may be below start for none) that the
    // viewport shows at the content's current position. Throws GameLogicException for a
    // layout value other than the two.
    void VisibleRange(int& start, int& end) const;
    // The anchored position of row index.
    engine::Vector2 ItemPosition(int index) const;

    const engine::Vector2& ItemSize() const { return itemSize_; }
    Layout GetLayout() const { return layout_; }
    // Content sets the layout; a list built by code sets it here.
    void SetLayout(Layout layout) { layout_ = layout; }
    const Padding& GetPadding() const { return padding_; }
    float Space() const { return space_; }
    engine::RectTransform* ScrollViewRoot() const { return scrollViewRoot_; }
    engine::RectTransform* ScrollContentRoot() const { return scrollContentRoot_; }
    engine::RectTransform* ListTemplateRectTransform() const { return listTemplateRectTransform_; }

    static constexpr auto Fields() {
        using S = ScrollListEnhancement;
        return std::make_tuple(
            engine::Field("itemSize", &S::itemSize_), engine::Field("layout", &S::layout_),
            engine::Field("padding", &S::padding_), engine::Field("space", &S::space_),
            engine::Field("scrollViewRoot", &S::scrollViewRoot_),
            engine::Field("scrollContentRoot", &S::scrollContentRoot_),
            engine::Field("listTemplateRectTransform", &S::listTemplateRectTransform_));
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateItems();
    // A row for index: the last spare one, or a new copy of the template.
    IItem* TakeItem();
    void ShowItem(IItem* item, int index);
    void ReleaseItem(IItem* item, int index);
    [[noreturn]] void UnsupportedLayout() const;

    // Layout units, like the gap between two rows.
    engine::Vector2 itemSize_{100.0f, 100.0f};
    Layout layout_ = Layout::TopToDown;
    Padding padding_;
    float space_ = 0.0f;
    engine::RectTransform* scrollViewRoot_ = nullptr;
    engine::RectTransform* scrollContentRoot_ = nullptr;
    engine::RectTransform* listTemplateRectTransform_ = nullptr;

    int itemCount_ = 0;
    std::deque<IItem*> allItems_;
    std::vector<IItem*> itemPool_;
    int currentItemStartIndex_ = 0;
    ItemCreated onItemCreated_;
    ItemShown onItemShow_;
    ItemHidden onItemHide_;
};

}  // namespace game
