#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Copies a described record field by field, the way a template would have read it, and lets
// the references it holds be pointed somewhere else on the way. Cloning an object tree uses
// it: a reference into the copied tree must end up on the copy, one out of it stays as it is.
namespace engine {

// Where the references of a copied record go: the object, transform or component a reference
// named before the copy maps to the one it names after it. Unknown targets stay as they are.
class ReferenceRemap {
public:
    using Lookup = std::function<const void*(const void*)>;

    ReferenceRemap() = default;
    explicit ReferenceRemap(Lookup lookup) : lookup_(std::move(lookup)) {}

    template <typename T>
    T* Map(T* target) const {
        if (target == nullptr || !lookup_) {
            return target;
        }
        // Keys are the most basic pointer of each kind, so a component met through a derived
        // pointer is still found.
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
            return const_cast<T*>(static_cast<const T*>(lookup_(target)));
        } else {
            const Component* mapped =
                static_cast<const Component*>(lookup_(static_cast<const Component*>(target)));
            return static_cast<T*>(const_cast<Component*>(mapped));
        }
    }

private:
    Lookup lookup_;
};

namespace record_copy_detail {

template <typename T>
concept Reference = std::is_pointer_v<T> &&
    (std::is_base_of_v<Component, std::remove_pointer_t<T>> ||
     std::is_same_v<std::remove_pointer_t<T>, GameObject> ||
     std::is_same_v<std::remove_pointer_t<T>, Transform>);

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
void RemapValue(T& value, const ReferenceRemap& remap);

template <typename Record, typename Owner, typename T>
void RemapField(Record& record, const MemberField<Owner, T>& field, const ReferenceRemap& remap) {
    RemapValue(record.*field.member, remap);
}

template <typename Record, typename Owner, typename T, typename G, typename S>
void RemapField(Record& record, const PropertyField<Owner, T, G, S>& field,
                const ReferenceRemap& remap) {
    T value = (record.*field.get)();
    RemapValue(value, remap);
    (record.*field.set)(std::move(value));
}

template <typename T>
void RemapValue(T& value, const ReferenceRemap& remap) {
    if constexpr (Reference<T>) {
        value = remap.Map(value);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (!std::is_same_v<typename T::value_type, bool>) {
            for (auto& item : value) {
                RemapValue(item, remap);
            }
        }
    } else if constexpr (DescribedRecord<T>) {
        std::apply([&](const auto&... field) { (RemapField(value, field, remap), ...); },
                   FieldsOf<T>());
    }
}

template <typename Record, typename Owner, typename T>
void CopyField(const Record& from, Record& to, const MemberField<Owner, T>& field,
               const ReferenceRemap& remap) {
    to.*field.member = from.*field.member;
    RemapValue(to.*field.member, remap);
}

template <typename Record, typename Owner, typename T, typename G, typename S>
void CopyField(const Record& from, Record& to, const PropertyField<Owner, T, G, S>& field,
               const ReferenceRemap& remap) {
    T value = (from.*field.get)();
    RemapValue(value, remap);
    (to.*field.set)(std::move(value));
}

}  // namespace record_copy_detail

// Every described field of from into to, in description order (setters see the values in the
// order a template read gives them), with the references passed through remap.
template <DescribedRecord T>
void CopyRecord(const T& from, T& to, const ReferenceRemap& remap = {}) {
    std::apply(
        [&](const auto&... field) { (record_copy_detail::CopyField(from, to, field, remap), ...); },
        FieldsOf<T>());
}

}  // namespace engine
