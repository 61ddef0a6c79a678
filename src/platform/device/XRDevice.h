// The head-mounted display service: which device is loaded ("cardboard") and whether it draws
// its own split-screen view. The game uses only the device's head tracking (HeadTracker) and
// draws the split-screen views with its own cameras, so it switches the device's view off.
// Desktop and headless alike keep this as state: no device here draws anything of its own.
#pragma once

#include <string>

namespace platform {

class XRDevice {
public:
    /// Loads the device by name; "" unloads it. A loaded device draws its own view until told not to.
    static void Load(const std::string& name);
    /// "" when none is loaded.
    static const std::string& loadedDeviceName() { return name_; }
    static bool isPresent() { return !name_.empty(); }
    /// The device draws its own view of the scene.
    static bool renderingEnabled() { return rendering_; }
    static void SetRenderingEnabled(bool enabled) { rendering_ = enabled; }
    static void ResetForTests();

private:
    static inline std::string name_;
    static inline bool rendering_ = false;
};

}  // namespace platform
