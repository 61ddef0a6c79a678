// The joystick setup wizard's template ("QuorinResources/JoystickSetup"): a panel over the game
// with the title, the step's picture and instruction, the check mark and a close button; and its
// two default pictures, a button and a stick, drawn here.
#include <cmath>

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "ui/CanvasScaler.h"
#include "xr/JoystickInput.h"
#include "xr/JoystickSetup.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

const Color kNeon = Color::Hex(0x18FFFF);
const Color kPanel{0.02f, 0.03f, 0.08f, 0.95f};

// A round button seen from above: a bright cap in a dark ring.
std::shared_ptr<Texture2D> ButtonPicture() {
    constexpr int kSize = 128;
    auto t = Texture2D::Create(kSize, kSize, "PressKey");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            t->SetPixel(x, y, r < 0.55f ? kNeon : r < 0.8f ? Color{0.2f, 0.25f, 0.35f, 1} : Color::clear());
        }
    return t;
}

// A stick: a knob pushed up and right of its base, with the base's cross of directions.
std::shared_ptr<Texture2D> StickPicture() {
    constexpr int kSize = 128;
    auto t = Texture2D::Create(kSize, kSize, "MoveJoystick");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float cx = x + 0.5f - kSize / 2.0f, cy = y + 0.5f - kSize / 2.0f;
            const float base = std::hypot(cx, cy) / (kSize / 2.0f);
            const float knob = std::hypot(cx - 18, cy - 18) / (kSize / 5.0f);
            const bool cross = base < 0.9f && (std::fabs(cx) < 3 || std::fabs(cy) < 3);
            Color c = knob < 1 ? kNeon : cross ? Color{0.5f, 0.6f, 0.7f, 1} : base < 0.9f ? Color{0.2f, 0.25f, 0.35f, 1} : Color::clear();
            t->SetPixel(x, y, c);
        }
    return t;
}

RawImage* Raw(const std::string& name, GameObject& parent, Ui::Box box) {
    auto* image = Ui::Rect(name, parent, box)->AddComponent<RawImage>();
    image->raycastTarget = false;
    return image;
}

void BuildWizard(GameObject& root) {
    root.SetLayer("UI");
    RectTransform::Of(root);
    root.AddComponent<Canvas>()->sortingOrder = 500;
    root.AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    root.AddComponent<Quorin::UI::CanvasScaler>();  // the panel fits narrow screens too
    auto* wizard = root.AddComponent<Quorin::XR::JoystickSetup>();
    wizard->pressKeyTex = ButtonPicture();
    wizard->moveJoystickTex = StickPicture();

    Ui::Picture("Dim", root, {Ui::kStretch}, Color{0, 0, 0, 0.6f})->raycastTarget = true;
    GameObject* panel = Ui::Rect("Panel", root, {{0.5f, 0.5f}, {}, {1100, 760}});
    Ui::Picture("Back", *panel, {Ui::kStretch}, kPanel);
    wizard->title = Ui::Label("Title", *panel, {{0.5f, 1}, {0, -70}, {1000, 100}}, "JOYSTICK SETUP", 64, kNeon);
    wizard->picture = Raw("Picture", *panel, {{0.5f, 0.55f}, {}, {260, 260}});
    wizard->checkMark = Raw("CheckMark", *panel, {{0.5f, 0.55f}, {190, 90}, {110, 110}});
    wizard->checkMark->texture = Texture2D::Disc(64, Color::Hex(0x00E676), Color::clear());
    wizard->desc = Ui::Label("Description", *panel, {{0.5f, 0.22f}, {}, {1000, 120}}, "", 44, Color::white());

    GameObject* close = Ui::Rect("Close", *panel, {{1, 1}, {-30, -30}, {200, 80}, {1, 1}});
    close->AddComponent<Image>()->color = Color{0.16f, 0.2f, 0.3f, 1};
    Ui::Label("Label", *close, {Ui::kStretch}, "CLOSE", 40, kNeon);
    Ref<Quorin::XR::JoystickSetup> owner = wizard;
    close->AddComponent<Button>()->onClick.AddListener([owner] {
        if (owner) owner->OnClickClose();
    });
}

}  // namespace

void RegisterJoystickSetup() {
    Resources::Register(Quorin::XR::JoystickInput::kSetupResource, ObjectTemplate{"JoystickSetup", BuildWizard});
}

}  // namespace zentara::Scenes
