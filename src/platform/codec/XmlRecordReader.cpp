/*
 * Turns the text of one stored record into typed values. Construction parses the whole text into a
 * pugixml tree, checks its single root and indexes the root's child elements; each Read then looks
 * its name up there, joins the element's text and converts it. The first failure is kept in error_
 * and makes every later Read return at once, so the message names the earliest problem. A value is
 * assigned only after its whole text has been accepted.
 */
#include <pugixml.hpp>

#include <charconv>
#include <utility>
#include <vector>

#include "platform/codec/XmlRecord.h"

namespace platform {

// Owns the parsed tree together with the index into it. The names in elements are views into the
// tree's own memory, so they stay valid only while doc lives unchanged.
struct XmlRecordReader::Document {
    pugi::xml_document doc;
    pugi::xml_node root;
    // The root's child elements by name, in document order, listed once instead of walked per field.
    std::vector<std::pair<std::string_view, pugi::xml_node>> elements;

    // The last child element of that name: a later duplicate overrides an earlier one.
    pugi::xml_node Element(std::string_view name) const {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (it->first == name) return it->second;
        return {};
    }
};

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// All character data of the element, CDATA included, in document order.
std::string TextOf(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// Exactly one element at the top level.
pugi::xml_node SingleRoot(const pugi::xml_document& doc) {
    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
        if (child.type() == pugi::node_element) {
            // A second element gives the same null node as no element at all.
            if (root) return {};
            root = child;
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (!Trim(child.value()).empty()) return {};
        }
    }
    return root;
}

// Accepts one integer that fills the whole text apart from surrounding blanks. from_chars takes no
// leading plus, hence its removal, and it reports overflow: for a 32-bit int, 2147483647 is read
// while 2147483648 fails and leaves value alone.
template <class Int>
bool ParseInt(std::string_view text, Int& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Int parsed{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check refuses trailing characters: in 12x, from_chars stops after 12 without an
    // error.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ParseBool(std::string_view text, bool& value) {
    text = Trim(text);
    if (text == "true" || text == "1") value = true;
    else if (text == "false" || text == "0") value = false;
    else return false;
    return true;
}

// Follows the same steps as ParseInt. from_chars ignores the locale, so the decimal sign is a
// point on every system.
bool ParseFloat(std::string_view text, float& value) {
    text = Trim(text);
    if (text == "INF") text = "inf";
    if (text == "-INF") text = "-inf";
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

XmlRecordReader::XmlRecordReader(std::string_view xml, std::string_view root) : doc_(std::make_unique<Document>()) {
    // Parsed as UTF-8 whatever the declaration names; white-space-only texts are kept as texts.
    const auto result = doc_->doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                              pugi::encoding_utf8);
    if (!result) {
        error_ = std::string("not well-formed XML: ") + result.description() + " at offset " +
                 std::to_string(result.offset);
        return;
    }
    doc_->root = SingleRoot(doc_->doc);
    if (!doc_->root) {
        error_ = "not a document with one root element";
    } else if (root != doc_->root.name()) {
        error_ = "the root element is " + std::string(doc_->root.name()) + ", not " + std::string(root);
    } else {
        // Reached only with the expected root. The white-space texts between the fields, kept by
        // the parse flags, are passed over here.
        for (pugi::xml_node child = doc_->root.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) doc_->elements.emplace_back(child.name(), child);
    }
}

XmlRecordReader::~XmlRecordReader() = default;

// An absent element is no error and leaves the caller's default, while a number or bool element
// that is present but blank fails, since Trim makes its text empty.
template <class T, class Parse>
void XmlRecordReader::ReadScalar(std::string_view name, T& value, Parse parse, const char* what) {
    if (!error_.empty()) return;
    pugi::xml_node node = doc_->Element(name);
    if (node && !parse(TextOf(node), value)) error_ = "the element " + std::string(name) + " does not hold " + what;
}

void XmlRecordReader::Read(std::string_view name, int& value) { ReadScalar(name, value, ParseInt<int>, "a 32-bit integer"); }

void XmlRecordReader::Read(std::string_view name, std::int64_t& value) {
    ReadScalar(name, value, ParseInt<std::int64_t>, "a 64-bit integer");
}

void XmlRecordReader::Read(std::string_view name, bool& value) { ReadScalar(name, value, ParseBool, "true or false"); }

void XmlRecordReader::Read(std::string_view name, float& value) { ReadScalar(name, value, ParseFloat, "a number"); }

// Not trimmed: blanks belong to a string's value, which is why white-space-only texts are kept
// when parsing.
void XmlRecordReader::Read(std::string_view name, std::string& value) {
    if (!error_.empty()) return;
    if (pugi::xml_node node = doc_->Element(name)) value = TextOf(node);
}

// An empty element gives an empty string, not an absent value; only a missing element leaves the
// optional as it was.
void XmlRecordReader::Read(std::string_view name, std::optional<std::string>& value) {
    if (!error_.empty()) return;
    if (pugi::xml_node node = doc_->Element(name)) value = TextOf(node);
}

void XmlRecordReader::Read(std::string_view name, std::vector<bool>& values) {
    if (!error_.empty()) return;
    pugi::xml_node node = doc_->Element(name);
    if (!node) return;
    // Collected apart, so a bad entry leaves the caller's list whole. An element with no entries
    // replaces the list with an empty one.
    std::vector<bool> read;
    for (pugi::xml_node child : node.children("boolean")) {
        bool entry = false;
        if (!ParseBool(TextOf(child), entry)) {
            error_ = "an entry of " + std::string(name) + " is not true or false";
            return;
        }
        read.push_back(entry);
    }
    values = std::move(read);
}

}  // namespace platform
