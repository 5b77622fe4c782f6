#pragma once

// The two component bases that keep their owner already converted: to one entity class, or
// to an interface that entity logics implement.

#include <type_traits>

#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/kernel/TypeName.h"

namespace game {

// A component of one kind of entity: it keeps its owner as that class, and attaching it to an
// entity of another class is an error.
template <typename T>
class SpecificEntityComponentBase : public EntityComponentBase {
    static_assert(std::is_base_of_v<GameEntityLogic, T>, "T must be a GameEntityLogic");

public:
    GameEntityLogic* OwnerEntity() const override { return specificOwner_; }
    void SetOwnerEntity(GameEntityLogic* ownerEntity) override {
        if (ownerEntity == nullptr) {
            specificOwner_ = nullptr;
        } else if (T* typed = dynamic_cast<T*>(ownerEntity)) {
            specificOwner_ = typed;
        } else {
            ThrowOwnerConversionError(*ownerEntity, false, TypeFullName<T>());
        }
        EntityComponentBase::SetOwnerEntity(specificOwner_);
    }
    T* OwnerEntityType() const { return specificOwner_; }

private:
    T* specificOwner_ = nullptr;
};

}  // namespace game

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
