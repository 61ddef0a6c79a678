// The analytics record, stored encrypted under "analyticssystem": the anonymous analytics
// player id and the retention marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/codec/RecordFields.h"
#include "platform/time/Clock.h"

namespace Quorin::Analytics {

class SaveState {
public:
    static constexpr std::string_view xmlRoot = "SaveState";

    std::string playerId;   // 12 characters once created
    int appOpen = 0;        // app starts counted so far
    bool newUser = true;    // until the first start has been reported
    bool D1 = false;        // a day had passed since startTimeTicks at some start
    bool D7 = false;        // a week
    bool D30 = false;       // 30 days
    std::int64_t startTimeTicks = platform::Clock::NowTicks();  // local time the id was created

    bool operator==(const SaveState&) const = default;

    static constexpr auto Fields() {
        using platform::Field;
        using S = SaveState;
        return std::tuple{Field("playerId", &S::playerId), Field("appOpen", &S::appOpen),
                          Field("newUser", &S::newUser),   Field("D1", &S::D1),
                          Field("D7", &S::D7),             Field("D30", &S::D30),
                          Field("startTimeTicks", &S::startTimeTicks)};
    }
};

}  // namespace Quorin::Analytics
