#include "platform/storage/web/DataSync.h"

#include <emscripten.h>

#include "platform/log/Log.h"

namespace platform::DataSync {
namespace {
long written = 0, failed = 0;
}  // namespace
long covered = 0;
namespace {
}  // namespace

void Written() {
    ++written;
    // One sync at a time: a write during a sync is covered by the one that follows it.
    EM_ASM({ if (Module.zentaraPage) Module.zentaraPage.sync($0); }, written);
}

long writes() { return written; }
long synced() { return covered; }
long failures() { return failed; }

}  // namespace platform::DataSync

extern "C" EMSCRIPTEN_KEEPALIVE void zentara_synced(long upTo, int ok) {
    using namespace platform::DataSync;
    if (ok) {
        if (upTo > covered) covered = upTo;
    } else {
        ++failed;
        platform::Log::Warning("the save could not be kept in the browser's storage (IndexedDB)");
    }
}
