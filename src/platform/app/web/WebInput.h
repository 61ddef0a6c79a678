// The browser's input into the engine's input feed: keys (Escape and the browser's back are the
// back key), typed text from a hidden text field that brings up the phone's keyboard while a
// game text field has focus, the mouse as pointer -1, touches as fingers 0.., and the device
// orientation and motion sensors as the head tracker and accelerometer. The page's listeners
// (WebPage.js) queue the events; they reach the feed between frames.
#pragma once

#include <map>

#include "platform/math/Vector3.h"

namespace platform {

class WebInput {
public:
    WebInput();
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// The canvas in CSS pixels and in drawing-buffer pixels.
    void SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    /// Once a frame before the game's step: shows or hides the phone keyboard for the focused field.
    void EndOfEvents();

    // Called from the page's listeners (positions in CSS pixels from the canvas's top-left).
    void Key(const char* key, bool down);
    void Text(const char* utf8);
    void Mouse(int button, double x, double y, int phase);  // phase 0 move, 1 down, 2 up
    void Wheel(double steps);
    void Touch(int identifier, double x, double y, int phase);  // 1 start, 0 move, 2 end, 3 cancel
    void Orientation(double alpha, double beta, double gamma, double screenAngle);
    void Motion(double x, double y, double z);

private:
    Vector2 ToPixels(double x, double y) const;

    std::map<int, int> fingers_;  // the browser's touch identifier → the feed's finger id
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    bool keyboardShown_ = false;
};

/// The one input the page's listeners talk to (set while a WebApp is open).
WebInput* CurrentWebInput();

}  // namespace platform
