#pragma once

#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/utility/TypeName.h"

namespace game {

// A component that needs only a capability of its owner: T is an interface that entity logics
// implement, and attaching it to an entity without T is an error.
template <typename T>
class SpecificInterfaceComponentBase : public EntityComponentBase {
public:
    void SetOwnerEntity(GameEntityLogic* ownerEntity) override {
        if (ownerEntity == nullptr) {
            specificOwner_ = nullptr;
        } else if (T* typed = dynamic_cast<T*>(ownerEntity)) {
            specificOwner_ = typed;
        } else {
            ThrowOwnerConversionError(*ownerEntity, true, TypeFullName<T>());
        }
        // The owner is kept as an entity too, since an interface cannot be turned back into one
        // without a cross-cast.
        EntityComponentBase::SetOwnerEntity(specificOwner_ != nullptr ? ownerEntity : nullptr);
    }
    T* OwnerEntityType() const { return specificOwner_; }

private:
    T* specificOwner_ = nullptr;
};

}  // namespace game
