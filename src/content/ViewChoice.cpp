/*
 * Turns view choices into names and saved flags, and names back into choices; both directions read
 * the one table kViews, so a new view needs a row there.
 */
#include "content/ViewChoice.h"

#include <array>

namespace zentara {
namespace {

struct ViewRow {
    ViewChoice view;
    const char* name;
    ViewFlags flags;
};

constexpr std::array<ViewRow, 5> kViews{{
    {ViewChoice::normal, "normal", {false, false, false}},
    {ViewChoice::gyro, "gyro", {true, false, false}},
    {ViewChoice::vr, "vr", {true, true, false}},
    {ViewChoice::ar, "ar", {true, false, true}},
    {ViewChoice::av, "av", {true, true, true}},
}};

const ViewRow& RowOf(ViewChoice view) {
    for (const auto& row : kViews)
        if (row.view == view) return row;
    // A value that matches no row, such as a bad cast, counts as normal, so that row must stay
    // first.
    return kViews[0];
}

}  // namespace

std::optional<ViewChoice> ViewChoiceFromName(std::string_view name) {
    for (const auto& row : kViews)
        if (name == row.name) return row.view;
    return std::nullopt;
}

const char* ViewChoiceName(ViewChoice view) { return RowOf(view).name; }

ViewFlags FlagsOf(ViewChoice view) { return RowOf(view).flags; }

}  // namespace zentara
