#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// The framework's exception type: broken preconditions of its services, with fixed messages.
class GameFrameworkException : public std::runtime_error {
public:
    explicit GameFrameworkException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace framework
