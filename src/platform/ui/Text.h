// A label: text drawn in its rectangle with the UI font.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
/// Ellipsis keeps the text on one line and, where it would pass the box, cuts it and ends it
/// with "..." (names and links of any length).
enum class HorizontalWrapMode { Wrap, Overflow, Ellipsis };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// A copy of the text in this colour is drawn under it, moved by shadowDistance canvas
    /// units; clear draws none.
    Color shadowColor = Color::clear();
    Vector2 shadowDistance{2, -2};

    /// What is drawn: the text, less its rich-text tags when supportRichText is set. A label
    /// that shows what someone typed turns supportRichText off and shows it as it stands.
    std::string shown() const;
};

/// The text without rich-text tags (<b>, <i>, <size=…>, <color=…> and their ends).
std::string StripRichText(const std::string& text);

}  // namespace platform
