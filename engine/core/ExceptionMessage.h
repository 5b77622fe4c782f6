#pragma once

#include <exception>
#include <string>

namespace engine {

// The message of an exception together with the causes nested in it (std::throw_with_nested),
// outermost first, joined by ": ". A cause that starts with the asset or file path the text so
// far ends with does not repeat it: "无法载入Assets/Game/A.asset" with the cause
// "Assets/Game/A.asset: /data/x: expected an integer" reads
// "无法载入Assets/Game/A.asset: /data/x: expected an integer". An exception that is no
// std::exception reads "unknown exception".
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace engine
