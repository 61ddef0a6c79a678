// AutoDestroy: removes an object that nothing else takes away (a crack left in the ground)
// after a while, so a long game does not pile objects up.
#pragma once

#include "platform/scene/Component.h"

class AutoDestroy : public platform::Component {
public:
    float lifeTime = 8;  ///< seconds of game time from creation

    void Start() override;

private:
    platform::Routine RemoveCo();
};
