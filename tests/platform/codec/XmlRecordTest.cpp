/*
 * Checks the conversion between a C++ struct and its XML text in both directions. Sample describes
 * itself through a root name and a list of fields, and the writer and reader are driven by that
 * description alone. Doc wraps a body in the fixed head and closing tag, so the cases spell out
 * only the elements that matter. Writer tests compare exact text. Reader tests accept many
 * spellings of the same record, keep defaults for what is absent, and expect an empty optional
 * with an error text for the rest.
 */
#include "platform/codec/XmlRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Has a field of each type the tests exercise. Several defaults differ from zero, so a missing
// element that keeps its default can be told from one that was reset.
struct Sample {
    static constexpr std::string_view xmlRoot = "Sample";
    int count = 3;
    std::int64_t ticks = 0;
    bool on = true;
    float ratio = 10;
    std::string label;
    // Without a value no element is written; an empty string is a value and is written as an empty
    // element.
    std::optional<std::string> note;
    std::vector<bool> flags{true, false};

    // Pairs each element name with its member. The order here is the order of writing, while
    // reading goes by name. A new member needs an entry here to take part in either.
    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("count", &Sample::count),   Field("ticks", &Sample::ticks),
                          Field("on", &Sample::on),         Field("ratio", &Sample::ratio),
                          Field("label", &Sample::label),   Field("note", &Sample::note),
                          Field("flags", &Sample::flags)};
    }
    // Compares member by member, so a record whose ratio is NaN is not even equal to itself; the
    // float test therefore compares ratio on its own.
    bool operator==(const Sample&) const = default;
};

// The declaration names utf-16 although the string holds 8-bit characters, so the reader has to
// take the bytes as they are and not act on the declared encoding.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<Sample xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";

// No line break follows the closing tag; the writer's output is compared with this to the last
// character.
std::string Doc(const std::string& body) { return std::string(kHead) + body + "</Sample>"; }

TEST(XmlRecordWriterTest, WritesTheSerializerForm) {
    // note has no value in a default Sample, so no element for it appears between label and flags.
    EXPECT_EQ(platform::WriteXmlRecord(Sample{}), Doc("  <count>3</count>\n"
                                                     "  <ticks>0</ticks>\n"
                                                     "  <on>true</on>\n"
                                                     "  <ratio>10</ratio>\n"
                                                     "  <label />\n"
                                                     "  <flags>\n"
                                                     "    <boolean>true</boolean>\n"
                                                     "    <boolean>false</boolean>\n"
                                                     "  </flags>\n"));
    Sample changed;
    // Spelled as a subtraction because 2147483648 does not fit an int, and a minus sign applies
    // only after the literal has its type.
    changed.count = -2147483647 - 1;
    changed.ticks = -638000000000000001;
    changed.on = false;
    changed.ratio = -0.1f;
    // Quotes need no escape in element text. The carriage return does, because an XML reader turns
    // a raw CR LF into LF, and the control character is written as a reference too.
    changed.label = "a<b>&c\"d'\r\n\t\x01";
    changed.note = "";
    // An empty array still writes its element; without one, a reader would fall back to the
    // default of two entries.
    changed.flags.clear();
    EXPECT_EQ(platform::WriteXmlRecord(changed), Doc("  <count>-2147483648</count>\n"
                                                     "  <ticks>-638000000000000001</ticks>\n"
                                                     "  <on>false</on>\n"
                                                     "  <ratio>-0.1</ratio>\n"
                                                     "  <label>a&lt;b&gt;&amp;c\"d'&#xD;\n\t&#x1;</label>\n"
                                                     "  <note />\n"
                                                     "  <flags />\n"));
}

TEST(XmlRecordWriterTest, FloatsTakeTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text has only the digits needed to get the same float back: 0.1f stays 0.1, while a
    // third takes eight digits. The largest and the smallest positive float use an exponent, and
    // the special values use the XML Schema spellings INF, -INF and NaN.
    const Case cases[] = {{1000.0f, "1000"},  {10.0f, "10"},       {0.1f, "0.1"},    {1234.5f, "1234.5"},
                          {-0.0f, "-0"},      {1.0f / 3.0f, "0.33333334"}, {3.4028235e38f, "3.4028235e+38"},
                          {1e-45f, "1e-45"}, {std::numeric_limits<float>::infinity(), "INF"},
                          {-std::numeric_limits<float>::infinity(), "-INF"}, {std::nanf(""), "NaN"}};
    for (const Case& c : cases) {
        Sample s;
        s.ratio = c.value;
        const std::string xml = platform::WriteXmlRecord(s);
        EXPECT_NE(xml.find(std::string("<ratio>") + c.text + "</ratio>"), std::string::npos) << c.text;
        const auto back = platform::ReadXmlRecord<Sample>(xml);
        ASSERT_TRUE(back) << c.text;
        // NaN compares unequal to itself, so it needs a check of its own.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back->ratio));
        } else {
            EXPECT_EQ(back->ratio, c.value);
            // -0 equals 0 in a comparison, so only the sign bit shows that the minus survived.
            EXPECT_EQ(std::signbit(back->ratio), std::signbit(c.value));
        }
    }
}

TEST(XmlRecordReaderTest, EveryWrittenRecordReadsBackTheSame) {
    Sample s;
    s.count = -7;
    // The largest 64-bit value would lose its last digits if it passed through a double.
    s.ticks = std::numeric_limits<std::int64_t>::max();
    s.on = false;
    s.ratio = 3.14159f;
    // Gathers what a text can lose on the way: spaces at both ends, two- and three-byte UTF-8,
    // markup characters, CR LF, a lone CR and a control character.
    s.label = "  Z\xC3\xB6\xC3\xA9 \xE2\x98\x83 <&> \"q\" \r\n line\r two\x1f ";
    s.note = "n";
    s.flags = {false, true, true};
    EXPECT_EQ(platform::ReadXmlRecord<Sample>(platform::WriteXmlRecord(s)), s);
}

TEST(XmlRecordReaderTest, ReadsByNameWithDefaultsForWhatIsMissing) {
    struct Case {
        const char* name;
        std::string xml;
        Sample expected;
    };
    // Builds the expected record from the defaults plus a change, so each case names only what
    // differs and everything else must have kept its default.
    auto with = [](auto change) {
        Sample s;
        change(s);
        return s;
    };
    // The self-closed case cuts the final ">" and line break from the head and puts " />" in their
    // place. A raw CR LF inside a text reads as LF, as XML prescribes. The iso-8859-1 case keeps
    // its two bytes unchanged, which shows that the declared encoding is not applied. In the CDATA
    // case the pieces join in order: a space, the literal <a>, A from &#x41;, & and a space.
    const Case cases[] = {
        {"empty root", Doc(""), Sample{}},
        {"self-closed root", std::string(kHead).substr(0, std::string(kHead).size() - 2) + " />", Sample{}},
        {"other order, unknown elements skipped",
         Doc("  <label>x</label>\n  <unknown><deep>1</deep></unknown>\n  <count>5</count>\n"),
         with([](Sample& s) { s.label = "x", s.count = 5; })},
        {"white space around numbers and booleans",
         Doc("  <count>\n 12 \t</count>\n  <on> false </on>\n  <ratio> 2.5 </ratio>\n  <ticks> -3</ticks>\n"),
         with([](Sample& s) { s.count = 12, s.on = false, s.ratio = 2.5f, s.ticks = -3; })},
        {"1 and 0 as booleans", Doc("  <on>0</on>\n  <flags><boolean>1</boolean><boolean>0</boolean><boolean>1</boolean></flags>\n"),
         with([](Sample& s) { s.on = false, s.flags = {true, false, true}; })},
        {"an array replaces the default with exactly its entries", Doc("  <flags />\n"),
         with([](Sample& s) { s.flags.clear(); })},
        {"other children of an array are skipped",
         Doc("  <flags>\n    <int>3</int>\n    <boolean>false</boolean>\n  </flags>\n"),
         with([](Sample& s) { s.flags = {false}; })},
        {"CR LF line ends", "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<Sample>\r\n  <count>4</count>\r\n  <label>a\r\nb</label>\r\n</Sample>",
         with([](Sample& s) { s.count = 4, s.label = "a\nb"; })},
        {"any declared encoding and no namespaces",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Sample><label>\xC3\xA9</label></Sample>",
         with([](Sample& s) { s.label = "\xC3\xA9"; })},
        {"no declaration, a byte-order mark, a trailing line break",
         "\xEF\xBB\xBF<Sample><count>8</count></Sample>\n", with([](Sample& s) { s.count = 8; })},
        {"texts keep their spaces; CDATA and references", Doc("  <label> <![CDATA[<a>]]>&#x41;&amp; </label>\n  <note>   </note>\n"),
         with([](Sample& s) { s.label = " <a>A& ", s.note = "   "; })},
        {"the last of two equal elements wins", Doc("  <count>1</count>\n  <count>2</count>\n"),
         with([](Sample& s) { s.count = 2; })},
        {"a leading plus sign", Doc("  <count>+6</count>\n"), with([](Sample& s) { s.count = 6; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto read = platform::ReadXmlRecord<Sample>(c.xml, &error);
        // Stops before read is dereferenced, and prints the reader's reason.
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(XmlRecordReaderTest, RefusesWhatIsNotARecordOfThisKind) {
    struct Case {
        const char* name;
        std::string xml;
        // Only a part of the message is compared, so its wording may change as long as it names
        // the kind of fault or the element concerned.
        const char* errorPart;
    };
    // The head is 148 characters long, so the text cut at 150 ends two spaces after the root's
    // start tag and never closes it. 2147483648 is one more than the largest 32-bit int. An empty
    // count element is refused, whereas a missing one keeps the default.
    const Case cases[] = {
        {"empty text", "", "well-formed"},
        {"base64 text", "jw01TXRe6PPT/zDbBBgKCFP4Ej148IbBUEbe", "well-formed"},
        {"cut short", Doc("  <count>3</count>\n").substr(0, 150), "well-formed"},
        {"mismatched tags", Doc("  <count>3</cnt>\n"), "well-formed"},
        {"another root", "<Other><count>3</count></Other>", "root element is Other"},
        {"two roots", "<Sample /><Sample />", "one root"},
        {"a word for a number", Doc("  <count>three</count>\n"), "count"},
        {"a number too large for 32 bits", Doc("  <count>2147483648</count>\n"), "count"},
        {"a fraction for an integer", Doc("  <ticks>1.5</ticks>\n"), "ticks"},
        {"an empty number", Doc("  <count />\n"), "count"},
        {"yes for a boolean", Doc("  <on>yes</on>\n"), "on"},
        {"an upper-case boolean", Doc("  <on>True</on>\n"), "on"},
        {"a bad array entry", Doc("  <flags><boolean>2</boolean></flags>\n"), "flags"},
        {"a comma as decimal point", Doc("  <ratio>1,5</ratio>\n"), "ratio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // One bad field refuses the whole record; the reader does not put the default in its
        // place.
        EXPECT_FALSE(platform::ReadXmlRecord<Sample>(c.xml, &error).has_value());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

}  // namespace
