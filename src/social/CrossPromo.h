// A panel advertising the sibling game Grimbal, shown two seconds (real time) after the
// component is activated; its button opens Grimbal's store page (setting pages.grimbalStorePage).
#pragma once

#include "platform/scene/Component.h"

class CrossPromo : public platform::Component {
public:
    platform::Ref<platform::GameObject> promoGo;  // the panel

    void OnEnable() override { StartRoutine(ShowPromo()); }
    platform::Routine ShowPromo();

    void OnClickPromo();
    void OnClickClose();
};
