// What a backend (desktop or headless) gives the main loop. Nothing else knows which one runs.
#pragma once

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    /// Step 1: polls input and window events; returns the real seconds since the previous frame.
    virtual double BeginFrame() = 0;
    /// Step 6: draws the cameras, their post-processing and the UI.
    virtual void Render() {}
    /// After step 8: presents the frame, waits for the frame-rate cap.
    virtual void EndFrame() {}
};

}  // namespace platform
