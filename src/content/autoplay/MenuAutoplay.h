// The menus' autoplay: a player who reads the screen and clicks, nothing more. Before each frame
// in the view selection and home scenes it picks the next button for its plan (register a name,
// choose a view, start a career game or find an opponent) and clicks it with the mouse, as the
// pointer input of a player does; it types the name into the name field like a keyboard, and
// allows the camera when a camera view asks for it. A registration or an opponent search that the
// game server does not confirm is tried again a few times, then the autoplay gives up.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "content/ViewChoice.h"
#include "platform/net/Http.h"

namespace zentara {

class MenuAutoplay {
public:
    struct Plan {
        std::string userName = "Autopilot";
        ViewChoice view = ViewChoice::normal;
        bool multiplayer = false;  ///< find an opponent instead of a career game
    };

    MenuAutoplay() = default;
    explicit MenuAutoplay(Plan plan) : plan_(std::move(plan)) {}

    /// Feeds the input of the coming frame, `frameSeconds` long (nothing outside the menus).
    void BeforeFrame(float frameSeconds);

    /// The name of the button clicked last (empty before the first click).
    const std::string& lastClicked() const { return lastClicked_; }

    /// Registrations and opponent searches tried before the autoplay gives up.
    static constexpr int maxTries = 3;
    /// Why the autoplay stopped trying (the game server never confirmed), empty while it plays.
    const std::string& gaveUp() const { return gaveUp_; }

private:
    void ViewSelection();
    void Profile();
    void Home();
    void Lobby();
    bool ClosePopup();
    bool AllowCamera();
    /// Clicks the active, usable button of that name; false when there is none.
    bool Click(std::string_view name);

    /// A pause after a try, waited out on the wall clock in a headless run (NetworkWait).
    void PauseBeforeRetry(float seconds);

    Plan plan_;
    bool releaseNext_ = false;
    int registrations_ = 0;  // Done presses
    bool pausedBeforeRetry_ = false;
    int searches_ = 0;       // opponent searches that failed
    std::string gaveUp_;
    std::optional<platform::NetworkWait> retryWait_;
    float pause_ = 0;        // real seconds before the next action
    bool typed_ = false;
    std::optional<std::chrono::steady_clock::time_point> flagWaitStart_;  // when Done first waited for the flag
    int sceneSeen_ = 0;  // the scene handle of the last frame
    std::string lastClicked_;
};

}  // namespace zentara
