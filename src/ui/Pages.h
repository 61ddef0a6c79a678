// The web and store pages the menus open, by their keys in the [pages] settings table.
#pragma once

#include <string_view>

namespace Pages {

inline constexpr std::string_view store = "pages.playStorePage";      // this game in the app store
inline constexpr std::string_view developer = "pages.developerPage";  // the maker's other games
inline constexpr std::string_view social = "pages.socialPage";        // the maker's social page
inline constexpr std::string_view kavrik = "pages.kavrikStorePage";
inline constexpr std::string_view solvane = "pages.solvaneStorePage";
inline constexpr std::string_view fyrlon = "pages.fyrlonStorePage";

/// Opens the page a setting names with the system's URL opener; an empty setting opens nothing.
void Open(std::string_view settingKey);

}  // namespace Pages
