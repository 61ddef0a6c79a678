// The small text rules under the forms: UTF-8 lengths, form decoding, safe log text.
#include "FormDecoder.h"
#include "RequestLog.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using zentara::server::FormDecoder;
using zentara::server::LogSafe;
using zentara::server::Utf8Length;

// A valid text yields its number of code points, not bytes: the third case is five bytes long and
// counts as 3. Malformed text yields no value at all, which keeps it apart from the empty text
// with length 0.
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
    // PrintToString escapes unprintable bytes, so a failing case can be identified in the output.
    for (const Case& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << testing::PrintToString(c.text);
}

using FieldList = std::vector<std::pair<std::string, std::string>>;

// The fields of `body` fed in `pieces` (cut at the given offsets), or nullopt when malformed.
std::optional<FieldList> Decode(std::string_view body, const std::vector<size_t>& cuts) {
    FormDecoder decoder;
    size_t from = 0;
    // Cuts must ascend and stay within the body. For "a=1&b=2" with cuts 3 and 4 the decoder
    // receives "a=1", "&" and "b=2".
    for (size_t cut : cuts) {
        decoder.Feed(body.substr(from, cut - from));
        from = cut;
    }
    // The remainder is fed even when it is empty, so a cut at the very end also checks that an
    // empty piece changes nothing.
    decoder.Feed(body.substr(from));
    auto fields = decoder.Finish();
    if (!fields) return std::nullopt;
    return fields->All();
}

// Every body is decoded whole, in two pieces and byte by byte, with the same expected result. A
// piece may end between '%' and its hex digits, so the decoder has to carry an unfinished escape
// from one Feed to the next, and only Finish can tell that one was never completed.
TEST(FormDecoder, GivesTheSameFieldsWhereverTheBodyIsCut) {
    struct Case {
        const char* what;
        std::string body;
        std::optional<FieldList> fields;
    };
    // The explicit length is needed because a string built from the literal alone would stop at
    // the NUL and be empty.
    const std::string nul("\0", 1);
    const std::vector<Case> cases = {
        {"a value that starts with an escape", "_playerid=P1&_username=%C3%89mile&_profileid=1",
         FieldList{{"_playerid", "P1"}, {"_username", "\xC3\x89mile"}, {"_profileid", "1"}}},
        {"escapes in names, plus signs, '=' in a value", "%5Fplayerid=P2&_user%6Eame=Jo+Ann%2B&x=1=2",
         FieldList{{"_playerid", "P2"}, {"_username", "Jo Ann+"}, {"x", "1=2"}}},
        {"fields without '=' and empty pieces", "&junk&_playerid=P3&&=lost&_username=",
         FieldList{{"junk", ""}, {"_playerid", "P3"}, {"_username", ""}}},
        {"the first of duplicates", "a=first&b=%41%c3%A9&a=second", FieldList{{"a", "first"}, {"b", "A\xC3\xA9"}}},
        {"a raw NUL byte is a byte like %00", "a=b" + nul + "cd&e=f%00g", FieldList{{"a", "b" + nul + "cd"}, {"e", "f" + nul + "g"}}},
        {"an escape cut short at the end", "a=1&b=%4", std::nullopt},
        {"a lone percent sign", "a=%&b=1", std::nullopt},
        {"a percent sign before a non-hex digit", "a=%G1", std::nullopt},
        {"two percent signs", "a=%%41", std::nullopt},
        {"a bad escape in a name", "%zz=1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.body, {}), c.fields) << "whole";
        // Both ends are included, which makes the first or the last piece empty.
        for (size_t cut = 0; cut <= c.body.size(); ++cut) EXPECT_EQ(Decode(c.body, {cut}), c.fields) << "cut at " << cut;
        std::vector<size_t> everyByte;
        // A body of five bytes gets cuts 1 to 4, so five pieces of one byte each.
        for (size_t cut = 1; cut < c.body.size(); ++cut) everyByte.push_back(cut);
        EXPECT_EQ(Decode(c.body, everyByte), c.fields) << "byte by byte";
    }
}

// Replacement works per byte: newline, carriage return and escape each become one '?', and the
// two-byte é becomes two. The printable "[31m" stays, harmless without its escape byte. A text of
// 500 bytes is cut to 200.
TEST(LogSafe, KeepsLinesSingleAndPrintable) {
    EXPECT_EQ(LogSafe("/json"), "/json");
    EXPECT_EQ(LogSafe("/a\nFAKE 200\r\x1b[31m\xC3\xA9"), "/a?FAKE 200??[31m??");
    EXPECT_EQ(LogSafe(std::string(500, 'x')).size(), 200u);
}

}  // namespace
}  // namespace servertest
