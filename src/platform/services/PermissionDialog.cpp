/*
 * Builds the permission prompt from OverlayPanel pieces: a dimming layer, a box, the question and
 * two buttons. Open creates it under a fixed name and does nothing while an object of that name
 * exists. Either button removes the whole dialog and passes its answer to
 * Permission::AnswerPending.
 */
#include "platform/services/PermissionDialog.h"

#include "platform/scene/Find.h"
#include "platform/services/Permission.h"
#include "platform/services/OverlayPanel.h"

namespace platform {
namespace {

using namespace OverlayPanel;

constexpr int kOverEverything = 32100;

std::string Question(const std::string& permission) {
    if (permission == Permission::kCamera) return "Allow VR AR Zentara to take pictures and record video?";
    return "Allow VR AR Zentara to use the " + permission + "?";
}

Button& Choice(GameObject& panel, const std::string& name, const std::string& text, Vector2 min, Vector2 max, bool grant) {
    Image& back = Panel(panel, name, Color(0.16f, 0.2f, 0.3f, 1), min, max);
    Label(back.gameObject(), "Label", text, 40, Color(0.5f, 0.85f, 1, 1));
    auto* button = back.gameObject().AddComponent<Button>();
    // Found while building, because the press has to remove the whole dialog and not just the box.
    // The pointer stays good for the listener, as the button lives beneath this root.
    GameObject* root = &panel.transform().root().gameObject();
    button->onClick.AddListener([grant, root] {
        Destroy(root);
        Permission::AnswerPending(grant);
    });
    return *button;
}

}  // namespace

void PermissionDialog::Open(const std::string& permission) {
    if (FindByName(kName)) return;
    GameObject& root = Root(kName, kOverEverything);
    auto* dialog = root.AddComponent<PermissionDialog>();
    Panel(root, "Dim", Color(0, 0, 0, 0.55f), {0, 0}, {1, 1});  // and it keeps presses off the game
    Image& box = Panel(root, "Box", Color(0.08f, 0.1f, 0.16f, 1), {0.25f, 0.3f}, {0.75f, 0.7f});
    GameObject& question = Area(box.gameObject(), "Question", {0.05f, 0.45f}, {0.95f, 0.95f});
    Label(question, "Label", Question(permission), 44, Color::white());
    // Anchors are fractions of the box: the buttons span 0.05 to 0.48 and 0.52 to 0.95 of its
    // width, which leaves a gap of 0.04, and end at 0.35 of its height, below the question at
    // 0.45.
    dialog->denyButton = &Choice(box.gameObject(), "Deny", "DON'T ALLOW", {0.05f, 0.08f}, {0.48f, 0.35f}, false);
    dialog->allowButton = &Choice(box.gameObject(), "Allow", "ALLOW", {0.52f, 0.08f}, {0.95f, 0.35f}, true);
}

}  // namespace platform
