// The mapping as a value: its initial tables, its stored text and how a stored text is read,
// without JoystickInput's static state or a joystick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xr/JoystickMapping.h"

namespace {

using Quorin::XR::JoystickMapping;

// Closes each part with ';', so Repeat("7", 20) is exactly the twenty button entries and leaves
// the axes and signs without text.
std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part + ";";
    return text;
}

// Axis numbers count from 1 while buttons count from 0, hence i + 1. The text holds all buttons,
// then all axes, then all signs.
TEST(JoystickMapping, StartsWithEachControlOnItsOwnRawOneAndTheSecondAxisTurnedRound) {
    const JoystickMapping m = JoystickMapping::Initial();
    for (int i = 0; i < JoystickMapping::kCount; ++i) {
        EXPECT_EQ(m.buttons[i], i);
        EXPECT_EQ(m.axes[i], i + 1);
        EXPECT_EQ(m.signs[i], i == 1 ? -1.0f : 1.0f) << i;
    }
    EXPECT_EQ(m.Text(), "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;"
                        "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;"
                        "1;-1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
}

// Read returns the positions it refused, so an empty result means that each part was taken. The
// target starts from the initial tables, so the three changes can only have come through the text.
TEST(JoystickMapping, ItsTextReadsBackToTheSameMapping) {
    JoystickMapping m = JoystickMapping::Initial();
    m.buttons[0] = 19;
    m.axes[7] = 3;
    m.signs[4] = -1;
    JoystickMapping read = JoystickMapping::Initial();
    EXPECT_TRUE(read.Read(m.Text()).empty());
    EXPECT_EQ(read, m);
}

// A fraction does not survive the round trip: -0.75 comes back as 0 and so loses its direction,
// and 1.9 comes back as 1.
TEST(JoystickMapping, SignsAreStoredAsWholeNumbers) {
    JoystickMapping m = JoystickMapping::Initial();
    m.signs[0] = -0.75f;  // truncated towards zero
    m.signs[2] = 1.9f;
    JoystickMapping read = JoystickMapping::Initial();
    read.Read(m.Text());
    EXPECT_EQ(read.signs[0], 0.0f);
    EXPECT_EQ(read.signs[2], 1.0f);
}

struct ReadCase {
    const char* why;
    std::string text;
    // Counted over the whole text: 0 to 19 are buttons, 20 to 39 axes, 40 to 59 signs.
    std::vector<int> bad;                     // positions reported
    std::vector<std::pair<int, float>> want;  // position in the text order -> value after reading
};

class JoystickMappingText : public testing::TestWithParam<ReadCase> {};

// Finds the entry behind a text position; 41, for instance, is 41 - 2 * 20 = 1, the second sign.
float At(const JoystickMapping& m, int position) {
    const int k = JoystickMapping::kCount;
    if (position < k) return static_cast<float>(m.buttons[position]);
    if (position < 2 * k) return static_cast<float>(m.axes[position - k]);
    return m.signs[position - 2 * k];
}

// Starting from the initial mapping makes a kept entry recognisable by its initial value.
TEST_P(JoystickMappingText, IsReadPartByPartAndABadPartKeepsItsEntry) {
    const ReadCase& c = GetParam();
    JoystickMapping m = JoystickMapping::Initial();
    EXPECT_EQ(m.Read(c.text), c.bad) << c.why;
    for (auto [position, value] : c.want) EXPECT_EQ(At(m, position), value) << c.why << ", position " << position;
}

// A closing ';' opens no further part, yet an empty text still counts as one. Forty zeros fill the
// buttons and axes, so "nan" lands on position 40, the first sign.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickMappingText, testing::Values(
    ReadCase{"only the buttons: the axes and signs stay", Repeat("7", 20), {}, {{0, 7}, {19, 7}, {20, 1}, {21, 2}, {41, -1}}},
    ReadCase{"no closing ';'", "5;6", {}, {{0, 5}, {1, 6}, {2, 2}}},
    ReadCase{"white space and a leading '+' are allowed", " 4 ;+3;\t2\t;", {}, {{0, 4}, {1, 3}, {2, 2}}},
    ReadCase{"not numbers keep their entries", "x;1.5;;12abc;9;", {0, 1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 9}}},
    ReadCase{"a sign that is not finite is refused", Repeat("0", 40) + "nan;inf;-1;", {40, 41}, {{40, 1}, {41, -1}, {42, -1}}},
    ReadCase{"a number beyond an int is refused", "99999999999;", {0}, {{0, 0}}},
    ReadCase{"parts past the 60th are ignored", Repeat("2", 60) + "x;y;", {}, {{0, 2}, {59, 2}}},
    ReadCase{"an empty text is one bad part", "", {0}, {{0, 0}}}));

}  // namespace
