/*
 * Builds the record's XML by appending to one string: the constructor writes the declaration and
 * the opening root tag, each Write adds at most one element, and Finish closes the root and hands
 * the string over. Only text values go through escaping; element names are written as given, so
 * they must already be valid XML names.
 */
#include <charconv>
#include <cmath>

#include "platform/codec/XmlRecord.h"

namespace platform {
namespace {

// Escapes for element text. A CR is written as a reference because a reader turns a raw one
// into a line feed; other control characters likewise, so every text reads back as written.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                // The cast matters where char is signed: the bytes of multi-byte UTF-8 characters
                // are negative there, would count as below 0x20 and be written as references.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
                    static constexpr char hex[] = "0123456789ABCDEF";
                    out += "&#x";
                    // A single digit gets no leading zero: 0x0D gives &#xD; and 0x1F gives &#x1F;
                    if (c >= 0x10) out += hex[c >> 4];
                    out += hex[c & 0xF];
                    out += ';';
                } else {
                    out += c;
                }
        }
    }
}

// The view points into the caller's buffer, which must outlive it. Its 32 characters hold the
// longest 64-bit value, 20 with the sign, so to_chars cannot run out of room.
template <class Int>
std::string_view IntText(char (&buffer)[32], Int value) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

}  // namespace

XmlRecordWriter::XmlRecordWriter(std::string_view root) : root_(root) {
    out_.reserve(1024);
    out_ += "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<";
    out_ += root;
    out_ += " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
}

void XmlRecordWriter::Open(std::string_view name) {
    out_ += "  <";
    out_ += name;
    out_ += '>';
}

void XmlRecordWriter::Close(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlRecordWriter::Write(std::string_view name, int value) {
    char buffer[32];
    Open(name);
    out_ += IntText(buffer, value);
    Close(name);
}

void XmlRecordWriter::Write(std::string_view name, std::int64_t value) {
    char buffer[32];
    Open(name);
    out_ += IntText(buffer, value);
    Close(name);
}

void XmlRecordWriter::Write(std::string_view name, bool value) {
    Open(name);
    out_ += value ? "true" : "false";
    Close(name);
}

void XmlRecordWriter::Write(std::string_view name, float value) {
    Open(name);
    if (std::isnan(value)) {
        out_ += "NaN";
    } else if (std::isinf(value)) {
        out_ += value < 0 ? "-INF" : "INF";
    } else {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }
    Close(name);
}

void XmlRecordWriter::Write(std::string_view name, std::string_view value) {
    if (value.empty()) {
        out_ += "  <";
        out_ += name;
        out_ += " />\n";
        return;
    }
    Open(name);
    AppendEscaped(out_, value);
    Close(name);
}

// An empty string inside the optional still writes an empty element, which keeps it distinct from
// no value.
void XmlRecordWriter::Write(std::string_view name, const std::optional<std::string>& value) {
    if (value) Write(name, std::string_view(*value));
}

void XmlRecordWriter::Write(std::string_view name, const std::vector<bool>& values) {
    if (values.empty()) {
        out_ += "  <";
        out_ += name;
        out_ += " />\n";
        return;
    }
    Open(name);
    out_ += '\n';
    for (bool value : values) out_ += value ? "    <boolean>true</boolean>\n" : "    <boolean>false</boolean>\n";
    // Indents the closing tag, which stands on its own line here.
    out_ += "  ";
    Close(name);
}

// Moves the text out, so a writer serves for one record.
std::string XmlRecordWriter::Finish() {
    out_ += "</";
    out_ += root_;
    out_ += '>';
    return std::move(out_);
}

}  // namespace platform
