// The part of a geolocation reply the profile uses.
#pragma once

#include <string>
#include <tuple>

#include "platform/codec/RecordFields.h"

struct IPDetails {
    std::string countryCode;  // two letters, upper case as the service sends them

    static constexpr auto Fields() { return std::tuple{platform::Field("countryCode", &IPDetails::countryCode)}; }
};
