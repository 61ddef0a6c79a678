// The XML form of stored records, as an XML object serializer writes them:
//
//   <?xml version="1.0" encoding="utf-16"?>
//   <SaveState xmlns:xsd="..." xmlns:xsi="...">
//     <playerLevel>1</playerLevel>
//     <userName />
//     <unlockedArmors>
//       <boolean>true</boolean>
//     </unlockedArmors>
//   </SaveState>
//
// A record is a struct that names its root and lists its fields in order:
//
//   struct Beacon {
//       static constexpr std::string_view xmlRoot = "Beacon";
//       int blinks = 10;
//       static constexpr auto Fields() { return std::tuple{platform::Field("blinks", &Beacon::blinks)}; }
//   };
//
// Field types: int, std::int64_t, bool, float, std::string, std::optional<std::string> (left out
// when empty-handed), std::vector<bool>.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/codec/RecordFields.h"

namespace platform {

/// Writes one record: the declaration and root on construction, one element per Write, in call order.
class XmlRecordWriter {
public:
    explicit XmlRecordWriter(std::string_view root);
    void Write(std::string_view name, int value);
    void Write(std::string_view name, std::int64_t value);
    void Write(std::string_view name, bool value);
    /// The shortest text that reads back to the same float; INF, -INF and NaN for the rest.
    void Write(std::string_view name, float value);
    /// An empty text is an empty element.
    void Write(std::string_view name, std::string_view value);
    void Write(std::string_view name, const std::string& value) { Write(name, std::string_view(value)); }
    /// No value, no element.
    void Write(std::string_view name, const std::optional<std::string>& value);
    void Write(std::string_view name, const std::vector<bool>& values);
    /// Closes the root; nothing follows its closing tag.
    std::string Finish();

private:
    void Open(std::string_view name);
    void Close(std::string_view name);
    std::string root_;
    std::string out_;
};

/// Reads one record's elements by name. Parsing happens on construction; error() is empty
/// while the text is a well-formed document with the expected root and every value read so
/// far was readable.
class XmlRecordReader {
public:
    XmlRecordReader(std::string_view xml, std::string_view root);
    ~XmlRecordReader();
    XmlRecordReader(const XmlRecordReader&) = delete;
    XmlRecordReader& operator=(const XmlRecordReader&) = delete;

    const std::string& error() const { return error_; }
    /// Each Read leaves `value` alone when the element is absent; the last of equal names wins.
    void Read(std::string_view name, int& value);
    void Read(std::string_view name, std::int64_t& value);
    /// true, false, 1 or 0, white space around them ignored.
    void Read(std::string_view name, bool& value);
    void Read(std::string_view name, float& value);
    void Read(std::string_view name, std::string& value);
    void Read(std::string_view name, std::optional<std::string>& value);
    /// The `boolean` children, exactly as many as are listed.
    void Read(std::string_view name, std::vector<bool>& values);

private:
    template <class T, class Parse>
    void ReadScalar(std::string_view name, T& value, Parse parse, const char* what);
    struct Document;
    std::unique_ptr<Document> doc_;
    std::string error_;
};

/// The XML text of `record`.
template <class Record>
std::string WriteXmlRecord(const Record& record) {
    XmlRecordWriter writer(Record::xmlRoot);
    std::apply([&](const auto&... field) { (writer.Write(field.name, record.*(field.member)), ...); }, Record::Fields());
    return writer.Finish();
}

/// A new record read from `xml`, its absent fields at their defaults; nothing (and the reason
/// in `error`) when the text is not a well-formed record of this root or holds an unreadable value.
template <class Record>
std::optional<Record> ReadXmlRecord(std::string_view xml, std::string* error = nullptr) {
    XmlRecordReader reader(xml, Record::xmlRoot);
    Record record{};
    if (reader.error().empty())
        std::apply([&](const auto&... field) { (reader.Read(field.name, record.*(field.member)), ...); }, Record::Fields());
    if (reader.error().empty()) return record;
    if (error) *error = reader.error();
    return std::nullopt;
}

}  // namespace platform
