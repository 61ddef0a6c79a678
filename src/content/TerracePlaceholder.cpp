/*
 * Logs one line from Start and touches nothing else in the scene.
 */
#include "content/TerracePlaceholder.h"

#include "platform/log/Log.h"

namespace zentara {

void TerracePlaceholder::Start() {
    platform::Log::Info("terrace levels have no enemies in this build yet; play an even level or the AR view");
}

}  // namespace zentara
