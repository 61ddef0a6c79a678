// A panel advertising the sibling game Solvane, shown as soon as the component is activated;
// its download button opens Solvane's store page (setting pages.solvaneStorePage).
#pragma once

#include "platform/scene/Component.h"

class Promo : public platform::Component {
public:
    platform::Ref<platform::GameObject> promo;  // the panel

    void OnEnable() override { promo->SetActive(true); }

    void OnClickClose();
    /// Logs "Promo", opens the store page, hides the panel.
    void OnClickDownload();
};
