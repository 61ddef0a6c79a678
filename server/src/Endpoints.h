// What each path answers. Knows nothing of HTTP plumbing: a request comes in as a route and its
// decoded form, and leaves as a reply, or as a write whose commit picks the reply.
#pragma once

#include "CountryLocator.h"
#include "FormFields.h"
#include "Matchmaker.h"
#include "Records.h"
#include "RequestForms.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentara::server {

enum class Route { UpdateUser, GetUser, Analytics, Country, NotFound };

/// The route of a method and path; anything not served is NotFound.
Route RouteFor(std::string_view method, std::string_view path);
/// True for the three form POSTs.
bool TakesForm(Route route);
/// The path of a served route, for the log; empty for NotFound.
std::string_view RoutePath(Route route);

struct Reply {
    unsigned status = 200;
    std::string body;
    bool json = false;
};

/// A write to commit before replying: `committed` once it is stored, `failed` if it is not.
struct DeferredWrite {
    Write write;
    Reply committed;
    Reply failed;
};

using Answer = std::variant<Reply, DeferredWrite>;

class Endpoints {
public:
    /// `queryFailed` runs (thread-safe) each time the opponent query fails; `healthy` says whether
    /// writes can last (GET /json, the balancer's health check, answers 503 while they cannot).
    Endpoints(std::vector<AppTables> apps, const CountryLocator& locator, Matchmaker& matchmaker,
              std::function<void()> queryFailed = {}, std::function<bool()> healthy = {});

    /// `form` is nullopt when the body was malformed (or not a form); `client` is who asked
    /// (GET /json locates it). Thread-safe.
    Answer Handle(Route route, const std::optional<FormFields>& form, const IpAddress& client);

private:
    Answer UpdateUser(const std::optional<FormFields>& form);
    Answer GetUser(const std::optional<FormFields>& form);
    Answer Analytics(const std::optional<FormFields>& form);
    Reply Country(const IpAddress& client) const;

    std::vector<AppTables> apps_;
    const CountryLocator& locator_;
    Matchmaker& matchmaker_;
    std::function<void()> queryFailed_;
    std::function<bool()> healthy_;
};

}  // namespace zentara::server
