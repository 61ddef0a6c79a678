// The fixture of the save-store tests: a fresh engine, the shipped settings only (no player
// file), and the preferences store on a real SQLite file in a temporary data directory.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

namespace zentara::testing {

class SaveTest : public zentara::test::EngineTest {
protected:
    SaveTest() {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
        if (auto error = platform::PlayerPrefs::Open(dataDir.path())) ADD_FAILURE() << *error;
    }
    ~SaveTest() override {
        platform::PlayerPrefs::Close();
        platform::Settings::Reset();
    }

    TempDir dataDir;
};

/// A file of tests/persistence/vectors, whole.
inline std::string Vector(const std::string& name) {
    std::ifstream file(std::string(ZENTARA_VECTORS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace zentara::testing
