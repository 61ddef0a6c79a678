// What every scene carries besides its own content: the pointer routing of the UI, the toast
// panel, the fader, and the music and click sound with the scene's clip lists.
#pragma once

namespace zentara::Scenes {

/// The event system, the toasts (DisplayMessage), the fader (FadeManager) and the AudioManager.
void BuildSceneServices();

}  // namespace zentara::Scenes
