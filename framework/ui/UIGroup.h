#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace framework {

class UIForm;

// One depth layer of the UI-form manager: a named stack of open forms. The most recently
// opened (or refocused) form is on top; the top form is revealed, the ones below are covered,
// and a form opened with pauseCoveredUIForm pauses everything below it.
class UIGroup {
public:
    UIGroup(std::string name, int depth) : name_(std::move(name)), depth_(depth) {}
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    // Every form of the group hears of the new depth.
    void SetDepth(int depth);
    // A paused group pauses and covers all of its forms.
    bool Pause() const { return pause_; }
    void SetPause(bool pause);

    int UIFormCount() const { return static_cast<int>(forms_.size()); }
    // The top form, or null when the group is empty.
    UIForm* CurrentUIForm() const { return forms_.empty() ? nullptr : forms_.back(); }
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& uiFormAssetName) const {
        return GetUIForm(uiFormAssetName) != nullptr;
    }
    UIForm* GetUIForm(int serialId) const;
    // The top-most form of that asset.
    UIForm* GetUIForm(const std::string& uiFormAssetName) const;
    // Bottom first.
    const std::vector<UIForm*>& GetAllUIForms() const { return forms_; }
    // The object the group's form instances are parented under; null until the manager made it.
    engine::GameObject* Root() const { return root_; }

private:
    friend class UIComponent;

    void AddUIForm(UIForm* form);
    // Covers and pauses the form (when it is not already) and takes it out of the stack.
    void RemoveUIForm(UIForm* form);
    // Takes it out without any callback: its object is going away.
    void ForgetUIForm(UIForm* form);
    void RefocusUIForm(UIForm* form);
    // Brings pause, cover and depth of every form in line with the stack, top down, calling
    // each form only for what changed.
    void Refresh();
    bool Contains(const UIForm* form) const;

    std::string name_;
    int depth_;
    bool pause_ = false;
    std::vector<UIForm*> forms_;
    engine::GameObject* root_ = nullptr;
};

}  // namespace framework
