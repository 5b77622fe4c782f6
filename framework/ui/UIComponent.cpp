/*
 * Turns an open request into a form on screen and a close request into an idle instance kept for
 * reuse. OpenUIForm either revives a pooled instance on the spot or starts an asset load whose
 * callback lands in OnLoadSuccess or OnLoadFailure; both successful routes meet in OpenInGroup.
 * The serial id ties the steps together: loading_ holds the ids still waiting and cancelled_ marks
 * those closed before their asset came. Update drives the open forms and thins the pool. Groups,
 * forms and root objects refer to each other by raw pointer, so the order of steps in closing and
 * in Shutdown matters.
 */
#include "framework/ui/UIComponent.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIFormEvents.h"

namespace framework {

// Sits on the manager's own objects so it hears when something else destroys them (a world
// reset in tests, or the host tearing the start scene down before the framework).
class UIComponent::RootLink : public engine::Component {
public:
    // Null switches the link off: Unlink clears it before the manager lets go of a root, and
    // OnDestroy then reports nothing.
    UIComponent* owner = nullptr;
    UIGroup* group = nullptr;  // null on the instance root

protected:
    void OnDestroy() override {
        if (owner != nullptr) {
            owner->OnRootDestroyed(group);
        }
    }
};

// What a load in flight must remember until its asset arrives.
struct UIComponent::OpenUIFormInfo final : public IReference {
    int serialId = 0;
    // A raw pointer is enough, because groups are removed only in Shutdown, which also cuts off
    // the callbacks that would read it.
    UIGroup* group = nullptr;
    bool pauseCoveredUIForm = false;
    void* userData = nullptr;

    // Back to the defaults, so that a reused record carries no group or user data over from an
    // earlier load.
    void Clear() override {
        serialId = 0;
        group = nullptr;
        pauseCoveredUIForm = false;
        userData = nullptr;
    }
};

// The manager holds the one lasting shared_ptr while load callbacks hold weak ones, so their
// lock() fails as soon as self_ is replaced or destroyed.
UIComponent::UIComponent() : self_(std::make_shared<UIComponent*>(this)) {}

// Inside a destructor the call resolves to this class's Shutdown, even if a derived class
// overrides it. After an earlier Shutdown it finds no groups, pooled forms or roots left to
// handle.
UIComponent::~UIComponent() {
    Shutdown();
}

bool UIComponent::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth) {
    if (uiGroupName.empty()) {
        throw GameFrameworkException("UI group name is invalid.");
    }
    if (HasUIGroup(uiGroupName)) {
        return false;
    }
    // Each group is allocated on its own, so its address stays the same when the vector grows;
    // forms, root links and load records keep pointers to it.
    groups_.push_back(std::make_unique<UIGroup>(uiGroupName, uiGroupDepth));
    // Called for its side effect: the group's object exists from now on, before any form is
    // opened.
    GroupRoot(*groups_.back());
    return true;
}

UIGroup* UIComponent::GetUIGroup(const std::string& uiGroupName) const {
    for (const auto& group : groups_) {
        if (group->Name() == uiGroupName) {
            return group.get();
        }
    }
    return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
    std::vector<UIGroup*> result;
    result.reserve(groups_.size());
    for (const auto& group : groups_) {
        result.push_back(group.get());
    }
    return result;
}

int UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                            bool pauseCoveredUIForm, void* userData) {
    if (uiFormAssetName.empty()) {
        throw GameFrameworkException("UI form asset name is invalid.");
    }
    UIGroup* group = GetUIGroup(uiGroupName);
    if (group == nullptr) {
        throw GameFrameworkException("UI group '" + uiGroupName + "' is not exist.");
    }

    // The most recently closed instance of the asset first: it is the likeliest still warm.
    for (auto it = pool_.rbegin(); it != pool_.rend(); ++it) {
        UIForm* form = it->form;
        if (form->UIFormAssetName() != uiFormAssetName) {
            continue;
        }
        // A reverse iterator's base() lies one past its element, hence the step forward first.
        // With three entries and it on the last, it.base() is the end while std::next(it).base()
        // is index 2, the entry to erase. The erase ends the use of it, and the loop is left by
        // the return below.
        pool_.erase(std::next(it).base());
        // A reused instance gets a fresh id: closed as 3 and reopened when serial_ is 7, it
        // becomes 8, and the old id no longer finds it.
        const int serialId = ++serial_;
        // The instance may have last been open in another group, so it is moved under the object
        // of the requested one.
        form->GetTransform().SetParent(&GroupRoot(*group).GetTransform(), false);
        // The false marks a reused instance; OnLoadSuccess passes true for a newly built one.
        form->OnInit(serialId, uiFormAssetName, group, pauseCoveredUIForm, false, userData);
        OpenInGroup(*group, *form, 0.0f, userData);
        return serialId;
    }

    // Looked up only after the pool had no match, so reuse works even without a ResourceComponent.
    auto* resources = FrameworkEntry::Get<ResourceComponent>();
    if (resources == nullptr) {
        throw GameFrameworkException("Resource component is invalid.");
    }
    const int serialId = ++serial_;
    // The record travels through the loader as a plain pointer. Whichever callback runs gives it
    // back to the pool, or the catch block below does if the request itself throws.
    auto* info = ReferencePool::Acquire<OpenUIFormInfo>();
    info->serialId = serialId;
    info->group = group;
    info->pauseCoveredUIForm = pauseCoveredUIForm;
    info->userData = userData;
    // Entered before the request goes out, so the id can already be queried and cancelled when the
    // load starts.
    loading_.emplace_back(serialId, uiFormAssetName);

    std::weak_ptr<UIComponent*> weak = self_;
    engine::LoadCallbacks callbacks;
    callbacks.onSuccess = [weak](const std::string& path, engine::Asset* asset, float duration,
                                 void* data) {
        if (auto self = weak.lock()) {
            (*self)->OnLoadSuccess(path, asset, duration, data);
            return;
        }
        // The manager is gone: nobody waits for this form any more.
        ReferencePool::Release(static_cast<OpenUIFormInfo*>(data));
        // ReleaseAsset is a member of the manager, so here the asset goes straight back to the
        // database.
        engine::AssetDatabase::Instance().UnloadAsset(asset);
    };
    callbacks.onFailure = [weak](const std::string& path, const std::string& message, void* data) {
        if (auto self = weak.lock()) {
            (*self)->OnLoadFailure(path, message, data);
            return;
        }
        ReferencePool::Release(static_cast<OpenUIFormInfo*>(data));
    };
    try {
        resources->LoadAsset(uiFormAssetName, engine::Template::StaticType(), std::move(callbacks),
                             info);
    } catch (...) {
        // Takes back the entry and the record, then lets the caller see the exception instead of a
        // failure event. The id stays used: if 5 fails here, the next open gets 6.
        loading_.pop_back();
        ReferencePool::Release(info);
        throw;
    }
    return serialId;
}

void UIComponent::OnLoadSuccess(const std::string& path, engine::Asset* asset, float duration,
                                void* userData) {
    auto* info = static_cast<OpenUIFormInfo*>(userData);
    // Everything needed is copied out first, because the record belongs to the pool again after
    // Release.
    const int serialId = info->serialId;
    UIGroup* group = info->group;
    const bool pauseCoveredUIForm = info->pauseCoveredUIForm;
    void* callerData = info->userData;
    ReferencePool::Release(info);
    // Removed by id rather than by position, as other loads may have been added or finished since.
    std::erase_if(loading_, [serialId](const auto& entry) { return entry.first == serialId; });
    // erase returns 1 if the form was closed while loading, and clears the mark in the same step.
    // Nothing is built and no event is sent.
    if (cancelled_.erase(serialId) > 0) {
        ReleaseAsset(asset);
        return;
    }

    engine::GameObject* instance = nullptr;
    UIForm* form = nullptr;
    try {
        // The request named the Template type, which is what the cast relies on.
        instance = InstantiateUIForm(static_cast<const engine::Template&>(*asset), *group);
        // The instance is built: the template itself is not needed to reuse it.
        engine::Asset* built = asset;
        // Cleared before the release, so that an exception from here on does not make the catch
        // block release the asset a second time.
        asset = nullptr;
        ReleaseAsset(built);
        form = CreateUIForm(*instance, *group, callerData);
        if (form == nullptr) {
            throw GameFrameworkException("UI form '" + path + "' can not create UI form.");
        }
        form->owner_ = this;
        form->OnInit(serialId, path, group, pauseCoveredUIForm, true, callerData);
    } catch (const std::exception& e) {
        // Still set only if building the instance threw; otherwise the asset was already handed
        // back above.
        if (asset != nullptr) {
            ReleaseAsset(asset);
        }
        // Undoes the link to this manager before the half-built instance is destroyed.
        if (form != nullptr) {
            form->owner_ = nullptr;
        }
        if (instance != nullptr) {
            engine::GameObject::Destroy(instance);
        }
        Fail(serialId, path, group->Name(), e.what(), callerData);
        return;
    }
    // Outside the try block, so an exception thrown while opening is not turned into a load
    // failure event.
    OpenInGroup(*group, *form, duration, callerData);
}

void UIComponent::OnLoadFailure(const std::string& path, const std::string& message,
                                void* userData) {
    auto* info = static_cast<OpenUIFormInfo*>(userData);
    const int serialId = info->serialId;
    const std::string groupName = info->group->Name();
    void* callerData = info->userData;
    ReferencePool::Release(info);
    std::erase_if(loading_, [serialId](const auto& entry) { return entry.first == serialId; });
    // A cancelled load that fails stays silent too: neither log nor event.
    if (cancelled_.erase(serialId) > 0) {
        return;
    }
    Fail(serialId, path, groupName, message, callerData);
}

void UIComponent::OpenInGroup(UIGroup& group, UIForm& form, float duration, void* userData) {
    form.owner_ = this;
    // Added before OnOpen, so the form's own code already finds itself open and may look itself up
    // by serial id.
    group.AddUIForm(&form);
    form.OnOpen(userData);
    group.Refresh();
    Fire(OpenUIFormSuccessEventArgs::Create(&form, duration, userData));
}

void UIComponent::Fail(int serialId, const std::string& assetName, const std::string& groupName,
                       const std::string& message, void* userData) {
    std::string text =
        "Open UI form failure, asset name '" + assetName + "', error message '" + message + "'.";
    // Logged first, because the same text is then moved into the event.
    engine::Log::Error(text);
    Fire(OpenUIFormFailureEventArgs::Create(serialId, assetName, groupName, std::move(text),
                                            userData));
}

// Takes over the event: the hub receives it, or it goes back to the pool when there is no hub.
// Callers must not use it afterwards.
void UIComponent::Fire(GameEventArgs* e) {
    if (auto* hub = FrameworkEntry::Get<EventComponent>()) {
        hub->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

// Falls back to the database when the ResourceComponent is not available, so the asset is still
// given back.
void UIComponent::ReleaseAsset(engine::Asset* asset) {
    if (auto* resources = FrameworkEntry::Get<ResourceComponent>()) {
        resources->UnloadAsset(asset);
    } else {
        engine::AssetDatabase::Instance().UnloadAsset(asset);
    }
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
    // A cancelled load stays in loading_ until its callback arrives, so the mark has to be checked
    // first.
    if (cancelled_.contains(serialId)) {
        return false;
    }
    return std::any_of(loading_.begin(), loading_.end(),
                       [serialId](const auto& entry) { return entry.first == serialId; });
}

bool UIComponent::IsLoadingUIForm(const std::string& uiFormAssetName) const {
    return std::any_of(loading_.begin(), loading_.end(), [&](const auto& entry) {
        // Checked per load: with ids 4 and 5 both loading this asset, cancelling 4 still leaves
        // the answer true because of 5.
        return entry.second == uiFormAssetName && !cancelled_.contains(entry.first);
    });
}

UIForm* UIComponent::GetUIForm(int serialId) const {
    for (const auto& group : groups_) {
        if (UIForm* form = group->GetUIForm(serialId)) {
            return form;
        }
    }
    return nullptr;
}

UIForm* UIComponent::GetUIForm(const std::string& uiFormAssetName) const {
    for (const auto& group : groups_) {
        if (UIForm* form = group->GetUIForm(uiFormAssetName)) {
            return form;
        }
    }
    return nullptr;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
    std::vector<UIForm*> result;
    for (const auto& group : groups_) {
        const auto& forms = group->GetAllUIForms();
        result.insert(result.end(), forms.begin(), forms.end());
    }
    return result;
}

// The owner alone does not prove that a form is open, since CloseUIForm leaves it set on pooled
// instances; membership in the group decides. The form is read here, so a non-null pointer must
// refer to a living one.
bool UIComponent::IsValidUIForm(const UIForm* form) const {
    return form != nullptr && form->owner_ == this && form->uiGroup_ != nullptr &&
           form->uiGroup_->Contains(form);
}

// The action is the verb of the message: "close" gives "Can not close a UI form that is not open."
UIGroup& UIComponent::OpenGroupOf(const UIForm* form, const char* action) const {
    if (!IsValidUIForm(form)) {
        throw GameFrameworkException(std::string("Can not ") + action +
                                     " a UI form that is not open.");
    }
    return *form->uiGroup_;
}

void UIComponent::CloseUIForm(int serialId, void* userData) {
    // Closing a loading form only marks it. A second close of the same id finds it neither loading
    // nor open and throws.
    if (IsLoadingUIForm(serialId)) {
        cancelled_.insert(serialId);
        return;
    }
    UIForm* form = GetUIForm(serialId);
    if (form == nullptr) {
        throw GameFrameworkException("Can not find UI form '" + std::to_string(serialId) + "'.");
    }
    CloseUIForm(form, userData);
}

void UIComponent::CloseUIForm(UIForm* form, void* userData) {
    UIGroup& group = OpenGroupOf(form, "close");
    // Taken off the group before OnClose, so that closing the form again from its own close code
    // throws instead of running the close twice.
    group.RemoveUIForm(form);
    form->OnClose(false, userData);
    group.Refresh();
    Fire(CloseUIFormCompleteEventArgs::Create(form->SerialId(), form->UIFormAssetName(), &group,
                                              userData));
    // A closed instance waits inactive, whatever its logic did on close.
    form->GetGameObject().SetActive(false);
    // Pooled last, so an OpenUIForm call made from OnClose cannot pick up this instance halfway
    // through closing.
    pool_.push_back(PooledInstance{form, clock_});
}

void UIComponent::CloseAllLoadedUIForms(void* userData) {
    // Walks a copy, as each close changes a group's list. A form already closed by an earlier
    // one's OnClose is skipped, because closing it again would throw.
    for (UIForm* form : GetAllLoadedUIForms()) {
        if (IsValidUIForm(form)) {
            CloseUIForm(form, userData);
        }
    }
}

void UIComponent::CloseAllLoadingUIForms() {
    // The entries stay in loading_ until their callbacks remove them; marking an id twice changes
    // nothing.
    for (const auto& entry : loading_) {
        cancelled_.insert(entry.first);
    }
}

void UIComponent::RefocusUIForm(UIForm* form, void* userData) {
    UIGroup& group = OpenGroupOf(form, "refocus");
    group.RefocusUIForm(form);
    group.Refresh();
    form->OnRefocus(userData);
}

void UIComponent::Update(float elapseSeconds, float realElapseSeconds) {
    // Real time, so pooled instances age by the wall clock whatever the game's time scale. The sum
    // is a double, which keeps small frame times from being lost in a long session.
    clock_ += realElapseSeconds;
    autoReleaseTime_ += realElapseSeconds;
    // The excess over the interval is dropped, not carried over. An interval of zero or less trims
    // the pool on each update.
    if (autoReleaseTime_ >= instanceAutoReleaseInterval_) {
        autoReleaseTime_ = 0.0f;
        ReleasePooledInstances();
    }

    // Sorted in a member vector that keeps its storage between frames, leaving groups_ in the
    // order of adding.
    updateGroups_.clear();
    for (const auto& group : groups_) {
        updateGroups_.push_back(group.get());
    }
    // A stable insertion sort: a handful of groups, and unlike std::stable_sort it needs no
    // scratch buffer every frame.
    for (std::size_t i = 1; i < updateGroups_.size(); ++i) {
        UIGroup* group = updateGroups_[i];
        std::size_t j = i;
        // Depths 5, 1, 3 become 1, 5, 3 and then 1, 3, 5. The strict comparison stops at an equal
        // depth, so such groups keep the order in which they were added.
        for (; j > 0 && group->Depth() < updateGroups_[j - 1]->Depth(); --j) {
            updateGroups_[j] = updateGroups_[j - 1];
        }
        updateGroups_[j] = group;
    }
    for (UIGroup* group : updateGroups_) {
        // A copy, because OnUpdate may open, close or refocus forms. A form opened into this group
        // meanwhile waits for the next frame.
        updateForms_ = group->GetAllUIForms();
        for (UIForm* form : updateForms_) {
            // A form closed by an earlier one in this pass is skipped.
            if (group->Contains(form) && !form->paused_) {
                form->OnUpdate(elapseSeconds, realElapseSeconds);
            }
        }
    }
}

void UIComponent::ReleasePooledInstances() {
    std::vector<UIForm*> released;
    std::erase_if(pool_, [&](const PooledInstance& entry) {
        // With an expire time of 60, an instance closed at clock 100 goes at the first trim at 160
        // or later.
        if (clock_ - entry.closeTime >= instanceExpireTime_) {
            released.push_back(entry.form);
            return true;
        }
        return false;
    });
    // The pool is in closing order, so the front holds the longest unused.
    const std::size_t capacity = static_cast<std::size_t>(std::max(instanceCapacity_, 0));
    // Runs on what the expiry left: 18 instances with a capacity of 16 lose the two at the front.
    // A negative capacity counts as zero and empties the pool.
    while (pool_.size() > capacity) {
        released.push_back(pool_.front().form);
        pool_.erase(pool_.begin());
    }
    // Recycled only once the pool is settled, since OnRecycle runs form code that may change
    // pool_.
    for (UIForm* form : released) {
        RecycleInstance(form);
    }
}

void UIComponent::RecycleInstance(UIForm* form) {
    form->owner_ = nullptr;
    // An exception is logged and goes no further, so the instance is still destroyed and the
    // caller's loop reaches the remaining forms.
    try {
        form->OnRecycle();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("exception in OnRecycle of UI form '") +
                           form->UIFormAssetName() + "': " + e.what());
    }
    engine::GameObject::Destroy(&form->GetGameObject());
}

// Creates what is missing on demand, the common root first because the group's object hangs below
// it. Since OnRootDestroyed nulls the pointers, roots destroyed from outside are built again on
// the next call.
engine::GameObject& UIComponent::GroupRoot(UIGroup& group) {
    engine::Scene& startScene = engine::World::Instance().StartScene();
    if (instanceRoot_ == nullptr) {
        instanceRoot_ = engine::GameObject::Create("UI Form Instances", &startScene);
        instanceRoot_->AddComponent<RootLink>()->owner = this;
    }
    if (group.root_ == nullptr) {
        group.root_ = engine::GameObject::Create("UI Group - " + group.Name(), &startScene);
        group.root_->GetTransform().SetParent(&instanceRoot_->GetTransform(), false);
        auto* link = group.root_->AddComponent<RootLink>();
        link->owner = this;
        // The group tells OnRootDestroyed which pointer to clear; the common root's link leaves it
        // null.
        link->group = &group;
    }
    return *group.root_;
}

void UIComponent::OnRootDestroyed(UIGroup* group) {
    if (group != nullptr) {
        group->root_ = nullptr;
    } else {
        instanceRoot_ = nullptr;
    }
}

// Needed because an object's OnDestroy can come after Shutdown has deleted the groups, and an
// active link would then hand back a dead pointer.
void UIComponent::Unlink(engine::GameObject& root) {
    // Components() rather than GetComponent, which skips components being destroyed.
    for (const auto& component : root.Components()) {
        if (auto* link = dynamic_cast<RootLink*>(component.get())) {
            link->owner = nullptr;
        }
    }
}

// Drops the raw pointers to the form from its group and the pool, with neither OnClose nor an
// event.
void UIComponent::ForgetUIForm(UIForm* form) {
    if (form->uiGroup_ != nullptr) {
        form->uiGroup_->ForgetUIForm(form);
    }
    std::erase_if(pool_, [form](const PooledInstance& entry) { return entry.form == form; });
    form->owner_ = nullptr;
}

engine::GameObject* UIComponent::InstantiateUIForm(const engine::Template& asset, UIGroup& group) {
    return asset.Instantiate(&GroupRoot(group).GetTransform(),
                             &engine::World::Instance().StartScene());
}

UIForm* UIComponent::CreateUIForm(engine::GameObject& instance, UIGroup& /*group*/,
                                  void* /*userData*/) {
    // A UIForm already on the root is kept, so a template can bring its own.
    if (auto* form = instance.GetComponent<UIForm>()) {
        return form;
    }
    return instance.AddComponent<UIForm>();
}

void UIComponent::Shutdown() {
    for (const auto& group : groups_) {
        // A copy, since ForgetUIForm changes the group's list during the walk.
        const std::vector<UIForm*> forms = group->GetAllUIForms();
        // Top form first: a stack of A, B, C closes as C, B, A.
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
            group->ForgetUIForm(*it);
            (*it)->OnClose(true, nullptr);
            // Open forms join the pooled ones, so a single pass below recycles both.
            pool_.push_back(PooledInstance{*it, clock_});
        }
    }
    // Loads still in flight release their assets themselves once they see the manager gone.
    self_ = std::make_shared<UIComponent*>(this);
    // Both lists can go at once: the old callbacks no longer reach this manager. The new self_
    // serves loads requested after a Shutdown, and serial_ runs on, so ids from before are not
    // given out again.
    loading_.clear();
    cancelled_.clear();
    std::vector<PooledInstance> pooled;
    // Swapped out first, so form code run by OnRecycle cannot change the list being walked.
    pooled.swap(pool_);
    for (const PooledInstance& entry : pooled) {
        RecycleInstance(entry.form);
    }
    for (const auto& group : groups_) {
        if (group->root_ != nullptr) {
            // Only unlinked here; the group's object is a child of the common root and goes with
            // it below.
            Unlink(*group->root_);
            group->root_ = nullptr;
        }
    }
    if (instanceRoot_ != nullptr) {
        Unlink(*instanceRoot_);
        engine::GameObject::Destroy(instanceRoot_);
        instanceRoot_ = nullptr;
    }
    // Last, because the steps above still read the groups through their forms and roots.
    groups_.clear();
}

}  // namespace framework
