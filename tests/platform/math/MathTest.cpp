/*
 * Pins down the numeric conventions of the math layer: the order and direction of Euler turns,
 * clamped interpolation, the ends of random ranges and strict parsing of numbers. Tables feed the
 * parameterised suites, while the plain tests work their cases inline. Rotations are compared
 * through what they do to a vector or through quaternion equality, since one turn can be written
 * as several Euler triples. The random draws come from one shared generator, so those tests seed
 * it before drawing.
 */
#include <gmock/gmock.h>

#include "support/MathExpect.h"

#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/WholeNumber.h"

using namespace platform;

namespace {

using zentara::test::ExpectNear;

struct EulerCase {
    Vector3 euler;
    Vector3 forward;  // where +z ends up
    const char* why;
};

class EulerConvention : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, TurnsForwardAsTheGameExpects) {
    auto c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * Vector3::forward(), c.forward);
}

// Sine and cosine of 45 degrees, about 0.7071. In the last row of the table the pitch of 45 takes
// forward to (0, -s, s), then the yaw of 90 swings z onto x and gives (s, -s, 0). With the yaw
// first, forward would lie on the x axis, where a pitch leaves it at (1, 0, 0), so this row tells
// the two orders apart.
const float s = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(Table, EulerConvention,
                         testing::Values(EulerCase{{90, 0, 0}, {0, -1, 0}, "positive x pitches down"},
                                         EulerCase{{-90, 0, 0}, {0, 1, 0}, "negative x pitches up"},
                                         EulerCase{{0, 90, 0}, {1, 0, 0}, "positive y turns right"},
                                         EulerCase{{0, 180, 0}, {0, 0, -1}, "half a turn faces back"},
                                         EulerCase{{0, 0, 90}, {0, 0, 1}, "roll leaves forward"},
                                         EulerCase{{45, 90, 0}, {s, -s, 0}, "pitch first, then yaw"}));

TEST(Quaternions, EulerAppliesZThenXThenY) {
    // The rightmost factor acts first, so this is the roll of 10, then the pitch of 20, then the
    // yaw of 30. Euler takes the same angles in x, y, z order.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(Quaternions, EulerAnglesRoundTripIntoTheZeroTo360Range) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {0, 0, 0}, {300, 179, 181}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The turns are compared, not the angles: a negative input such as -10 comes back as 350,
        // which is a different number for the same turn.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e << " came back as " << back;
    }
    ExpectNear(Quaternion::Euler(-10, -20, 0).eulerAngles(), {350, 340, 0});
}

TEST(Quaternions, LookRotationPutsForwardOnTheDirectionWithRightFromUpCrossForward) {
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). Swapping the operands would
    // flip its sign.
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::forward(), {1, 0, 0});
    ExpectNear(q * Vector3::right(), {0, 0, -1});
    ExpectNear(q * Vector3::up(), {0, 1, 0});
    Quaternion down = Quaternion::LookRotation({0, -1, 0});  // parallel to up: still a valid turn
    // Up cross forward is zero here, so where right ends up is left open and forward alone is
    // checked.
    ExpectNear(down * Vector3::forward(), {0, -1, 0});
}

TEST(Quaternions, SlerpTakesTheShorterArcAndClampsItsFraction) {
    // From 10 to 350 is 20 degrees through 0 but 340 the other way. Halfway along the short arc is
    // 0; the long one would give 180.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::Slerp(a, b, -1.0f) == a);
}

TEST(Interpolation, LerpsClampTheirFraction) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 3), (Vector3{2, 4, 6}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 7), Color::white());
}

TEST(Interpolation, VectorSlerpTurnsTheDirectionAndLerpsTheLength) {
    // In the first row a plain lerp would cut the corner and give length 7.07 in place of 10. In
    // the second the length goes from 2 to 4, so 3 halfway, while the direction turns 45 degrees.
    // A zero vector has no direction to turn from, hence the lerp to 4 * 0.25 = 1 in the last row.
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 want;
    } cases[] = {
        {{10, 0, 0}, {0, 10, 0}, 0.5f, Vector3{1, 1, 0}.normalized() * 10},  // a quarter turn, halfway
        {{2, 0, 0}, {0, 0, 4}, 0.5f, Vector3{1, 0, 1}.normalized() * 3},     // the length goes linearly
        {{1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},                              // the same direction: a lerp
        {{1, 0, 0}, {0, 5, 0}, 2.0f, {0, 5, 0}},                              // the fraction is clamped
        {{0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},                             // from the origin: a lerp
    };
    for (const Case& c : cases) {
        const Vector3 got = Vector3::Slerp(c.a, c.b, c.t);
        EXPECT_LT(Vector3::Distance(got, c.want), 1e-4f) << got;
    }
    // Opposite directions turn through a right angle halfway, whatever plane is taken.
    const Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    // A lerp of these two would pass through the zero vector, so the length of 1 shows a real
    // turn. The y and z parts go unchecked because they depend on the plane.
    EXPECT_NEAR(half.magnitude(), 1, 1e-4f);
    EXPECT_NEAR(half.x, 0, 1e-4f);
}

TEST(RandomDraws, IntegerRangesExcludeTheirUpperEnd) {
    // The fixed seed makes the 2000 draws the same on each run. The values allowed are 3, 4 and 5,
    // and sawLow shows that the lower end does come up.
    Random::InitState(1);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
    }
    EXPECT_TRUE(sawLow);
    // An empty range has no value below its upper end, so it yields the lower end.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(RandomDraws, RealRangesIncludeBothEndsInEitherOrder) {
    Random::InitState(2);
    for (int i = 0; i < 2000; ++i) {
        // The float arguments pick the overload for reals, and the ends are given high to low on
        // purpose.
        float v = Random::Range(5.0f, -5.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomDraws, ASeedRepeatsTheSequence) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0.0f, 100.0f));
    // Seeding again must rewind the generator fully. The same calls in the same order then give
    // bit-identical floats, which is why an exact comparison is right.
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<size_t>(i)]);
}

}  // namespace

namespace {

// The whole text is the number or nothing is read: what the flags and the stored joystick table
// rely on to refuse "12abc" instead of reading 12.
struct WholeNumberCase {
    const char* text;
    bool read;
    long long value;  // what an int64 reads, when `read`
};

class WholeNumberOfText : public testing::TestWithParam<WholeNumberCase> {};

TEST_P(WholeNumberOfText, IsReadOnlyWhenEveryCharacterBelongsToIt) {
    const auto c = GetParam();
    // No row reads as -77, so a refused text that still wrote something, even a zero, would show.
    long long out = -77;
    EXPECT_EQ(ParseWholeNumber(c.text, out), c.read) << c.text;
    EXPECT_EQ(out, c.read ? c.value : -77) << "a refused text leaves the target untouched: " << c.text;
}

// 9223372036854775807 is the largest int64 and the last row is one more, which must be refused and
// not wrapped or cut to the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, WholeNumberOfText,
    testing::Values(WholeNumberCase{"42", true, 42}, WholeNumberCase{"-7", true, -7}, WholeNumberCase{"0", true, 0},
        WholeNumberCase{"9223372036854775807", true, 9223372036854775807LL}, WholeNumberCase{"", false, 0},
        WholeNumberCase{"12abc", false, 0}, WholeNumberCase{" 5", false, 0}, WholeNumberCase{"5 ", false, 0},
        WholeNumberCase{"+5", false, 0}, WholeNumberCase{"0x10", false, 0}, WholeNumberCase{"1.5", false, 0},
        WholeNumberCase{"9223372036854775808", false, 0}));

TEST(WholeNumberOfText, RangeAndKindFollowTheTargetType) {
    int small = 1;
    // One more than the largest 32-bit int, 2147483647.
    EXPECT_FALSE(ParseWholeNumber("2147483648", small)) << "beyond int";
    EXPECT_EQ(small, 1);
    unsigned u = 1;
    EXPECT_FALSE(ParseWholeNumber("-1", u)) << "no sign for an unsigned target";
    float f = 0;
    EXPECT_TRUE(ParseWholeNumber("2.5", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FALSE(ParseWholeNumber("2.5f", f));
    // The view ends after the 7 but the characters behind it go on with ";8". Parsing has to stop
    // at the length of the view, as there is no terminator there.
    EXPECT_TRUE(ParseWholeNumber(std::string_view("7;8").substr(0, 1), small)) << "a view into a longer line";
    EXPECT_EQ(small, 7);
}

}  // namespace
