// The small text rules under the forms: UTF-8 lengths, percent escapes, safe log text.
#include "FormDecoder.h"
#include "RequestLog.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using zentara::server::EscapeCheck;
using zentara::server::LogSafe;
using zentara::server::Utf8Length;

TEST(Utf8Length, CountsCharactersAndRejectsMalformedText) {
    struct Case {
        std::string text;
        std::optional<size_t> length;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xE2\x82\xAC", 1},
        {"\xF0\x9F\x98\x80", 1},
        {"\xF4\x8F\xBF\xBF", 1},          // U+10FFFF, the last code point
        {"\xC3", std::nullopt},           // cut short
        {"\xE2\x82", std::nullopt},
        {"\x80", std::nullopt},           // continuation without a lead
        {"\xC0\xAF", std::nullopt},       // overlong '/'
        {"\xE0\x80\xAF", std::nullopt},   // overlong again
        {"\xED\xA0\x80", std::nullopt},   // surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xFF", std::nullopt},
        {"ok\xC3(", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << testing::PrintToString(c.text);
}

TEST(EscapeCheck, AcceptsOnlyPercentFollowedByTwoHexDigitsEvenAcrossPieces) {
    struct Case {
        std::vector<std::string> pieces;
        bool passes;
    };
    const std::vector<Case> cases = {
        {{"a=1&b=%41%c3%A9"}, true},
        {{"a=%4", "1"}, true},
        {{"a=%", "4f"}, true},
        {{"a=%4"}, false},
        {{"a=%"}, false},
        {{"a=%G1"}, false},
        {{"a=%4", "g"}, false},
        {{"a=%%41"}, false},
        {{"plain+text"}, true},
    };
    for (const Case& c : cases) {
        EscapeCheck check;
        for (const auto& piece : c.pieces) check.Feed(piece.data(), piece.size());
        EXPECT_EQ(check.Passed(), c.passes) << testing::PrintToString(c.pieces);
    }
}

TEST(LogSafe, KeepsLinesSingleAndPrintable) {
    EXPECT_EQ(LogSafe("/json"), "/json");
    EXPECT_EQ(LogSafe("/a\nFAKE 200\r\x1b[31m\xC3\xA9"), "/a?FAKE 200??[31m??");
    EXPECT_EQ(LogSafe(std::string(500, 'x')).size(), 200u);
}

}  // namespace
}  // namespace servertest
