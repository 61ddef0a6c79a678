/*
 * Turns form fields into records, or refuses the whole form when one field breaks a rule. Small
 * checks for ids, names and numbers are shared by the two readers; the time in each record is the
 * caller's nowMs, not a form field.
 */
#include "RequestForms.h"

#include "Utf8.h"

#include <charconv>

namespace zentara::server {
namespace {

// PostgreSQL text cannot hold NUL, and a name with one is no name: both backends refuse it.
std::optional<size_t> StorableLength(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    return Utf8Length(text);
}

// The limit is in bytes: 33 characters of two bytes each make 66 and are refused.
bool IsPlayerId(const std::string* id) {
    return id && !id->empty() && id->size() <= kMaxPlayerIdBytes && StorableLength(*id);
}

bool IsUserName(std::string_view name) {
    auto length = StorableLength(name);
    return length && *length <= kMaxUserNameChars;
}

// The whole text must be the number: "12a" stops early, 2147483648 overflows, and from_chars
// accepts neither a leading space nor a plus sign.
std::optional<int32_t> ReadInt32(const std::string* text) {
    if (!text || text->empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A missing field and an empty one look the same to the caller. The view points into `fields` and
// must not outlive it.
std::string_view FieldOrEmpty(const FormFields& fields, std::string_view name) {
    const std::string* value = fields.Find(name);
    return value ? std::string_view(*value) : std::string_view();
}

}  // namespace

std::optional<PlayerUpdate> ReadPlayerForm(const FormFields& fields, int64_t nowMs) {
    const std::string* id = fields.Find("_playerid");
    std::string_view name = FieldOrEmpty(fields, "_username");
    std::optional<int32_t> profileId = ReadInt32(fields.Find("_profileid"));
    if (!IsPlayerId(id) || !IsUserName(name) || !profileId) return std::nullopt;
    return PlayerUpdate{*id, std::string(name), *profileId, nowMs};
}

std::variant<AnalyticsEvent, FormRefusal> ReadAnalyticsForm(const FormFields& fields,
                                                            const std::vector<AppTables>& apps, int64_t nowMs) {
    std::string_view events = FieldOrEmpty(fields, "_tablename");
    std::string_view players = FieldOrEmpty(fields, "_tablename2");
    bool known = false;
    // Both names must match within the same entry; the events table of one application with the
    // players table of another is unknown.
    for (const AppTables& app : apps) known = known || (app.events == events && app.players == players);
    if (!known) return FormRefusal{"unknown table"};

    const std::string* id = fields.Find("_playerid");
    std::string_view name = FieldOrEmpty(fields, "_username");
    std::string_view event = FieldOrEmpty(fields, "_event");
    if (!IsPlayerId(id)) return FormRefusal{"bad _playerid"};
    if (!IsUserName(name)) return FormRefusal{"bad _username"};
    if (event.empty() || !StorableLength(event)) return FormRefusal{"bad _event"};
    return AnalyticsEvent{std::string(events), std::string(players), *id, std::string(name), std::string(event), nowMs};
}

}  // namespace zentara::server
