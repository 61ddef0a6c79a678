// The view settings record, stored as plain XML under "xr". The two flags name the view:
// neither — normal (touch or gyro as SaveState::gyroMode says), vrModeOn — VR, arModeOn — AR,
// both — AV.
#pragma once

#include <string_view>
#include <tuple>

#include "platform/codec/RecordFields.h"

namespace Quorin::XR {

class SaveState {
public:
    static constexpr std::string_view xmlRoot = "SaveState";

    bool useGyro = true;  // stored with the record; nothing reads it
    bool vrModeOn = false;
    bool arModeOn = false;

    bool operator==(const SaveState&) const = default;

    static constexpr auto Fields() {
        using platform::Field;
        return std::tuple{Field("useGyro", &SaveState::useGyro), Field("vrModeOn", &SaveState::vrModeOn),
                          Field("arModeOn", &SaveState::arModeOn)};
    }
};

}  // namespace Quorin::XR
