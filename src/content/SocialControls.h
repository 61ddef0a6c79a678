// The share button and the two cross-promotion cards, as the scenes place them.
#pragma once

#include "content/UiKit.h"

class CrossPromo;
class NativeShareManager;
class Promo;

namespace zentara::Scenes {

/// A "SHARE" button that starts a share of the current screen through `manager`.
platform::GameObject* BuildShareButton(platform::GameObject& parent, Ui::Box box, NativeShareManager& manager);
/// The Grimbal popup at `box` over `parent`: CrossPromo on a holder stretched over the parent,
/// whose card pops up 2 s after each activation.
CrossPromo* BuildCrossPromo(platform::GameObject& parent, Ui::Box box);
/// The Solvane strip at `box`: Promo, whose card shows at once, with its download button.
Promo* BuildPromo(platform::GameObject& parent, Ui::Box box);
/// The scene's share manager.
NativeShareManager* BuildSharing();
/// The development screenshot key S, and the panorama writer when the setting dev.panorama is on.
void BuildDevelopmentAids();

}  // namespace zentara::Scenes
