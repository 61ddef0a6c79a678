// The widgets of the menus in the game's neon look, laid out on the 1920 × 1080 reference canvas:
// glass panels, titles, filled and outlined buttons with icons, a name field, and world-space
// canvases whose buttons carry colliders so a gaze ray can find them.
#pragma once

#include <optional>
#include <string>

#include "content/MenuArt.h"
#include "content/UiKit.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace zentara::Menu {

inline constexpr platform::Color kCyan = platform::Color::Hex(0x18FFFF);
inline constexpr platform::Color kMagenta = platform::Color::Hex(0xFF2BD6);
inline constexpr platform::Color kGold = platform::Color::Hex(0xFFD740);
inline constexpr platform::Color kGreen = platform::Color::Hex(0x00E676);
inline constexpr platform::Color kRed = platform::Color::Hex(0xFF5252);
inline constexpr platform::Color kMuted = platform::Color::Hex(0x9FB3D9);
/// Button faces: deep enough for white text to read on them.
inline constexpr platform::Color kCyanFace = platform::Color::Hex(0x00A5C8);
inline constexpr platform::Color kMagentaFace = platform::Color::Hex(0xC2189B);
inline constexpr platform::Color kOrangeFace = platform::Color::Hex(0xF26A00);
inline constexpr platform::Color kVioletFace = platform::Color::Hex(0x6A3DE8);
inline constexpr platform::Color kGreenFace = platform::Color::Hex(0x00A86B);

using Icon = MenuArt::Icon;

/// A glass panel with a rim of `accent`.
platform::Image* Panel(const std::string& name, platform::GameObject& parent, Ui::Box box, platform::Color accent);
/// Bold text with a soft shadow under it.
platform::Text* Title(const std::string& name, platform::GameObject& parent, Ui::Box box, const std::string& text,
                      int fontSize, platform::Color color,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
/// Plain text.
platform::Text* Caption(const std::string& name, platform::GameObject& parent, Ui::Box box, const std::string& text,
                        int fontSize, platform::Color color,
                        platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
/// A tinted icon.
platform::Image* IconImage(const std::string& name, platform::GameObject& parent, Ui::Box box, Icon icon,
                           platform::Color color);
/// Every button is on the object named `name`, which hides or shows it whole.
/// A filled button: bold white text on a face of `face`, an icon before the text when given.
platform::Button* Action(const std::string& name, platform::GameObject& parent, Ui::Box box, const std::string& text,
                         platform::Color face, std::optional<Icon> icon = std::nullopt, int fontSize = 46);
/// An outlined button in `accent`, text and icon in the same colour.
platform::Button* Ghost(const std::string& name, platform::GameObject& parent, Ui::Box box, const std::string& text,
                        platform::Color accent, std::optional<Icon> icon = std::nullopt, int fontSize = 40);
/// A round button with an icon only.
platform::Button* Round(const std::string& name, platform::GameObject& parent, Ui::Box box, Icon icon,
                        platform::Color face);
/// A text field for a name: outlined, a placeholder while empty, at most `characterLimit` characters.
platform::InputField* NameField(const std::string& name, platform::GameObject& parent, Ui::Box box,
                                const std::string& placeholder, int characterLimit);

/// Calls `component.*method()` when the button is clicked (nothing once the component is gone).
template <class T>
void Bind(platform::Button& button, T& component, void (T::*method)()) {
    platform::Ref<T> target(&component);
    button.onClick.AddListener([target, method] {
        if (target) (target.get()->*method)();
    });
}

/// A world-space canvas of `size` canvas units, `unitsPerMetre` to a world unit, at the pose.
platform::GameObject* WorldCanvas(const std::string& name, platform::Vector3 position, platform::Vector3 euler,
                                  platform::Vector2 size, float unitsPerMetre, int sortingOrder = 0);
/// Gives every button under the world-space canvas (inactive ones too) a box collider over its
/// rectangle and marks it for the gaze pointer, which presses it after a look of a second.
void AddGazeColliders(platform::GameObject& worldCanvas);

}  // namespace zentara::Menu
