// Holds the terrace spawner's place in the game scene until the terrace enemies are built: the
// controller switches it on for terrace levels (odd career levels outside the passthrough
// views), and it then says once that this build has nothing to send there.
#pragma once

#include "platform/scene/Component.h"

namespace zentara {

class TerracePlaceholder : public platform::Component {
public:
    void Start() override;
};

}  // namespace zentara
