#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/FrameworkModule.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIGroup.h"

namespace engine {
class Asset;
class GameObject;
class Template;
}  // namespace engine

namespace framework {

class GameEventArgs;
class ResourceComponent;

// The UI-form manager: UI groups by depth, forms opened from template assets into a group and
// closed again, and a pool of closed instances reused by asset path.
//
// Forms are instantiated under their group's object ("UI Group - <name>") below one
// "UI Form Instances" object in the start scene, so level scene changes never touch them.
// Results are queued on the event hub: OpenUIFormSuccessEventArgs, OpenUIFormFailureEventArgs
// and CloseUIFormCompleteEventArgs. Loading goes through the ResourceComponent; an instance
// reused from the pool opens inside OpenUIForm (its success event is still queued).
class UIComponent : public FrameworkModule {
public:
    // After the asset loader and the entity manager, before the event hub.
    static constexpr int kPriority = 100;

    UIComponent();
    ~UIComponent() override;
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;

    int Priority() const override { return kPriority; }
    // Trims the instance pool every InstanceAutoReleaseInterval, then updates every open,
    // unpaused form: groups from the lowest depth up, each group from the bottom form up.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Closes every open form with isShutdown = true (no events), drops the loads in flight,
    // recycles and destroys every instance and the group objects.
    void Shutdown() override;

    // Pool settings, in real seconds. Closed instances older than InstanceExpireTime, and the
    // oldest beyond InstanceCapacity, are freed at the next auto release.
    float InstanceAutoReleaseInterval() const { return instanceAutoReleaseInterval_; }
    void SetInstanceAutoReleaseInterval(float seconds) { instanceAutoReleaseInterval_ = seconds; }
    int InstanceCapacity() const { return instanceCapacity_; }
    void SetInstanceCapacity(int capacity) { instanceCapacity_ = capacity; }
    float InstanceExpireTime() const { return instanceExpireTime_; }
    void SetInstanceExpireTime(float seconds) { instanceExpireTime_ = seconds; }
    // Closed instances waiting for reuse.
    int PooledInstanceCount() const { return static_cast<int>(pool_.size()); }

    int UIGroupCount() const { return static_cast<int>(groups_.size()); }
    // False (and nothing changes) when a group of that name exists.
    bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth = 0);
    bool HasUIGroup(const std::string& uiGroupName) const {
        return GetUIGroup(uiGroupName) != nullptr;
    }
    UIGroup* GetUIGroup(const std::string& uiGroupName) const;
    // In the order they were added.
    std::vector<UIGroup*> GetAllUIGroups() const;

    // Opens the form asset (a template whose root carries a UIFormLogic) into the group and
    // returns its serial id: 1 for the first form, one more for each open, never reused.
    // Throws GameFrameworkException for an empty path, an unknown group or a missing
    // ResourceComponent; a missing or broken asset is a failure event instead.
    int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                   bool pauseCoveredUIForm = false, void* userData = nullptr);

    bool IsLoadingUIForm(int serialId) const;
    bool IsLoadingUIForm(const std::string& uiFormAssetName) const;
    // Open forms only.
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& uiFormAssetName) const {
        return GetUIForm(uiFormAssetName) != nullptr;
    }
    UIForm* GetUIForm(int serialId) const;
    // The first match, groups in the order they were added.
    UIForm* GetUIForm(const std::string& uiFormAssetName) const;
    // Every open form, groups in the order they were added, each bottom first.
    std::vector<UIForm*> GetAllLoadedUIForms() const;
    // Whether the form is open in this manager.
    bool IsValidUIForm(const UIForm* form) const;

    // Closes an open form: OnClose, close event, instance to the pool. A form still loading
    // is cancelled: its asset is released on arrival and neither event is sent. Throws
    // GameFrameworkException for an id that is neither open nor loading.
    void CloseUIForm(int serialId, void* userData = nullptr);
    // Throws GameFrameworkException for a form that is not open here.
    void CloseUIForm(UIForm* form, void* userData = nullptr);
    void CloseAllLoadedUIForms(void* userData = nullptr);
    // Cancels every load in flight.
    void CloseAllLoadingUIForms();
    // Moves an open form to the top of its group; throws like CloseUIForm.
    void RefocusUIForm(UIForm* form, void* userData = nullptr);

protected:
    // Hooks for a game's own instantiation: build the asset under the group's object, and
    // return the form object of a fresh instance (the default finds a UIForm on the root or
    // adds one). Either may throw; the open then fails with the message.
    virtual engine::GameObject* InstantiateUIForm(const engine::Template& asset, UIGroup& group);
    virtual UIForm* CreateUIForm(engine::GameObject& instance, UIGroup& group, void* userData);

private:
    friend class UIForm;
    class RootLink;
    struct OpenUIFormInfo;
    struct PooledInstance {
        UIForm* form;
        double closeTime;
    };

    void OnLoadSuccess(const std::string& path, engine::Asset* asset, float duration,
                       void* userData);
    void OnLoadFailure(const std::string& path, const std::string& message, void* userData);
    // The form was initialised: stack it on its group, open it and report.
    void OpenInGroup(UIGroup& group, UIForm& form, float duration, void* userData);
    void Fail(int serialId, const std::string& assetName, const std::string& groupName,
              const std::string& message, void* userData);
    void Fire(GameEventArgs* e);
    void ReleaseAsset(engine::Asset* asset);
    void RecycleInstance(UIForm* form);
    void ReleasePooledInstances();
    engine::GameObject& GroupRoot(UIGroup& group);
    void ForgetUIForm(UIForm* form);
    void OnRootDestroyed(UIGroup* group);
    // Stops a root's link from calling back; the root may already be on its way out.
    static void Unlink(engine::GameObject& root);
    UIGroup& OpenGroupOf(const UIForm* form, const char* action) const;

    // Lets load callbacks that arrive after this manager is gone see that it is.
    std::shared_ptr<UIComponent*> self_;
    std::vector<std::unique_ptr<UIGroup>> groups_;
    engine::GameObject* instanceRoot_ = nullptr;
    int serial_ = 0;
    // Loads in flight by serial id, and the ones closed meanwhile.
    std::vector<std::pair<int, std::string>> loading_;
    std::set<int> cancelled_;
    std::vector<PooledInstance> pool_;
    double clock_ = 0.0;
    float autoReleaseTime_ = 0.0f;
    float instanceAutoReleaseInterval_ = 60.0f;
    int instanceCapacity_ = 16;
    float instanceExpireTime_ = 60.0f;
    std::vector<UIGroup*> updateGroups_;
    std::vector<UIForm*> updateForms_;
};

}  // namespace framework
