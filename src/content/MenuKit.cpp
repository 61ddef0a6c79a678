/*
 * Builds the menus' widgets from the sprites of MenuArt and the basic elements of Ui. The button
 * makers share one path: a sliced face, MakeButton to wire up presses and tints, then an icon, a
 * text or both on top of the face. WorldCanvas sets up a canvas placed in the world, and
 * AddGazeColliders gives the buttons on it physical boxes. That last step reads finished positions
 * and sizes, so it belongs after the menu has been filled and laid out.
 */
#include "content/MenuKit.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "xr/VRInteractive.h"

using namespace platform;

namespace zentara::Menu {
namespace {

constexpr Color kShadow{0, 0, 0, 0.55f};

// The sprite's border takes effect through the sliced type, which keeps the corners' shape when
// the box is stretched.
Image* Sliced(const std::string& name, GameObject& parent, Ui::Box box, Color color, MenuArt::SpritePtr sprite) {
    Image* image = Ui::Picture(name, parent, box, color, std::move(sprite));
    image->type = Image::Type::Sliced;
    return image;
}

// The face takes the presses for the button on `root`, which tints it when pressed or out of use.
Button* MakeButton(GameObject& root, Image& face) {
    face.raycastTarget = true;
    auto* button = root.AddComponent<Button>();
    button->targetGraphic = &face;
    button->colors.highlightedColor = Color{1.08f, 1.08f, 1.08f, 1};
    button->colors.pressedColor = Color{0.72f, 0.72f, 0.78f, 1};
    button->colors.disabledColor = Color{0.45f, 0.45f, 0.5f, 0.55f};
    return button;
}

// DejaVu Sans Bold runs about this wide per character, in font sizes.
constexpr float kBoldAdvance = 0.68f;

// Icon and text centred together as one group; the text keeps the rest of the width at most.
void Content(GameObject& face, Ui::Box box, const std::string& text, Color color, std::optional<Icon> icon, int fontSize,
             bool bold) {
    // An example with an icon, "Play" at size 48 and a 400 by 120 box: the icon is 60, the gap
    // 21.6 and the text estimate 0.68 * 48 * 4 = 130.6. The group is 212.2 wide and starts at
    // -106.1, so the icon centres at -76.1 and the text at 40.8. The layout is computed from
    // box.size, so that must be the button's real size.
    const float iconSize = std::min(box.size.y * 0.5f, 64.0f);
    const float gap = icon && !text.empty() ? fontSize * 0.45f : 0;
    // The 40 leaves a margin of 20 on each side.
    const float room = box.size.x - 40 - (icon ? iconSize + gap : 0);
    const float textWidth = std::min(room, kBoldAdvance * static_cast<float>(fontSize * text.size()));
    const float group = (icon ? iconSize + gap : 0) + textWidth;
    const float left = -group * 0.5f;
    if (icon) IconImage("Icon", face, {{0.5f, 0.5f}, {left + iconSize * 0.5f, 0}, {iconSize, iconSize}}, *icon, color);
    if (text.empty()) return;
    const float x = left + (icon ? iconSize + gap : 0) + textWidth * 0.5f;
    // The label gets the whole room rather than the estimated width, so text that runs wider than
    // the estimate still has space.
    const Ui::Box label{{0.5f, 0.5f}, {x, 0}, {room, box.size.y}};
    if (bold) Title("Label", face, label, text, fontSize, color);
    else Caption("Label", face, label, text, fontSize, color);
}

}  // namespace

Image* Panel(const std::string& name, GameObject& parent, Ui::Box box, Color accent) {
    return Sliced(name, parent, box, Color::white(), MenuArt::Panel(accent));
}

Text* Title(const std::string& name, GameObject& parent, Ui::Box box, const std::string& text, int fontSize, Color color,
            TextAnchor alignment) {
    Text* label = Ui::Label(name, parent, box, text, fontSize, color, alignment);
    label->fontStyle = FontStyle::Bold;
    label->shadowColor = kShadow;
    // The shadow drops 5% of the font size, but at least 2: size 48 gives 2.4, and sizes of 40 or
    // less give 2.
    const float drop = std::max(2.0f, static_cast<float>(fontSize) * 0.05f);
    label->shadowDistance = {drop, -drop};
    return label;
}

Text* Caption(const std::string& name, GameObject& parent, Ui::Box box, const std::string& text, int fontSize, Color color,
              TextAnchor alignment) {
    return Ui::Label(name, parent, box, text, fontSize, color, alignment);
}

Image* IconImage(const std::string& name, GameObject& parent, Ui::Box box, Icon icon, Color color) {
    Image* image = Ui::Picture(name, parent, box, color, MenuArt::IconOf(icon));
    image->preserveAspect = true;
    return image;
}

// The button sits on a plain root with two children, the glow and the face. The face is the target
// graphic, so the press tints apply to it and not to the glow.
Button* Action(const std::string& name, GameObject& parent, Ui::Box box, const std::string& text, Color face,
               std::optional<Icon> icon, int fontSize) {
    GameObject* root = Ui::Rect(name, parent, box);
    Image* glow = Ui::Picture("Glow", *root, {Ui::kStretch}, Color{face.r, face.g, face.b, 0.35f}, MenuArt::Glow());
    RectTransform& glowRect = RectTransform::Of(glow->gameObject());
    // The glow reaches 40 units past the root on each side, so a 400 by 120 button has a 480 by
    // 200 halo.
    glowRect.SetOffsetMin({-40, -40});
    glowRect.SetOffsetMax({40, 40});
    Image* faceImage = Sliced("Face", *root, {Ui::kStretch}, face, MenuArt::ButtonFace());
    Button* button = MakeButton(*root, *faceImage);
    Content(faceImage->gameObject(), box, text, Color::white(), icon, fontSize, true);
    return button;
}

// Unlike Action, the face is itself the button's object. The accent colours the outline, the faint
// fill, the icon and the text alike.
Button* Ghost(const std::string& name, GameObject& parent, Ui::Box box, const std::string& text, Color accent,
              std::optional<Icon> icon, int fontSize) {
    Image* face = Sliced(name, parent, box, accent, MenuArt::Outline());
    Button* button = MakeButton(face->gameObject(), *face);
    Content(face->gameObject(), box, text, accent, icon, fontSize, true);
    return button;
}

Button* Round(const std::string& name, GameObject& parent, Ui::Box box, Icon icon, Color face) {
    Image* faceImage = Sliced(name, parent, box, face, MenuArt::Pill());
    Button* button = MakeButton(faceImage->gameObject(), *faceImage);
    // Uses the shorter side, so the icon fits a box that is not square: 100 by 120 gives 55.
    const float size = std::min(box.size.x, box.size.y) * 0.55f;
    IconImage("Icon", faceImage->gameObject(), {{0.5f, 0.5f}, {}, {size, size}}, icon, Color::white());
    return button;
}

InputField* NameField(const std::string& name, GameObject& parent, Ui::Box box, const std::string& placeholder,
                      int characterLimit) {
    Image* face = Sliced(name, parent, box, kCyan, MenuArt::Outline());
    face->raycastTarget = true;
    auto* field = face->gameObject().AddComponent<InputField>();
    field->characterLimit = characterLimit;
    field->targetGraphic = face;
    // Hint and typed text share this box, inset 30 units on each side, so the two start at the
    // same place.
    const Ui::Box inner{{0.5f, 0.5f}, {}, {box.size.x - 60, box.size.y}};
    Text* hint = Caption("Placeholder", face->gameObject(), inner, placeholder, 48, Color{1, 1, 1, 0.35f},
                         TextAnchor::MiddleLeft);
    Text* text = Caption("Text", face->gameObject(), inner, "", 52, Color::white(), TextAnchor::MiddleLeft);
    text->supportRichText = false;  // a name is shown as typed
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

GameObject* WorldCanvas(const std::string& name, Vector3 position, Vector3 euler, Vector2 size, float unitsPerMetre,
                        int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer("UI");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    // Shrinks canvas units to metres: at 500 units per metre, a canvas 1000 wide spans 2 metres.
    // The value must not be zero.
    go->transform().SetLocalScale(Vector3::one() * (1.0f / unitsPerMetre));
    RectTransform& rect = RectTransform::Of(*go);
    rect.sizeDelta = size;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = sortingOrder;
    return go;
}

// The object must carry a Canvas, which is used without a check. Each call adds another collider
// to the same buttons, so call it once per canvas.
void AddGazeColliders(GameObject& worldCanvas) {
    Canvas* canvas = worldCanvas.GetComponent<Canvas>();
    // Only x is read, which relies on the uniform scale that WorldCanvas sets.
    const float canvasScale = worldCanvas.transform().lossyScale().x;
    // Passing true takes in inactive buttons as well, so pages that start hidden get their boxes
    // too.
    for (Button* button : worldCanvas.GetComponentsInChildren<Button>(true)) {
        Transform& t = button->transform();
        const Rect rect = RectTransform::Of(button->gameObject()).canvasRect();
        const Vector3 centre = canvas->CanvasToWorldPoint({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        const Vector3 scale = t.lossyScale();
        auto* collider = button->gameObject().AddComponent<BoxCollider>();
        collider->center = t.InverseTransformPoint(centre);
        // Collider sizes are in the button's own units, so the world size is divided by its scale,
        // which must not be zero. With both scales at 0.002, a 400 by 120 button keeps 400 by 120,
        // and the depth of 0.02 metres becomes 10.
        collider->size = {rect.width * canvasScale / scale.x, rect.height * canvasScale / scale.y, 0.02f / scale.z};
        button->gameObject().AddComponent<Quorin::XR::VRInteractive>()->Button = true;
    }
}

}  // namespace zentara::Menu
