/*
 * Ends the program with a logged message, and turns C++ type information into readable names.
 */
#include "platform/scene/Fatal.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"

namespace platform {

void Fatal(std::string_view message) {
    Log::Fatal(message);
    std::abort();
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace platform
