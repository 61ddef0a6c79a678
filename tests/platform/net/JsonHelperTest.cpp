/*
 * Checks how JsonHelper turns JSON text into structs and back. A struct names its keys through a
 * static Fields() tuple, which serves both reading and writing. Lists travel inside an object
 * under the key "Items": FixJson wraps a bare array that way before FromJson reads it, and ToJson
 * writes the wrapper itself. FromJsonObject reads a single bare object without it.
 */
#include "platform/net/JsonHelper.h"

#include <gtest/gtest.h>

namespace {

using platform::JsonHelper;

struct UserData {
    std::string playerid;
    int profileid = 0;
    std::string username;
    int score = 0;
    int matchtime = 0;
    int charupindex = 0;

    // Pairs each JSON key with the member it fills. The order here is also the order in which
    // ToJson writes the keys.
    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("playerid", &UserData::playerid), Field("profileid", &UserData::profileid),
                          Field("username", &UserData::username), Field("score", &UserData::score),
                          Field("matchtime", &UserData::matchtime), Field("charupindex", &UserData::charupindex)};
    }
    bool operator==(const UserData&) const = default;
};

// Covers member types that UserData lacks: float, bool, a 64-bit integer and a list.
struct Mixed {
    float f = 0;
    bool b = false;
    std::int64_t big = 0;
    std::vector<bool> flags;
    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("f", &Mixed::f), Field("b", &Mixed::b), Field("big", &Mixed::big),
                          Field("flags", &Mixed::flags)};
    }
    bool operator==(const Mixed&) const = default;
};

TEST(JsonHelperTest, FixJsonPutsNineCharactersInFrontAndABraceAfter) {
    EXPECT_EQ(JsonHelper::FixJson("[1]"), "{\"Items\":[1]}");
    // The prefix {"Items": has 9 characters and the closing brace makes 10, so empty input is
    // wrapped unchecked and is left for FromJson to reject.
    EXPECT_EQ(JsonHelper::FixJson("").size(), 10u);
}

TEST(JsonHelperTest, ReadsUsersByExactKeyName) {
    const auto users = JsonHelper::FromJson<UserData>(JsonHelper::FixJson(
        R"([{"playerid":"P1","profileid":-1,"username":"Vortan \u00e9","score":120,"matchtime":45,"charupindex":2},
            {"username":"second","Score":9,"profileid":"7","extra":[1,2]}])"));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0], (UserData{"P1", -1, "Vortan \xC3\xA9", 120, 45, 2}));
    // Missing keys, other cases and values of another type leave 0 or empty.
    EXPECT_EQ(users[1], (UserData{"", 0, "second", 0, 0, 0}));
}

TEST(JsonHelperTest, AnythingButAnArrayOfObjectsGivesNoItems) {
    // One bad element drops the whole list: the 3 after a valid object also loses that object. The
    // last text already has "Items", so wrapping it again puts an object where the array is
    // expected.
    for (const char* reply : {"nodata", "", "[]", "{}", "[1,2]", "[{\"username\":\"a\"}, 3]", "[{\"username\":\"a\"}",
                              "\"text\"", "null", "[[{}]]", "{\"Items\":[]}"}) {
        EXPECT_TRUE(JsonHelper::FromJson<UserData>(JsonHelper::FixJson(reply)).empty()) << reply;
    }
    EXPECT_TRUE(JsonHelper::FromJson<UserData>("[{\"username\":\"not wrapped\"}]").empty());
    // Nesting this deep must end in an empty result, not in an exhausted stack.
    EXPECT_TRUE(JsonHelper::FromJson<UserData>(std::string(100000, '[')).empty());
}

TEST(JsonHelperTest, OneObjectIsReadByKeyAndAnythingElseGivesNothing) {
    const auto user = JsonHelper::FromJsonObject<UserData>(R"({"username":"Ann","profileid":12,"extra":[1]})");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->username, "Ann");
    EXPECT_EQ(user->profileid, 12);
    EXPECT_EQ(user->playerid, "");
    // An empty object is still an object: it gives a value with default members, unlike the texts
    // below, which give no value.
    EXPECT_TRUE(JsonHelper::FromJsonObject<UserData>("{}").has_value());
    for (const char* text : {"", "[]", R"([{"username":"Ann"}])", "nodata", "\"x\"", "12", R"({"username":)", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonHelper::FromJsonObject<UserData>(text).has_value());
    }
}

TEST(JsonHelperTest, NumbersOutOfRangeOrOfTheWrongKindAreLeftAtZero) {
    // 2147483648 is one above the largest int and gives 0, while -2147483648 is the smallest int
    // and is kept. A fraction or a bool does not convert to int either.
    const auto items = JsonHelper::FromJson<UserData>(
        JsonHelper::FixJson(R"([{"score":2147483648,"matchtime":1.5,"charupindex":-2147483648,"profileid":true}])"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (UserData{"", 0, "", 0, 0, -2147483647 - 1}));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would come back changed if
    // integers were read through one. In the second item 1e300 exceeds float, and the single 1
    // among the flags empties the whole list.
    const auto mixed = JsonHelper::FromJson<Mixed>(
        JsonHelper::FixJson(R"([{"f":3,"b":1,"big":9007199254740993,"flags":[true,false]},{"f":1e300,"flags":[true,1]}])"));
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0], (Mixed{3.0f, false, 9007199254740993, {true, false}}));
    EXPECT_EQ(mixed[1], Mixed{});
}

TEST(JsonHelperTest, ToJsonWritesFieldsInOrderCompactOrIndented) {
    const std::vector<UserData> users{{"P1", 3, "a\"b", 1, 2, 3}};
    const std::string compact = JsonHelper::ToJson(users);
    EXPECT_EQ(compact,
              R"({"Items":[{"playerid":"P1","profileid":3,"username":"a\"b","score":1,"matchtime":2,"charupindex":3}]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<UserData>{}), R"({"Items":[]})");
    const std::string pretty = JsonHelper::ToJson(std::vector<Mixed>{{0.5f, true, -1, {true}}}, true);
    EXPECT_EQ(pretty, "{\n    \"Items\": [\n        {\n            \"f\": 0.5,\n            \"b\": true,\n"
                      "            \"big\": -1,\n            \"flags\": [\n                true\n            ]\n"
                      "        }\n    ]\n}");
    // The text goes back in without FixJson because ToJson has already written the "Items"
    // wrapper.
    EXPECT_EQ(JsonHelper::FromJson<UserData>(compact), users);
}

}  // namespace
