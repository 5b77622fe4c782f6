/*
 * Shows a long list with a small set of recycled row objects. RefreshItemCount sizes the content,
 * and then, as on each Update, UpdateItems asks VisibleRange which rows are in view, releases
 * those that left to itemPool_ and takes rows for those that came in. allItems_ holds consecutive
 * rows, with entry i showing row currentItemStartIndex_ + i, and the steps in UpdateItems depend
 * on that. The callbacks should be bound before the first refresh, since rows made or shown
 * earlier are not reported again by binding.
 */
#include "game/ui/widgets/ScrollListEnhancement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/ObjectCloner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/kernel/GameLogicException.h"

namespace game {

void ScrollListEnhancement::BindCallback(ItemCreated onItemCreated, ItemShown onItemShow,
                                         ItemHidden onItemHide) {
    onItemCreated_ = std::move(onItemCreated);
    onItemShow_ = std::move(onItemShow);
    onItemHide_ = std::move(onItemHide);
}

void ScrollListEnhancement::Awake() {
    if (listTemplateRectTransform_ != nullptr) {
        // The template only serves as a source for copies, so it is hidden itself; TakeItem
        // switches each copy on.
        listTemplateRectTransform_->GetGameObject().SetActive(false);
    }
}

void ScrollListEnhancement::Update() {
    UpdateItems();
}

// Being noreturn, this lets ItemPosition end its default case without a return value.
void ScrollListEnhancement::UnsupportedLayout() const {
    throw GameLogicException("不支持的layout " + std::to_string(static_cast<int>(layout_)));
}

void ScrollListEnhancement::RefreshItemCount(int count) {
    itemCount_ = std::max(0, count);
    // Gaps lie only between rows. Three rows of 100 with space 10 and padding 5 at both ends need
    // 5 + 300 + 20 + 5 = 330; the max keeps an empty list from getting a negative gap.
    const float gaps = space_ * static_cast<float>(std::max(0, itemCount_ - 1));
    const float rows = static_cast<float>(itemCount_);
    const engine::Vector2 view =
        scrollViewRoot_ != nullptr ? scrollViewRoot_->Rect().Size() : engine::Vector2(0.0f);
    engine::Vector2 size;
    switch (layout_) {
        case Layout::LeftToRight:
            size =
                engine::Vector2(padding_.left + itemSize_.x * rows + gaps + padding_.right, view.y);
            break;
        case Layout::TopToDown:
            size =
                engine::Vector2(view.x, padding_.top + itemSize_.y * rows + gaps + padding_.bottom);
            break;
        default:
            UnsupportedLayout();
    }
    if (scrollContentRoot_ != nullptr) {
        scrollContentRoot_->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                      size.x);
        scrollContentRoot_->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                                      size.y);
    }
    // Brings rows in line with the new count at once instead of at the next Update. Rows that stay
    // in view do not get the shown callback again; ForceCallItemShow is there for changed data.
    UpdateItems();
}

void ScrollListEnhancement::VisibleRange(int& start, int& end) const {
    const engine::Vector2 p = scrollContentRoot_ != nullptr ? scrollContentRoot_->AnchoredPosition()
                                                            : engine::Vector2(0.0f);
    const engine::Vector2 view =
        scrollViewRoot_ != nullptr ? scrollViewRoot_->Rect().Size() : engine::Vector2(0.0f);
    float first = 0.0f;
    float last = 0.0f;
    switch (layout_) {
        case Layout::LeftToRight: {
            const float step = itemSize_.x + space_;
            // Scrolling forward moves the content left, so p.x falls and its sign is turned; in
            // the vertical layout p.y grows instead.
            first = std::floor((-p.x - padding_.left) / step);
            last = std::ceil((view.x - p.x - padding_.left) / step);
            break;
        }
        case Layout::TopToDown: {
            const float step = itemSize_.y + space_;
            // With rows of 100, space 10, no padding, p.y 250 and a view of 320, first = floor(250
            // / 110) = 2 and last = ceil(570 / 110) = 6. Rounding up can include one row just
            // beyond the edge.
            first = std::floor((p.y - padding_.top) / step);
            last = std::ceil((p.y + view.y - padding_.top) / step);
            break;
        }
        default:
            UnsupportedLayout();
    }
    // start is held to a real row even when the content is dragged past its ends, while end is
    // only capped above, so it can fall below start and leave the range empty.
    start = std::clamp(static_cast<int>(first), 0, std::max(0, itemCount_ - 1));
    end = std::min(static_cast<int>(last), itemCount_ - 1);
}

engine::Vector2 ScrollListEnhancement::ItemPosition(int index) const {
    const auto i = static_cast<float>(index);
    switch (layout_) {
        case Layout::LeftToRight:
            return engine::Vector2(padding_.left + (space_ + itemSize_.x) * i, -padding_.top);
        case Layout::TopToDown:
            // Rows run downwards, which is negative y: row 2 with top padding 5 and a step of 110
            // sits at -225.
            return engine::Vector2(padding_.left, -(padding_.top + (space_ + itemSize_.y) * i));
        default:
            UnsupportedLayout();
    }
}

// If rows 2 to 5 are held and the range becomes 4 to 8, rows 2 and 3 go to the pool, 4 and 5 stay
// untouched, and 6 to 8 are appended, two of them from the pool.
void ScrollListEnhancement::UpdateItems() {
    if (itemCount_ == 0) {
        for (std::size_t i = 0; i < allItems_.size(); ++i) {
            ReleaseItem(allItems_[i], currentItemStartIndex_ + static_cast<int>(i));
        }
        allItems_.clear();
        return;
    }
    int start = 0;
    int end = 0;
    VisibleRange(start, end);
    // Rows that left the view go back first, so the rows coming in can reuse them.
    std::deque<IItem*> kept;
    // The range has no holes, so the kept rows are consecutive too and the first index is enough
    // to describe them.
    int firstKept = -1;
    for (std::size_t i = 0; i < allItems_.size(); ++i) {
        const int index = currentItemStartIndex_ + static_cast<int>(i);
        if (index < start || index > end) {
            ReleaseItem(allItems_[i], index);
        } else {
            if (firstKept < 0) {
                firstKept = index;
            }
            kept.push_back(allItems_[i]);
        }
    }
    allItems_ = std::move(kept);
    // After a jump past every row in view nothing is left to extend from.
    currentItemStartIndex_ = firstKept >= 0 ? firstKept : start;
    // Walks backwards from the first kept row so that each push_front leaves the deque in list
    // order.
    for (int index = currentItemStartIndex_ - 1; index >= start; --index) {
        IItem* item = TakeItem();
        allItems_.push_front(item);
        ShowItem(item, index);
    }
    // The rows just put in front moved the first entry down to start, and the loop below computes
    // its first missing index from this value.
    currentItemStartIndex_ = std::min(currentItemStartIndex_, start);
    for (int index = currentItemStartIndex_ + static_cast<int>(allItems_.size()); index <= end;
         ++index) {
        IItem* item = TakeItem();
        allItems_.push_back(item);
        ShowItem(item, index);
    }
}

// The created callback runs only for new copies, so one-time setup belongs there and per-row
// content in the shown callback.
ScrollListEnhancement::IItem* ScrollListEnhancement::TakeItem() {
    if (!itemPool_.empty()) {
        IItem* item = itemPool_.back();
        itemPool_.pop_back();
        item->RootRectTransform()->GetGameObject().SetActive(true);
        return item;
    }
    if (listTemplateRectTransform_ == nullptr || scrollContentRoot_ == nullptr) {
        throw GameLogicException("ScrollListEnhancement " + GetGameObject().Name() +
                                 " 没有设置行模板或内容节点");
    }
    engine::GameObject* copy = engine::ObjectCloner::Clone(
        listTemplateRectTransform_->GetGameObject(), &scrollContentRoot_->GetTransform());
    IItem* item = nullptr;
    for (const auto& component : copy->Components()) {
        if ((item = dynamic_cast<IItem*>(component.get())) != nullptr) {
            break;
        }
    }
    if (item == nullptr) {
        // The name is copied before Destroy because the message still needs it afterwards.
        // Destroying the copy keeps an unusable row from staying in the content.
        const std::string name = copy->Name();
        engine::GameObject::Destroy(copy);
        throw GameLogicException("game object " + name + " have no component: IItem");
    }
    copy->SetActive(true);
    if (onItemCreated_) {
        onItemCreated_(item);
    }
    return item;
}

void ScrollListEnhancement::ShowItem(IItem* item, int index) {
    if (engine::RectTransform* root = item->RootRectTransform()) {
        // Placed before the callback, so the callback finds the row at its final position.
        root->SetAnchoredPosition(ItemPosition(index));
    }
    if (onItemShow_) {
        onItemShow_(item, index);
    }
}

void ScrollListEnhancement::ReleaseItem(IItem* item, int index) {
    if (onItemHide_) {
        // Runs while the row is still active and before it can be handed out for another index.
        onItemHide_(item, index);
    }
    item->RootRectTransform()->GetGameObject().SetActive(false);
    itemPool_.push_back(item);
}

void ScrollListEnhancement::ForceCallItemShow() {
    if (!onItemShow_) {
        return;
    }
    for (std::size_t i = 0; i < allItems_.size(); ++i) {
        onItemShow_(allItems_[i], static_cast<int>(i));
    }
}

// index counts from the first row held, so list row n is found at n - currentItemStartIndex_.
ScrollListEnhancement::IItem* ScrollListEnhancement::GetVisibleItem(int index) const {
    if (index < 0 || index >= static_cast<int>(allItems_.size())) {
        return nullptr;
    }
    return allItems_[static_cast<std::size_t>(index)];
}

}  // namespace game
