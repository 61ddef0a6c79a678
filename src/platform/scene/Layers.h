// Named layers (0..31) and masks of them. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; other names get the free numbers from 8 up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::LayerMask {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
/// Every layer but "Ignore Raycast": what a ray cast hits unless told otherwise.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
inline constexpr int kEverything = ~0;

/// The layer's number, or -1 for a name never defined.
int NameToLayer(std::string_view name);
/// "" for an unused number.
std::string LayerToName(int layer);
/// The number of `name`, defining it when new (fatal when all 32 are taken).
int Define(std::string_view name);
/// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);

}  // namespace platform::LayerMask
