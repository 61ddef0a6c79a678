// SDL input reaching the engine: a virtual joystick, typed text, keys, the mouse, focus, quit.
#include <SDL.h>

#include <filesystem>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zentara::test {
namespace {

using namespace platform;

// Feeds SDL events and a virtual joystick to the app and checks what game code then sees through
// Input, a text field, the head tracker and component callbacks. Nothing queued has an effect
// until a frame runs, and the "down" and "up" readings belong to the frame that handled the event,
// so checks on them follow directly after it. Where the real window's own first events could
// interfere, a test runs some frames or clears its records before it starts.
class InputTest : public DesktopTest {};

// Takes the event by value and SDL copies it into its queue, so callers can change and reuse
// theirs at once. SDL returns 1 for a queued event, 0 for a filtered one and a negative number on
// error, so anything but 1 fails. The ASSERT leaves just this helper; the calling test goes on.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Keycode and scancode are both filled in, as in a real event; the scancode follows the
    // current keyboard layout.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

TEST_F(InputTest, VirtualJoystickReachesTheNamedAxisAndJoystickKey) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 4;
    desc.nbuttons = 8;
    desc.name = "Zentara Test Pad";
    // This is a device index, which is what both SDL_JoystickOpen and SDL_JoystickDetachVirtual
    // take, not an instance id.
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frames(1);
    std::vector<std::string> names = Input::GetJoystickNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Zentara Test Pad");

    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // SDL counts axes from 0 and the axis names count from 1, so axis 2 is "Axis3". Buttons keep
    // SDL's number: button 5 is "joystick button 5". The full deflection of 32767 reads as 1.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, 2, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, 5, SDL_PRESSED), 0);
    Frames(2);
    EXPECT_NEAR(Input::GetAxisRaw("Axis3"), 1.0f, 1e-3f);
    EXPECT_TRUE(Input::GetKey("joystick button 5"));
    EXPECT_FALSE(Input::GetKey("joystick button 4"));

    // Half of the negative range: -16384 / 32768 is -0.5, and dividing by 32767 instead would
    // still be within the tolerance.
    SDL_JoystickSetVirtualAxis(pad, 2, -16384);
    SDL_JoystickSetVirtualButton(pad, 5, SDL_RELEASED);
    Frames(1);
    EXPECT_NEAR(Input::GetAxisRaw("Axis3"), -0.5f, 1e-3f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton5));

    // Pulled out: the slot stays but reads "", and nothing is held.
    SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
    // Makes button 1 count as held before the pad goes away, so the last check shows that
    // detaching releases it.
    Frames(1);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
    names = Input::GetJoystickNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "");
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton1));
}

TEST_F(InputTest, TypedTextReachesAFocusedInputField) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* fieldObject = GameObject::Create("Name", &root->transform());
    RectTransform::Of(*fieldObject);
    auto* field = fieldObject->AddComponent<InputField>();
    GameObject* label = GameObject::Create("Text", &fieldObject->transform());
    RectTransform::Of(*label);
    field->textComponent = label->AddComponent<Text>();
    field->characterLimit = 6;
    field->ActivateInputField();
    Frames(1);

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8, where "ë" takes two bytes, so this text is three
    // characters but four bytes.
    SDL_strlcpy(typed.text.text, "Zoë", sizeof typed.text.text);
    Push(typed);
    SDL_strlcpy(typed.text.text, "ran", sizeof typed.text.text);
    Push(typed);
    Frames(1);
    EXPECT_EQ(field->text(), "Zoëran");
    // The limit counts characters, not bytes: "Zoëran" is six characters in seven bytes. Backspace
    // leaves "Zoëra", so of "dXYZ" just the "d" still fits. Both edits are handled in one frame
    // and must keep their order; with the text first, the full field would refuse the "d".
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Push(Key(SDL_KEYUP, SDLK_BACKSPACE));
    SDL_strlcpy(typed.text.text, "dXYZ", sizeof typed.text.text);
    Push(typed);
    Frames(1);
    EXPECT_EQ(field->text(), "Zoërad");  // the limit of six characters holds
    EXPECT_EQ(field->textComponent->text, "Zoërad");
}

TEST_F(InputTest, EscapeIsTheBackKeyAndDevelopmentKeysReachTheGame) {
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDLK_i));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::I));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::I));
}

TEST_F(InputTest, MouseIsCountedFromTheLowerLeftCorner) {
    // The window's own first events (the pointer entering it) are taken first; a display shared
    // with other tests' windows must not move the real pointer, so the motion is queued as SDL
    // queues a motion from X.
    Frames(3);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 20;
    Push(e);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
    // SDL measures y from the top of the window, the engine from the bottom: 180 - 20 = 160.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 160);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // A button event brings its own position, which has to go through the same flip as a motion.
    e.button.x = 30;
    e.button.y = 20;
    Push(e);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 160);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TouchFingersBecomeTouchesNumberedFromZero) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any numbers; the engine hands out 0 and 1 in order of arrival.
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    // SDL gives finger positions as fractions of the window from the top left: 0.5 × 320 = 160 and
    // (1 - 0.25) × 180 = 135.
    e.tfinger.y = 0.25f;
    Push(e);
    // The type and y carry over from the first finger.
    e.tfinger.fingerId = 78;
    e.tfinger.x = 0.1f;
    Push(e);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 160);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 135);
    EXPECT_FALSE(Input::GetMouseButton(0));  // a finger is not the mouse
}

TEST_F(InputTest, HeadTrackingFollowsTheMouseWhileTheRightButtonIsHeld) {
    Frames(2);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 100;  // not held: the head stays
    Push(e);
    Frames(1);
    Quaternion before = HeadTracker::rotation();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = SDL_PRESSED;
    Push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 200;  // 30 degrees to the right at 0.15 per pixel
    Push(e);
    Frames(2);
    Quaternion after = HeadTracker::rotation();
    EXPECT_NEAR(Quaternion::Angle(before, after), 30.0f, 0.5f);
    // The angle above has no sign, so this check tells right from left: for a head that started
    // facing forward, x is sin 30° = 0.5 after the turn and would be negative for a turn to the
    // left.
    EXPECT_GT((after * Vector3::forward()).x, 0.4f);  // turned right
}

// Records each callback in order, so a test can check how many arrived as well as their values.
class FocusProbe : public Component {
public:
    std::vector<bool> seen, paused;
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
    void OnApplicationPause(bool pause) override { paused.push_back(pause); }
};

TEST_F(InputTest, MinimisingPausesAndRestoringResumesOnce) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    Frames(1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // All five are handled in one frame. The first restore finds nothing paused, the second
    // minimise repeats the first and the last restore repeats the one before it, so just one pause
    // and one resume are left. The two must not cancel out, although they fall in the same frame.
    for (Uint8 event : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                        SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = event;
        Push(e);
    }
    Frames(1);
    EXPECT_EQ(probe->paused, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, FocusChangesReachComponentsAndCloseQuits) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    Frames(1);
    probe->seen.clear();  // the real window may have reported its own focus
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 0;
    // Whether the window has focus depends on the desktop, so the test sends the opposite of the
    // current state to be sure of a change.
    e.window.event = Application::isFocused() ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    // Must be read before the frame runs, since handling the event changes isFocused.
    const bool expected = !Application::isFocused();
    Push(e);
    Frames(1);
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_EQ(probe->seen.front(), expected);  // queued ahead of anything X reports meanwhile
    EXPECT_EQ(Application::isFocused(), expected);

    EXPECT_FALSE(app->quitRequested());
    // Closing the window sets a flag and the frame still completes; ending the loop is left to
    // whoever runs the frames.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    Frames(1);
    EXPECT_TRUE(app->quitRequested());
}

}  // namespace
}  // namespace zentara::test
