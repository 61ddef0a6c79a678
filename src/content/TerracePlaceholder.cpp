#include "content/TerracePlaceholder.h"

#include <cstdio>

namespace zentara {

void TerracePlaceholder::Start() {
    std::fprintf(stderr, "terrace levels have no enemies in this build yet; play an even level or the AR view\n");
}

}  // namespace zentara
