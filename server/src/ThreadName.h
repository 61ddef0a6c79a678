// Names the calling thread (up to 15 characters), so `top -H` and debuggers show what it does.
#pragma once

#include <pthread.h>

namespace zentara::server {

inline void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace zentara::server
