// JoystickMapping: which raw joystick control each logical one reads, as a plain value: the raw
// button of each of the 20 buttons ("joystick button 0".."19"), the raw axis of each of the 20
// axes ("Axis1".."Axis20") and the sign it is read with, and the stored text of all three.
//
// Stored text: 60 integers, each followed by ";": the 20 raw buttons, the 20 raw axes, the 20
// signs (truncated to integers).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Quorin::XR {

struct JoystickMapping {
    static constexpr int kCount = 20;

    std::array<int, kCount> buttons{};  // button i reads raw button buttons[i]
    std::array<int, kCount> axes{};     // axis i reads raw axis axes[i] (1..20)...
    std::array<float, kCount> signs{};  // ...times signs[i]

    /// The mapping at the start of the app: each button and axis on its own raw one, the
    /// second axis (upward reads negative) turned round.
    static constexpr JoystickMapping Initial() {
        JoystickMapping m;
        for (int i = 0; i < kCount; ++i) {
            m.buttons[i] = i;
            m.axes[i] = i + 1;
            m.signs[i] = 1;
        }
        m.signs[1] = -1;
        return m;
    }

    /// The stored text of this mapping.
    std::string Text() const;
    /// Reads a stored text over this mapping, part by part in the order of Text(). Surrounding
    /// white space and a leading '+' are allowed in a part. A part that is not a number (a
    /// hand-edited or damaged entry; for a sign, also one that is not finite) leaves its entry
    /// as it was, and so does a part the text is too short to hold; parts past the 60th and the
    /// empty one after the closing ";" are ignored. The positions (0..59) of the parts that were
    /// not numbers, in order.
    std::vector<int> Read(const std::string& text);

    bool operator==(const JoystickMapping&) const = default;
};

}  // namespace Quorin::XR
