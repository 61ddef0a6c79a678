// A loaded scene: which build index and name it came from.
#pragma once

#include <string>

namespace platform {

struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;

    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

}  // namespace platform
