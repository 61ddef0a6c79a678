// The child of the kill-safety test: commits the progress record in a loop, as fast as it can,
// until it is killed. It says "ready" once the first commit has landed.
#include <cstdio>
#include <string>

#include "persistence/SaveManager.h"
#include "platform/scene/GameObject.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: persistence_commit_loop DATA_DIR\n");
        return 2;
    }
    platform::Settings::LoadShipped();
    if (auto error = platform::PlayerPrefs::Open(argv[1])) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    SaveManager* manager = platform::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    for (long i = 0;; ++i) {
        SaveState& s = manager->state;
        s.tokens += 1;
        // Records of changing length, so a torn write could not go unnoticed.
        s.userName = std::string(static_cast<std::size_t>(i % 97), 'n') + "\xC3\xA9";
        s.unlockedArmors.assign(1 + static_cast<std::size_t>(i % 7), (i & 1) != 0);
        manager->UpdateState();
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
