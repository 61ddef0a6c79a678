// The share button and the two cross-promotion cards, as the scenes place them.
#pragma once

#include "content/UiKit.h"

class CrossPromo;
class NativeShareManager;
class Promo;

namespace zentara::Scenes {

/// A "SHARE" button that starts a share of the current screen through `manager`.
platform::GameObject* BuildShareButton(platform::GameObject& parent, Ui::Box box, NativeShareManager& manager);
/// The Grimbal card: a holder carrying CrossPromo, whose card shows 2 s after it is activated.
CrossPromo* BuildCrossPromo(platform::GameObject& parent, Ui::Box box);
/// The Solvane card: a holder carrying Promo, whose card shows at once, with a download button.
Promo* BuildPromo(platform::GameObject& parent, Ui::Box box);
/// The scene's share manager.
NativeShareManager* BuildSharing();
/// The development screenshot key S, and the panorama writer when the setting dev.panorama is on.
void BuildDevelopmentAids();

}  // namespace zentara::Scenes
