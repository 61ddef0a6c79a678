// The reminders file as anyone could leave it in the data directory: whatever it holds, every
// entry read back keeps its fields in range (a due time within the calendar, a timer of the
// game's own or none, colour components in 0..1), and what is written back reads back the same.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/services/ReminderStore.h"

namespace {

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

void RequireInRange(const platform::Reminder& r) {
    namespace Store = platform::ReminderStore;
    fuzz::Require(r.dueUtcTicks >= 0 && r.dueUtcTicks <= Store::kLatestDueTicks, "a due time within the calendar");
    fuzz::Require(r.timerUnit.empty() || Store::IsTimerName(r.timerUnit), "no timer but the game's own");
    const platform::Color c = r.params.smallIconColor;
    fuzz::Require(InUnitRange(c.r) && InUnitRange(c.g) && InUnitRange(c.b) && InUnitRange(c.a), "colours in 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Store = platform::ReminderStore;
    const std::vector<platform::Reminder> first = Store::FromJson(std::string(fuzz::Text(data, size)));
    for (const platform::Reminder& r : first) RequireInRange(r);
    const std::string written = Store::ToJson(first);
    const std::vector<platform::Reminder> again = Store::FromJson(written);
    fuzz::Require(again.size() == first.size(), "every entry written back reads back");
    fuzz::Require(Store::ToJson(again) == written, "a second round changes nothing");
    return 0;
}
