/*
 * Reads and writes arrays of JSON objects for the JsonHelper templates, keeping the JSON library
 * out of their header. The reader parses the text once in its constructor and keeps only the
 * items; each Read then looks up one key and assigns only when the type and range fit. The writer
 * appends objects to an ordered array, with each Write going into the newest one, and Finish wraps
 * the array under "Items".
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/net/JsonHelper.h"

namespace platform {

// Starting with an empty array makes size() 0 whenever the constructor returns early.
struct JsonItemsReader::Document {
    nlohmann::json items = nlohmann::json::array();
};

// The ordered variant keeps keys as they were inserted, where the plain json type would sort them.
struct JsonItemsWriter::Document {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
};

namespace {

// A single entry of another kind rejects the whole array, while an empty array passes.
bool ArrayOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_object()) return false;
    return true;
}

// The value of `key` in the item, or nullptr.
const nlohmann::json* Find(const nlohmann::json& items, std::size_t index, std::string_view key) {
    if (index >= items.size()) return nullptr;
    const auto& item = items[index];
    auto it = item.find(key);
    return it == item.end() ? nullptr : &*it;
}

template <class Int>
void ReadInteger(const nlohmann::json* value, Int& out) {
    if (!value) return;
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        // Comparing as 64-bit unsigned keeps large values from wrapping: 2147483648 does not fit a
        // 32-bit int and is ignored.
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(v);
    } else if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) out = static_cast<Int>(v);
    }
}

}  // namespace

JsonItemsReader::JsonItemsReader(std::string_view json, Top top) : doc_(std::make_unique<Document>()) {
    // Without exceptions a syntax error yields a discarded value, which is not an object and so
    // ends at the next test.
    nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return;
    if (top == Top::SingleObject) {
        // Stored as an array of one, so Read works the same way with index 0.
        doc_->items.push_back(std::move(parsed));
        return;
    }
    auto it = parsed.find("Items");
    if (it != parsed.end() && ArrayOfObjects(*it)) doc_->items = std::move(*it);
}

JsonItemsReader::~JsonItemsReader() = default;

std::size_t JsonItemsReader::size() const { return doc_->items.size(); }

void JsonItemsReader::Read(std::size_t index, std::string_view key, int& value) const {
    ReadInteger(Find(doc_->items, index, key), value);
}

void JsonItemsReader::Read(std::size_t index, std::string_view key, std::int64_t& value) const {
    ReadInteger(Find(doc_->items, index, key), value);
}

void JsonItemsReader::Read(std::size_t index, std::string_view key, bool& value) const {
    if (auto* v = Find(doc_->items, index, key); v && v->is_boolean()) value = v->get<bool>();
}

void JsonItemsReader::Read(std::size_t index, std::string_view key, float& value) const {
    auto* v = Find(doc_->items, index, key);
    if (!v || !v->is_number()) return;
    const double number = v->get<double>();
    // The range is checked before narrowing, as converting a double beyond the float range is
    // undefined. 1e39 leaves value unchanged. Whole numbers are accepted too.
    if (std::fabs(number) <= std::numeric_limits<float>::max()) value = static_cast<float>(number);
}

void JsonItemsReader::Read(std::size_t index, std::string_view key, std::string& value) const {
    if (auto* v = Find(doc_->items, index, key); v && v->is_string()) value = v->get<std::string>();
}

void JsonItemsReader::Read(std::size_t index, std::string_view key, std::vector<bool>& value) const {
    auto* v = Find(doc_->items, index, key);
    if (!v || !v->is_array()) return;
    // Collected aside so that a mixed array such as [true, 1] leaves value untouched rather than
    // half filled.
    std::vector<bool> read;
    for (const auto& entry : *v) {
        if (!entry.is_boolean()) return;
        read.push_back(entry.get<bool>());
    }
    value = std::move(read);
}

JsonItemsWriter::JsonItemsWriter() : doc_(std::make_unique<Document>()) {}
JsonItemsWriter::~JsonItemsWriter() = default;

// Must come before the first Write of each item, because Write uses back(), which needs a
// non-empty array.
void JsonItemsWriter::BeginItem() { doc_->items.push_back(nlohmann::ordered_json::object()); }

// Writing a key twice in one item replaces the value and keeps the key's first position.
void JsonItemsWriter::Write(std::string_view key, int value) { doc_->items.back()[std::string(key)] = value; }
void JsonItemsWriter::Write(std::string_view key, std::int64_t value) { doc_->items.back()[std::string(key)] = value; }
void JsonItemsWriter::Write(std::string_view key, bool value) { doc_->items.back()[std::string(key)] = value; }

void JsonItemsWriter::Write(std::string_view key, float value) {
    // JSON has no infinities or NaN; such a value is written as 0.
    doc_->items.back()[std::string(key)] = std::isfinite(value) ? value : 0.0f;
}

void JsonItemsWriter::Write(std::string_view key, const std::string& value) {
    doc_->items.back()[std::string(key)] = value;
}

void JsonItemsWriter::Write(std::string_view key, const std::vector<bool>& value) {
    doc_->items.back()[std::string(key)] = value;
}

std::string JsonItemsWriter::Finish(bool prettyPrint) const {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    // The items are copied, so the writer is unchanged and can go on after a Finish. With no items
    // the compact result is {"Items":[]}.
    root["Items"] = doc_->items;
    // Invalid UTF-8 in a text is replaced rather than thrown about.
    return root.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
