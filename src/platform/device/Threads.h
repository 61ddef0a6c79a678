// How many threads a job may spread over on this device.
#pragma once

#include <algorithm>
#include <thread>

namespace platform {

/// The cores there are; one where the build has no threads (the web build runs without them).
inline unsigned ThreadsAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace platform
