// The JSON helper on whatever a server replies: the reply wrapped as the game wraps it, read into
// records of every field type. Whatever is read must write a text that reads back the same.
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/net/JsonHelper.h"

namespace {

struct Everything {
    std::string playerid;
    int profileid = -1;
    std::int64_t matchtime = 0;
    bool online = false;
    float score = 0;
    std::vector<bool> armours;

    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("playerid", &Everything::playerid), Field("profileid", &Everything::profileid),
                          Field("matchtime", &Everything::matchtime), Field("online", &Everything::online),
                          Field("score", &Everything::score), Field("armours", &Everything::armours)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::JsonHelper;
    const std::string_view reply = fuzz::Text(data, size);
    const std::vector<Everything> items = JsonHelper::FromJson<Everything>(JsonHelper::FixJson(reply));
    JsonHelper::FromJson<Everything>(reply);  // a text that is already an object
    const std::string written = JsonHelper::ToJson(items);
    const std::vector<Everything> reread = JsonHelper::FromJson<Everything>(written);
    fuzz::Require(reread.size() == items.size(), "every item written reads back");
    fuzz::Require(JsonHelper::ToJson(reread) == written, "a written array reads back the same");
    fuzz::Require(JsonHelper::ToJson(reread, true).size() >= written.size(), "the indented form holds it all");
    return 0;
}
