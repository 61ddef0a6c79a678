#include "persistence/StoredRecord.h"

#include <cstdio>

void KeepCorruptRecord(std::string_view key, const std::string& stored, const std::string& why) {
    const std::string copy = std::string(key) + ".corrupt";
    platform::PlayerPrefs::SetString(copy, stored);
    std::fprintf(stderr, "save: the stored record \"%.*s\" cannot be read (%s); kept as \"%s\", starting from defaults\n",
                 static_cast<int>(key.size()), key.data(), why.c_str(), copy.c_str());
}
