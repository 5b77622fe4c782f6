#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace game {

// Namespace-qualified C++ name of a type, e.g. "game::PlayerCarEntity", for error messages
// that must name the classes involved.
inline std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Some ABIs spell the kind of the type in front of its name.
    for (std::string_view prefix : {std::string_view("class "), std::string_view("struct ")}) {
        if (name.starts_with(prefix)) {
            name.erase(0, prefix.size());
        }
    }
    return name;
}

template <typename T>
std::string TypeFullName() {
    return TypeFullName(typeid(T));
}

// The dynamic type when T is polymorphic.
template <typename T>
std::string TypeFullNameOf(const T& object) {
    return TypeFullName(typeid(object));
}

}  // namespace game
