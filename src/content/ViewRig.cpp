/*
 * Assembles the object tree behind a scene's views and returns the parts the scene has to reach.
 * Fly-through, drift rotator and head are nested in that order, so each passes its motion down,
 * and the second eye hangs from the head and follows it. BuildViewRig makes the cameras, gaze
 * pointer and control buttons first, then wires them into the ModeSelector and ViewRigLinks. The
 * picture cameras, ARMode, the second eye and the head controls all start switched off.
 */
#include "content/ViewRig.h"

#include "content/Clips.h"
#include "content/UiKit.h"
#include "content/ViewRigLinks.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Layers.h"
#include "platform/settings/Settings.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "xr/ARMode.h"
#include "xr/AntiDrift.h"
#include "xr/AntiDriftGo.h"
#include "xr/CamDrag.h"
#include "xr/EditorCameraMovement.h"
#include "xr/FixedTouchField.h"
#include "xr/GyroControl.h"
#include "xr/JoystickSetup.h"
#include "xr/JoystickSetupParameters.h"
#include "xr/LensCorrection.h"
#include "xr/ModeSelector.h"
#include "xr/VRRaycaster.h"

using namespace platform;
using zentara::Ui::Box;

namespace zentara::Scenes {
namespace {

const Color kNeon = Color::Hex(0x18FFFF);

// Gives a layer index, not a mask: objects take it as it is, while culling masks shift 1 by it to
// get the layer's bit.
int CameraPictureLayer() { return LayerMask::Define(kCameraPictureLayer); }

Camera* EyeCamera(GameObject& go) {
    auto* camera = go.AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 1500;
    // All layers except the camera picture's. If the index were 8, this would clear bit 8 and
    // leave the others set, so the eyes draw the scene without the picture.
    camera->cullingMask = ~(1 << CameraPictureLayer());
    return camera;
}

// The camera picture is drawn first, by cameras that see nothing else.
Camera* PictureCamera(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* camera = go->AddComponent<Camera>();
    camera->depth = -10;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    camera->cullingMask = 1 << CameraPictureLayer();
    camera->SetEnabled(false);
    return camera;
}

Quorin::XR::ARMode* BuildCameraPicture(Camera& arCamera) {
    GameObject* canvas = Ui::Canvas("CameraPictureCanvas", -100);
    // Ui::Canvas and Ui::Rect put their objects on the UI layer. Both the canvas and the picture
    // have to move to this one, the only layer the picture cameras draw.
    canvas->layer = CameraPictureLayer();
    auto* c = canvas->GetComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = &arCamera;
    GameObject* picture = Ui::Rect("Background", *canvas, {Ui::kStretch});
    picture->layer = CameraPictureLayer();
    auto* image = picture->AddComponent<RawImage>();
    image->color = Color::white();
    image->raycastTarget = false;
    auto* fit = picture->AddComponent<AspectRatioFitter>();
    // Covers the whole parent at a fixed ratio and lets the excess run over the edges: on a 1600
    // by 1200 parent, a 16:9 picture becomes about 2133 by 1200.
    fit->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    fit->aspectRatio = 16.0f / 9.0f;
    auto* ar = canvas->AddComponent<Quorin::XR::ARMode>();
    ar->background = image;
    ar->fit = fit;
    ar->SetEnabled(false);  // the mode selector switches it on in AR and AV
    return ar;
}

// The reticle and the dwell bar at the centre of each eye; the bar shows only while the gaze
// rests on something it can press.
Quorin::XR::VRRaycaster* BuildGaze(GameObject& head, bool reticle) {
    GameObject* canvas = Ui::Canvas("GazeCanvas", 40);
    auto* c = canvas->GetComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    // The canvas is drawn through the head's own camera, so this function has to run after
    // EyeCamera has added one to the head.
    c->worldCamera = head.GetComponent<Camera>();
    // The bar runs through the reticle, over the button it is about to press; the reticle stays on top.
    Image* bar = Ui::Picture("GazeBar", *canvas, {{0.5f, 0.5f}, {}, {120, 12}}, kNeon);
    // A filled image reveals part of itself by its fill amount, so the bar can grow sideways while
    // its rectangle stays 120 by 12.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetEnabled(false);
    if (reticle) Ui::Picture("Reticle", *canvas, {{0.5f, 0.5f}, {}, {14, 14}}, Color{1, 1, 1, 0.9f});

    auto* raycaster = head.AddComponent<Quorin::XR::VRRaycaster>();
    raycaster->progressBar = bar;
    auto* sound = head.AddComponent<AudioSource>();
    sound->playOnAwake = false;
    // The source has no clip of its own; the raycaster is given the clips separately, the same
    // click for both of its events.
    raycaster->audioSource = sound;
    raycaster->gazeOverClip = Clips::Click();
    raycaster->gazeSelectClip = Clips::Click();
    return raycaster;
}

// A head-tracked view drifts in yaw on some phones: the button measures the drift for a second
// and the rotator above the head turns against it.
GameObject* BuildDriftButton(GameObject& canvas) {
    // Anchor and pivot are both the lower left corner, so the position is the gap to that corner.
    // This button spans x 40 to 340 and the joystick button starts at 380, which leaves 40 units
    // between them.
    GameObject* box = Ui::Rect("DriftButton", canvas, {{0, 0}, {40, 40}, {300, 90}, {0, 0}});
    box->AddComponent<Image>()->color = Color{0.02f, 0.03f, 0.08f, 0.85f};
    Ui::Label("Label", *box, {Ui::kStretch}, "FIX DRIFT", 40, kNeon);
    box->AddComponent<Button>()->onClick.AddListener([] {
        // Looked up at each press instead of being captured, so a press does nothing while there
        // is no instance.
        if (AntiDrift::instance) AntiDrift::instance->OnClickAntiDrift();
    });
    return box;
}

// What the joystick setup teaches, and the button that opens it: shown while a joystick is connected.
GameObject* BuildJoystickSetup(GameObject& canvas) {
    using Control = Quorin::XR::JoystickInput::Control;
    using Direction = Quorin::XR::JoystickSetupParameters::CheckDirection;
    auto* parameters = canvas.AddComponent<Quorin::XR::JoystickSetupParameters>();
    parameters->title = "JOYSTICK SETUP";
    parameters->controlsToSetup = {
        {Control::Horizontal1, Direction::CheckForward, nullptr, "Push the stick to the right"},
        {Control::Vertical1, Direction::CheckForward, nullptr, "Push the stick up"},
        {Control::A, Direction::Disable, nullptr, "Press the button you select with"},
        {Control::B, Direction::Disable, nullptr, "Press the button you go back with"},
    };
    GameObject* box = Ui::Rect("JoystickButton", canvas, {{0, 0}, {380, 40}, {300, 90}, {0, 0}});
    box->AddComponent<Image>()->color = Color{0.02f, 0.03f, 0.08f, 0.85f};
    Ui::Label("Label", *box, {Ui::kStretch}, "JOYSTICK", 40, kNeon);
    auto* setup = box->AddComponent<Quorin::XR::SetupJoystick>();
    // The handler holds a Ref and tests it on each press, so it never calls through an empty one.
    box->AddComponent<Button>()->onClick.AddListener([setup = Ref<Quorin::XR::SetupJoystick>(setup)] {
        if (setup) setup->JoystickSetup();
    });
    return box;
}

}  // namespace

// The returned camDrag stays null when no touch field was given, so callers have to test it before
// use.
ViewRig BuildViewRig(const ViewRigParts& parts) {
    ViewRig rig;
    // The fly-through sits above the drift rotator, so it turns and moves the head's whole frame.
    GameObject* flyThrough = GameObject::Create("HeadRig", parts.parent);
    flyThrough->AddComponent<Quorin::XR::EditorCameraMovement>()->SetEnabled(Settings::GetBool("dev.flyCamera", false));
    GameObject* rotator = GameObject::Create("DriftRotator", &flyThrough->transform());
    GameObject* head = GameObject::Create("Camera", &rotator->transform());
    head->tag = "MainCamera";
    // The offset lies along the rotator's vertical axis, so a yaw correction there turns the head
    // on the spot instead of swinging it round.
    head->transform().SetLocalPosition({0, 1.6f, 0});
    rotator->AddComponent<AntiDriftGo>()->head = head;
    rig.head = head;
    rig.mainCamera = EyeCamera(*head);
    head->AddComponent<AudioListener>();
    auto* mainLens = head->AddComponent<LensCorrection>();
    if (parts.touchField) {
        rig.camDrag = head->AddComponent<CamDrag>();
        rig.camDrag->touchField = parts.touchField;
        rig.camDrag->SetEnabled(false);
    }
    rig.gyroControl = head->AddComponent<Quorin::XR::GyroControl>();
    rig.gyroControl->head = head;
    rig.gyroControl->SetEnabled(false);

    GameObject* vrCamObject = GameObject::Create("VRCamObject", &head->transform());
    // The main camera is itself the right eye at x 0, so the left one is moved by the full eye
    // distance, not by half of it to each side.
    vrCamObject->transform().SetLocalPosition({-kEyeDistance, 0, 0});  // the left eye
    GameObject* vrEye = GameObject::Create("VR Camera", &vrCamObject->transform());
    rig.vrCamera = EyeCamera(*vrEye);
    auto* vrLens = vrEye->AddComponent<LensCorrection>();
    // Switching off this parent also stops the camera and lens beneath it. ViewRigLinks takes an
    // active, enabled vrCamera as its sign of split screen.
    vrCamObject->SetActive(false);

    Camera* arCamera = PictureCamera("AR Camera");
    Camera* arvrCamera = PictureCamera("ARVR Camera");
    rig.gaze = BuildGaze(*head, parts.reticle);
    GameObject* controls = Ui::Canvas("ViewControlsCanvas", 30);
    GameObject* drift = BuildDriftButton(*controls);
    GameObject* joystick = BuildJoystickSetup(*controls);

    GameObject* selectorObject = GameObject::Create("ModeSelector");
    auto* selector = selectorObject->AddComponent<Quorin::XR::ModeSelector>();
    selector->arMode = BuildCameraPicture(*arCamera);
    selector->mainCamera = rig.mainCamera;
    selector->vrCamera = rig.vrCamera;
    selector->arCamera = arCamera;
    selector->arvrCamera = arvrCamera;
    selector->vrCamObject = vrCamObject;
    for (GameObject* go : parts.nonARObjects) selector->nonARObjects.push_back(go);
    selector->mainLensCorrection = mainLens;
    selector->vrLensCorrection = vrLens;
    rig.modeSelector = selector;

    auto* links = selectorObject->AddComponent<ViewRigLinks>();
    links->mainCamera = rig.mainCamera;
    links->vrCamera = rig.vrCamera;
    for (Canvas* canvas : parts.eyeCanvases) links->eyeCanvases.push_back(canvas);
    // The buttons' canvas follows the same split-screen layout as the HUD. The gaze canvas stays
    // off this list: it is drawn through the head's camera in every view, and ViewRigLinks would
    // turn it into an overlay outside split screen.
    links->eyeCanvases.push_back(controls->GetComponent<Canvas>());
    // ViewRigLinks checks this component's enabled state in each LateUpdate, so enabling or
    // disabling GyroControl is enough to show or hide the drift button.
    links->headTracking = rig.gyroControl;
    links->headTrackedOnly = drift;
    links->joystickOnly = joystick;
    return rig;
}

}  // namespace zentara::Scenes
