#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace framework {

class UIComponent;
class UIFormLogic;
class UIGroup;

// The form object the UI-form manager keeps for one instance of a form asset: who it is
// (serial id, asset, group, depth) and the relay of the manager's calls to its logic. A game
// may derive from it to change a step (the manager's CreateUIForm hook decides which class an
// instance gets).
class UIForm : public engine::Component {
public:
    // Changes with every open; a reused instance gets a new one.
    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    UIGroup* GetUIGroup() const { return uiGroup_; }
    // From 1 at the bottom of the group; 0 until the first depth change.
    int DepthInUIGroup() const { return depthInUIGroup_; }
    bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
    UIFormLogic* Logic() const { return logic_; }

    // isNewInstance: the instance was just created, so its logic gets its one init. Throws
    // GameFrameworkException when the object carries no UIFormLogic.
    virtual void OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                        bool pauseCoveredUIForm, bool isNewInstance, void* userData);
    virtual void OnRecycle();
    virtual void OnOpen(void* userData);
    virtual void OnClose(bool isShutdown, void* userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover();
    virtual void OnReveal();
    virtual void OnRefocus(void* userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

protected:
    void OnDestroy() override;

private:
    friend class UIComponent;
    friend class UIGroup;

    int serialId_ = 0;
    std::string uiFormAssetName_;
    UIGroup* uiGroup_ = nullptr;
    int uiGroupDepth_ = 0;
    int depthInUIGroup_ = 0;
    bool pauseCoveredUIForm_ = false;
    UIFormLogic* logic_ = nullptr;
    // Kept by the group's refresh, so each change reaches the logic once.
    bool paused_ = true;
    bool covered_ = true;
    // The manager that made the instance; told when the object goes away under it.
    UIComponent* owner_ = nullptr;
};

}  // namespace framework
