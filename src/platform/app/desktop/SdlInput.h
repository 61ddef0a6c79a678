// SDL events into the engine's input feed: keyboard (Escape is the back key), text typing, the
// mouse as pointer -1, touch fingers as touches 0.., joysticks as "Axis1".."Axis20" and
// "joystick button 0".."19" with hot-plugging, the accelerometer and gyroscope where present,
// and head tracking from the gyroscope, else from the mouse while the right button is held or
// while the head-tracked views ask for mouse look (HeadTracker::mouseLook).
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "platform/math/Quaternion.h"

namespace platform {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Takes one event; false when it is not an input event.
    bool Handle(const SDL_Event& event);
    /// Window size in screen coordinates and in drawable pixels (they differ on high-DPI screens).
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Once a frame after the events: sensor integration, mouse head tracking.
    void EndOfEvents(double seconds);

    /// Degrees of head turn per pixel of mouse movement.
    float mouseDegreesPerPixel = 0.15f;
    int connectedJoysticks() const { return static_cast<int>(joysticks_.size()); }

private:
    struct Joystick {
        SDL_Joystick* handle;
        std::string name;
    };
    void AddJoystick(int deviceIndex);
    void RemoveJoystick(SDL_JoystickID id);
    void OpenSensors();
    Vector2 ToPixels(float x, float y) const;

    std::map<SDL_JoystickID, Joystick> joysticks_;
    std::map<SDL_FingerID, int> fingers_;
    SDL_Sensor* accelerometer_ = nullptr;
    SDL_Sensor* gyroscope_ = nullptr;
    Quaternion gyroAttitude_;
    float gyroRate_[3] = {0, 0, 0};
    float yaw_ = 0, pitch_ = 0;
    bool rightHeld_ = false;
    int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace platform
