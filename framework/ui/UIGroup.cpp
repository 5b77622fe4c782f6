/*
 * Keeps a stack of forms, bottom first, and turns its order into pause, cover and depth callbacks.
 * Adding and refocusing only edit the stack, so the caller has to run Refresh afterwards for the
 * forms to hear of it. Each form's last reported state sits in its own fields, which Refresh
 * compares with the wanted state.
 */
#include "framework/ui/UIGroup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "framework/ui/UIForm.h"

namespace framework {

namespace {

// A copy of a group's stack, on the stack itself for a group of up to kInlineForms forms
// (groups hold a few), so refreshing while forms open and close mid-level needs no heap.
class FormSnapshot {
public:
    static constexpr std::size_t kInlineForms = 16;

    explicit FormSnapshot(const std::vector<UIForm*>& forms) : size_(forms.size()) {
        // Exactly 16 forms still fit inline; the 17th moves the whole copy to the heap.
        if (size_ <= kInlineForms) {
            std::copy(forms.begin(), forms.end(), inline_.begin());
        } else {
            heap_ = forms;
        }
    }

    std::size_t size() const { return size_; }
    UIForm* operator[](std::size_t i) const {
        return size_ <= kInlineForms ? inline_[i] : heap_[i];
    }

private:
    std::size_t size_;
    std::array<UIForm*, kInlineForms> inline_{};
    std::vector<UIForm*> heap_;
};

}  // namespace

void UIGroup::SetDepth(int depth) {
    if (depth_ == depth) {
        return;
    }
    depth_ = depth;
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause_ == pause) {
        return;
    }
    pause_ = pause;
    Refresh();
}

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (UIForm* form : forms_) {
        if (form->SerialId() == serialId) {
            return form;
        }
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(const std::string& uiFormAssetName) const {
    // Walks from the top down, so of two forms with the same asset the upper one is found.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        if ((*it)->UIFormAssetName() == uiFormAssetName) {
            return *it;
        }
    }
    return nullptr;
}

bool UIGroup::Contains(const UIForm* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

void UIGroup::AddUIForm(UIForm* form) {
    // Enters covered and paused, so the next refresh reveals and resumes it like any other.
    form->covered_ = true;
    form->paused_ = true;
    forms_.push_back(form);
}

void UIGroup::RemoveUIForm(UIForm* form) {
    if (!form->covered_) {
        // The flag changes before the callback, so a refresh started inside it does not report the
        // same change again.
        form->covered_ = true;
        form->OnCover();
    }
    if (!form->paused_) {
        form->paused_ = true;
        form->OnPause();
    }
    // Comes after the callbacks, so the form still counts as part of the group while they run.
    ForgetUIForm(form);
}

void UIGroup::ForgetUIForm(UIForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

void UIGroup::RefocusUIForm(UIForm* form) {
    auto it = std::find(forms_.begin(), forms_.end(), form);
    // A form that is not in the stack is ignored; pushing it anyway would add it without
    // AddUIForm's reset of its flags.
    if (it == forms_.end()) {
        return;
    }
    forms_.erase(it);
    forms_.push_back(form);
}

void UIGroup::Refresh() {
    // Copies, so a callback may open or close forms meanwhile (and refresh again).
    const FormSnapshot stack(forms_);
    bool pause = pause_;
    bool cover = false;
    // Take A, B, C from bottom to top, where B pauses what it covers. C is resumed and revealed, B
    // is resumed but covered by C, and A ends up covered and paused.
    for (std::size_t i = stack.size(); i-- > 0;) {
        UIForm* form = stack[i];
        // An earlier callback may have removed this form. Contains compares addresses only, so the
        // pointer is not dereferenced before it is known to be in the stack.
        if (!Contains(form)) {
            continue;
        }
        if (pause) {
            if (!form->covered_) {
                form->covered_ = true;
                form->OnCover();
            }
            if (!form->paused_) {
                form->paused_ = true;
                form->OnPause();
            }
        } else {
            if (form->paused_) {
                form->paused_ = false;
                form->OnResume();
            }
            // Takes effect from the next form down; this one keeps running.
            if (form->PauseCoveredUIForm()) {
                pause = true;
            }
            if (cover) {
                if (!form->covered_) {
                    form->covered_ = true;
                    form->OnCover();
                }
            } else if (form->covered_) {
                form->covered_ = false;
                form->OnReveal();
            }
            cover = true;
        }
    }
    // Depths last, from the bottom, once the stack has settled.
    const FormSnapshot settled(forms_);
    for (std::size_t i = 0; i < settled.size(); ++i) {
        UIForm* form = settled[i];
        const int depthInGroup = static_cast<int>(i) + 1;
        // A changed group depth makes the pair differ for every form, a changed position only for
        // the forms that moved.
        if (form->uiGroupDepth_ == depth_ && form->depthInUIGroup_ == depthInGroup) {
            continue;
        }
        form->uiGroupDepth_ = depth_;
        form->depthInUIGroup_ = depthInGroup;
        form->OnDepthChanged(depth_, depthInGroup);
    }
}

}  // namespace framework
