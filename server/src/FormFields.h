// The decoded fields of one form, looked up by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentara::server {

class FormFields {
public:
    /// Adds a field unless one of that name is already there: the first of duplicates wins.
    /// Returns false for the later duplicate.
    bool Add(std::string name, std::string value) {
        if (Find(name)) return false;
        fields_.emplace_back(std::move(name), std::move(value));
        return true;
    }
    const std::string* Find(std::string_view name) const {
        for (const auto& [key, value] : fields_)
            if (key == name) return &value;
        return nullptr;
    }

    /// Every field, in the order they came.
    const std::vector<std::pair<std::string, std::string>>& All() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;  // a form holds a handful
};

}  // namespace zentara::server
