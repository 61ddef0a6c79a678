/*
 * Decides what each HTTP request gets as its answer. RouteFor turns method and path into a Route,
 * and Handle passes the parsed form or the client's address to the handler for it. Handlers do no
 * writing themselves: they return either a finished Reply or a DeferredWrite, which carries the
 * record with one reply for success and one for failure. The opponent draw and the country lookup
 * do run inside the call.
 */
#include "Endpoints.h"

#include "ProblemLog.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace zentara::server {
namespace {

constexpr std::string_view kUpdateUserPath = "/databasemanager/database01/grimbal/updateuser.php";
constexpr std::string_view kGetUserPath = "/databasemanager/database01/grimbal/getuser.php";
constexpr std::string_view kAnalyticsPath = "/databasemanager/analytics/analytics.php";
constexpr std::string_view kCountryPath = "/json";

// The game compares these texts exactly.
const char* const kUpdateSuccess = "updatesuccess";
// Stands for every outcome without a result on the two game endpoints: a refused form, no
// opponent, a failed query or a failed write.
const char* const kNoData = "nodata";

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The reply is an array holding one object. ordered_json keeps the fields in the order written
// here, where plain json would sort them by name.
std::string OpponentJson(const Opponent& o) {
    nlohmann::ordered_json user = {{"playerid", o.playerId}, {"profileid", o.profileId}, {"username", o.userName},
                                   {"score", o.score},       {"matchtime", o.matchTime}, {"charupindex", o.charUpIndex}};
    // Rows written by other tools may hold bad UTF-8; the reply must stay valid JSON.
    return nlohmann::ordered_json::array({user}).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply Text(unsigned status, std::string body) { return Reply{status, std::move(body), false}; }

}  // namespace

// Paths must match exactly, so a query string has to be cut off before the call. The method counts
// too: GET on a form path or POST to /json is NotFound.
Route RouteFor(std::string_view method, std::string_view path) {
    if (method == "POST") {
        if (path == kUpdateUserPath) return Route::UpdateUser;
        if (path == kGetUserPath) return Route::GetUser;
        if (path == kAnalyticsPath) return Route::Analytics;
    } else if (method == "GET" && path == kCountryPath) {
        return Route::Country;
    }
    return Route::NotFound;
}

// Must agree with Handle: these are the routes whose handlers read the form, and they refuse the
// request when it is absent.
bool TakesForm(Route route) {
    return route == Route::UpdateUser || route == Route::GetUser || route == Route::Analytics;
}

// The views point at constants, so they stay valid for the whole run; NotFound gives an empty one.
std::string_view RoutePath(Route route) {
    switch (route) {
        case Route::UpdateUser: return kUpdateUserPath;
        case Route::GetUser: return kGetUserPath;
        case Route::Analytics: return kAnalyticsPath;
        case Route::Country: return kCountryPath;
        case Route::NotFound: break;
    }
    return {};
}

Endpoints::Endpoints(std::vector<AppTables> apps, const CountryLocator& locator, Matchmaker& matchmaker,
                     std::function<void()> queryFailed, std::function<bool()> healthy)
    : apps_(std::move(apps)),
      locator_(locator),
      matchmaker_(matchmaker),
      queryFailed_(std::move(queryFailed)),
      healthy_(std::move(healthy)) {}

Answer Endpoints::Handle(Route route, const std::optional<FormFields>& form, const IpAddress& client) {
    switch (route) {
        case Route::UpdateUser: return UpdateUser(form);
        case Route::GetUser: return GetUser(form);
        case Route::Analytics: return Analytics(form);
        case Route::Country: return Country(client);
        case Route::NotFound: break;
    }
    return Text(404, "not found");
}

// The game reads countryCode and asks again later when there is none, so a caller the database
// cannot place gets no guess.
Reply Endpoints::Country(const IpAddress& client) const {
    // The lookup itself needs no storage, yet unhealthy storage turns the answer into a 503, so
    // /json also shows the server's state. Without a healthy_ callback this check is skipped.
    if (healthy_ && !healthy_()) return Reply{503, R"({"status":"fail","message":"storage unavailable"})", true};
    if (auto country = locator_.CountryOf(client)) return Reply{200, nlohmann::json{{"countryCode", *country}}.dump(), true};
    return Reply{200, R"({"status":"fail","message":"address not located"})", true};
}

Answer Endpoints::UpdateUser(const std::optional<FormFields>& form) {
    std::optional<PlayerUpdate> player = form ? ReadPlayerForm(*form, NowMs()) : std::nullopt;
    // Refusals still go out with status 200, since the game goes by the text.
    if (!player) return Text(200, kNoData);
    return DeferredWrite{std::move(*player), Text(200, kUpdateSuccess), Text(200, kNoData)};
}

Answer Endpoints::GetUser(const std::optional<FormFields>& form) {
    // One reading of the clock serves the form, the draw and the PlayerSeen record, so they agree
    // on the time.
    int64_t now = NowMs();
    std::optional<PlayerUpdate> requester = form ? ReadPlayerForm(*form, now) : std::nullopt;
    if (!requester) return Text(200, kNoData);
    try {
        Matchmaker::Draw draw = matchmaker_.OpponentFor(requester->playerId, now);
        Reply reply = draw.opponent ? Reply{200, OpponentJson(*draw.opponent), true} : Text(200, kNoData);
        // Looking for an opponent is playing: it keeps the player in the pool. The reply is the
        // same whether or not that write goes through.
        if (draw.refreshRequester) return DeferredWrite{PlayerSeen{requester->playerId, now}, reply, reply};
        return reply;
    } catch (const StoreError& error) {
        // A failed query is logged and reported through queryFailed_, while the player sees the
        // same reply as when nobody is there to play. Only StoreError is handled; other exceptions
        // pass to the caller.
        LogProblem(error.what());
        if (queryFailed_) queryFailed_();
        return Text(200, kNoData);
    }
}

Answer Endpoints::Analytics(const std::optional<FormFields>& form) {
    if (!form) return Text(400, "malformed form");
    auto event = ReadAnalyticsForm(*form, apps_, NowMs());
    // The refusal must be ruled out first: std::get below throws if the variant does not hold an
    // AnalyticsEvent. Unlike the game endpoints, this one reports failures by status, 400 for a
    // bad form and 500 for a failed write.
    if (auto* refusal = std::get_if<FormRefusal>(&event)) return Text(400, refusal->reason);
    return DeferredWrite{std::move(std::get<AnalyticsEvent>(event)), Text(200, "ok"), Text(500, "error")};
}

}  // namespace zentara::server
