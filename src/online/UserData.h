// One user of the game server's opponent list.
#pragma once

#include <string>
#include <tuple>

#include "platform/codec/RecordFields.h"

struct UserData {
    std::string playerid;
    int profileid = 0;    // the flag index; -1 for none
    std::string username;
    int score = 0;
    int matchtime = 0;
    int charupindex = 0;

    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("playerid", &UserData::playerid), Field("profileid", &UserData::profileid),
                          Field("username", &UserData::username), Field("score", &UserData::score),
                          Field("matchtime", &UserData::matchtime), Field("charupindex", &UserData::charupindex)};
    }
};
