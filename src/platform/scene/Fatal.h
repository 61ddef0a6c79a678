// Stopping the program on a broken engine contract, with a message that says what broke.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

/// Prints "zentara: fatal: <message>" to stderr and aborts.
[[noreturn]] void Fatal(std::string_view message);
/// The readable name of a C++ type ("GameController", "platform::Transform").
std::string TypeName(const std::type_info& type);

}  // namespace platform
