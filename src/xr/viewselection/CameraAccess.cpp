#include "xr/viewselection/CameraAccess.h"

// PENDING: the platform's permission dialog.
namespace CameraAccess {

bool Granted() { return false; }

platform::WaitUntil Request() {
    return platform::WaitUntil{[] { return true; }};
}

}  // namespace CameraAccess
