#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The namespace-qualified C++ name of a type ("game::PlayerCarEntity"), used in the
// developer-facing messages that name a class.
std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace game
