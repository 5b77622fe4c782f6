#pragma once

#include <type_traits>

#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/utility/TypeName.h"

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
