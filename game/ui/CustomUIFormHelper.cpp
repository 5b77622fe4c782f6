/*
 * Supplies the two creation steps of the form manager: one instantiates the asset under its
 * group's object, the other finds or adds the GameUIForm on that instance.
 */
#include "game/ui/CustomUIFormHelper.h"

#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/GameUIForm.h"

namespace game {

engine::GameObject* CustomUIFormHelper::InstantiateUIForm(const engine::Template& asset,
                                                          framework::UIGroup& group) {
    // The manager makes the group's object when the group is added.
    engine::Transform* holder = group.Root() != nullptr ? &group.Root()->GetTransform() : nullptr;
    engine::GameObject* instance =
        asset.Instantiate(holder, &engine::World::Instance().StartScene());
    // Overrides whatever local scale the instance has after being parented.
    instance->GetTransform().SetLocalScale(engine::Vector3(1.0f));
    return instance;
}

framework::UIForm* CustomUIFormHelper::CreateUIForm(engine::GameObject& instance,
                                                    framework::UIGroup& /*group*/,
                                                    void* /*userData*/) {
    // An existing component is reused, so an asset that already carries a GameUIForm does not get
    // a second one.
    if (auto* form = instance.GetComponent<GameUIForm>()) {
        return form;
    }
    return instance.AddComponent<GameUIForm>();
}

}  // namespace game
