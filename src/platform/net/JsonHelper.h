// JSON arrays of plain records (fields listed as for the record codec, see RecordFields.h).
// A JSON reader that only reads objects takes an array wrapped as {"Items": [...]}:
//
//   std::vector<UserData> users = JsonHelper::FromJson<UserData>(JsonHelper::FixJson(reply));
//
// Fields are matched by exact key name; a missing key or a value of another type leaves the
// field as a new record has it. Text that is not such an array gives an empty array; nothing
// here throws.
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

/// The objects of the "Items" array of a JSON text, read field by field.
class JsonItemsReader {
public:
    /// What the text holds: an object with an "Items" array, or one object (read as the only item).
    enum class Top { ItemsArray, SingleObject };

    explicit JsonItemsReader(std::string_view json, Top top = Top::ItemsArray);
    ~JsonItemsReader();
    JsonItemsReader(const JsonItemsReader&) = delete;
    JsonItemsReader& operator=(const JsonItemsReader&) = delete;

    /// 0 unless the text is an object whose "Items" is an array of objects only (or, for
    /// SingleObject, 1 when the text is an object).
    std::size_t size() const;
    /// Each Read leaves `value` alone when item `index` lacks the key or holds another type.
    void Read(std::size_t index, std::string_view key, int& value) const;
    void Read(std::size_t index, std::string_view key, std::int64_t& value) const;
    void Read(std::size_t index, std::string_view key, bool& value) const;
    void Read(std::size_t index, std::string_view key, float& value) const;
    void Read(std::size_t index, std::string_view key, std::string& value) const;
    void Read(std::size_t index, std::string_view key, std::vector<bool>& value) const;

private:
    struct Document;
    std::unique_ptr<Document> doc_;
};

/// Builds {"Items": [...]} one object at a time, keys in field order.
class JsonItemsWriter {
public:
    JsonItemsWriter();
    ~JsonItemsWriter();
    JsonItemsWriter(const JsonItemsWriter&) = delete;
    JsonItemsWriter& operator=(const JsonItemsWriter&) = delete;

    void BeginItem();
    void Write(std::string_view key, int value);
    void Write(std::string_view key, std::int64_t value);
    void Write(std::string_view key, bool value);
    void Write(std::string_view key, float value);
    void Write(std::string_view key, const std::string& value);
    void Write(std::string_view key, const std::vector<bool>& value);
    /// Compact, or indented by four spaces.
    std::string Finish(bool prettyPrint) const;

private:
    struct Document;
    std::unique_ptr<Document> doc_;
};

class JsonHelper {
public:
    /// {"Items": + value + }: a top-level array as an object with one array field.
    static std::string FixJson(std::string_view value) {
        std::string out = "{\"Items\":";
        out += value;
        out += '}';
        return out;
    }

    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        const JsonItemsReader reader(json);
        std::vector<T> items(reader.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            std::apply([&](const auto&... f) { (reader.Read(i, f.name, items[i].*(f.member)), ...); }, T::Fields());
        return items;
    }

    /// One JSON object read into a new T; nothing when the text is not a JSON object.
    template <class T>
    static std::optional<T> FromJsonObject(std::string_view json) {
        const JsonItemsReader reader(json, JsonItemsReader::Top::SingleObject);
        if (reader.size() != 1) return std::nullopt;
        T item;
        std::apply([&](const auto&... f) { (reader.Read(0, f.name, item.*(f.member)), ...); }, T::Fields());
        return item;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        JsonItemsWriter writer;
        for (const T& item : array) {
            writer.BeginItem();
            std::apply([&](const auto&... f) { (writer.Write(f.name, item.*(f.member)), ...); }, T::Fields());
        }
        return writer.Finish(prettyPrint);
    }
};

}  // namespace platform
