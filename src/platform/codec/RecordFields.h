// Field lists of plain records: a record names each public field and its member, in order,
// so the XML and JSON codecs can read and write it without knowing the record.
#pragma once

#include <string_view>

namespace platform {

template <class Record, class T>
struct FieldRef {
    std::string_view name;
    T Record::*member;
};

template <class Record, class T>
constexpr FieldRef<Record, T> Field(std::string_view name, T Record::*member) {
    return {name, member};
}

}  // namespace platform
