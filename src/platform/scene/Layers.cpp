/*
 * Keeps the table that ties layer numbers 0 to 31 to names, and answers lookups, new definitions
 * and mask building from it. An empty string marks an unused number, so the lookups and the search
 * for a free slot need no separate bookkeeping.
 */
#include "platform/scene/Layers.h"

#include <array>

#include "platform/scene/Fatal.h"

namespace platform::LayerMask {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

// Looking the name up first makes repeated calls return the same number. The search starts at 8,
// so the unnamed numbers 3, 6 and 7 are never handed out.
int Define(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 8; i < 32; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Fatal("no free layer left for \"" + std::string(name) + "\"");
}

// "Water" and "UI" give 1 << 4 | 1 << 5 = 16 + 32 = 48.
int GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

}  // namespace platform::LayerMask
