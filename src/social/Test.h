// A development aid: 3 s (game time) after its scene starts, writes an equirectangular panorama
// of the main camera's surroundings, 4086 pixels wide, as "Menu.jpeg" in the data directory.
// Scenes carry it only when the setting dev.panorama is on (--set dev.panorama=true).
#pragma once

#include <string>

#include "platform/scene/Component.h"

class Test : public platform::Component {
public:
    static constexpr int kPanoramaWidth = 4086;

    void Start() override { StartRoutine(CaptureCo()); }
    platform::Routine CaptureCo();

    /// Where the panorama goes: the data directory + "/Menu.jpeg".
    static std::string PanoramaPath();
};
