#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// The objects of a tree being cloned and their copies. A reference field of a copy points at
// the copy of what the original pointed at when that lies inside the cloned tree, and at the
// same object as the original's field otherwise (a shared camera, a parent's screen).
class CloneMap {
public:
    void Add(const GameObject& original, GameObject& copy) {
        objects_[&original] = &copy;
        transforms_[&original.GetTransform()] = &copy.GetTransform();
    }
    void Add(const Component& original, Component& copy) {
        components_[dynamic_cast<const void*>(&original)] = &copy;
    }

    template <typename T>
    T* Map(T* original) const {
        if (original == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
            const auto it = objects_.find(original);
            return it != objects_.end() ? it->second : original;
        } else if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
            const auto it = transforms_.find(original);
            return it != transforms_.end() ? it->second : original;
        } else {
            const auto it = components_.find(dynamic_cast<const void*>(original));
            if (it == components_.end()) {
                return original;
            }
            return dynamic_cast<T*>(it->second);
        }
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Transform*, Transform*> transforms_;
    // Keyed by the most derived object's address, which every base pointer leads back to.
    std::unordered_map<const void*, Component*> components_;
};

namespace clone_detail {

template <typename T>
concept ObjectPointer = std::is_pointer_v<T> &&
    (std::is_base_of_v<Component, std::remove_pointer_t<T>> ||
     std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, GameObject> ||
     std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, Transform>);

template <typename T>
struct IsObjectPointerVector : std::false_type {};
template <ObjectPointer P>
struct IsObjectPointerVector<std::vector<P>> : std::true_type {};

template <typename T>
T CopyValue(const T& value, const CloneMap& map) {
    if constexpr (ObjectPointer<T>) {
        return map.Map(value);
    } else if constexpr (IsObjectPointerVector<T>::value) {
        T copy = value;
        for (auto& item : copy) {
            item = map.Map(item);
        }
        return copy;
    } else {
        return value;
    }
}

template <typename Record, typename Owner, typename T>
void CopyField(const Record& from, Record& to, const MemberField<Owner, T>& field,
               const CloneMap& map) {
    to.*field.member = CopyValue(from.*field.member, map);
}

template <typename Record, typename Owner, typename T, typename G, typename S>
void CopyField(const Record& from, Record& to, const PropertyField<Owner, T, G, S>& field,
               const CloneMap& map) {
    (to.*field.set)(CopyValue<T>((from.*field.get)(), map));
}

}  // namespace clone_detail

// Copies every described field of from into to, the references through map. Fields a type
// keeps outside its description (caches, runtime state) are left as the fresh copy has them,
// which is what a template instance would have.
template <typename T>
void CopyRecordFields(const T& from, T& to, const CloneMap& map) {
    if constexpr (DescribedRecord<T>) {
        std::apply(
            [&](const auto&... field) { (clone_detail::CopyField(from, to, field, map), ...); },
            FieldsOf<T>());
    }
}

}  // namespace engine
