/*
 * Checks that choosing a view mode puts cameras, lenses, scenery and stored flags into one
 * consistent configuration, whatever mode came before. A fixture builds four cameras, two lens
 * corrections and some scenery, and wires a selector to them. A table of expected states drives
 * the selection test through every pair of modes. The other tests cover clearing without a sky
 * box, the delayed start that applies the saved flags, and the fallback when nothing is saved.
 * Flags are shared through the save manager, so a test sets them before the selector's first
 * frames run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/device/XRDevice.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "xr/ARMode.h"
#include "xr/LensCorrection.h"
#include "xr/ModeSelector.h"
#include "xr/XrFixture.h"

using namespace platform;
using Quorin::XR::ModeSelector;

namespace zentara::test {
namespace {

class ModeSelectorTest : public XrTest {
protected:
    ModeSelectorTest() {
        auto camera = [&](const char* name) { return Make(name)->AddComponent<Camera>(); };
        main = camera("Main Camera");
        mainLens = main->gameObject().AddComponent<LensCorrection>();
        // This object carries both the left camera and its lens, so the object's active state and
        // the camera's enabled state are separate switches, checked separately below.
        vrCamObject = Make("VRCamObject");
        vr = vrCamObject->AddComponent<Camera>();
        vrLens = vrCamObject->AddComponent<LensCorrection>();
        ar = camera("AR Camera");
        arvr = camera("ARVR Camera");
        arMode = Make("Background")->AddComponent<Quorin::XR::ARMode>();
        // Starts off, so finding it enabled later shows that a selection did it.
        arMode->SetEnabled(false);
        for (const char* name : {"Floor", "Pylon", "Terrace"}) scenery.push_back(Make(name));
        selector = Selector();
    }

    /// A selector wired to the fixture's cameras and scenery, as a scene sets it.
    ModeSelector* Selector() {
        // Each call adds another selector over the same cameras and scenery, which lets a test
        // imitate a newly loaded scene without rebuilding the rest.
        auto* s = Make("ModeSelector")->AddComponent<ModeSelector>();
        s->arMode = arMode;
        s->mainCamera = main;
        s->vrCamera = vr;
        s->arCamera = ar;
        s->arvrCamera = arvr;
        s->vrCamObject = vrCamObject;
        for (GameObject* go : scenery) s->nonARObjects.push_back(go);
        s->mainLensCorrection = mainLens;
        s->vrLensCorrection = vrLens;
        return s;
    }

    bool SceneryShown() const {
        for (GameObject* go : scenery)
            if (!go->activeSelf()) return false;
        return true;
    }
    // Not the negation of SceneryShown: with only some objects active both return false, so a
    // half-switched scenery fails whichever is expected.
    bool SceneryHidden() const {
        for (GameObject* go : scenery)
            if (go->activeSelf()) return false;
        return true;
    }

    Camera *main, *vr, *ar, *arvr;
    LensCorrection *mainLens, *vrLens;
    GameObject* vrCamObject;
    Quorin::XR::ARMode* arMode;
    std::vector<GameObject*> scenery;
    ModeSelector* selector;
};

// One mode's expected state. vrCamObject is the object's active flag, vrCamera the enabled flag of
// the camera on it.
struct Row {
    const char* mode;
    void (*select)(ModeSelector&);
    bool vrCamObject, nonAR, arMode, vrCamera, arCamera, arvrCamera;
    Rect mainRect, arRect;
    CameraClearFlags clear;
    float fieldOfView, mainStrength;
    bool vrModeOn, arModeOn;
};

// The split rectangles keep the full width and shift it by half: kRight spans 0.5 to 1.5 and kLeft
// -0.5 to 0.5, so the window shows only its right or left half of each.
constexpr Rect kFull{0, 0, 1, 1}, kRight{0.5f, 0, 1, 1}, kLeft{-0.5f, 0, 1, 1};
// Wrapped as plain functions to fit the function pointer in Row.
void SelectGyro(ModeSelector& s) { s.OnSelectGyroMode(); }
void SelectVR(ModeSelector& s) { s.OnSelectVRMode(); }
void SelectAR(ModeSelector& s) { s.OnSelectARMode(); }
void SelectAV(ModeSelector& s) { s.OnSelectAVMode(); }
// In AV the left half belongs to vr and arvr, the right half to main and ar. The AR modes clear
// depth only, which leaves colours already drawn in place behind the scene.
const Row kRows[] = {
    {"Gyro", SelectGyro, false, true, false, false, false, false, kFull, kFull, CameraClearFlags::Skybox, 60, 0.1f, false, false},
    {"VR", SelectVR, true, true, false, true, false, false, kRight, kFull, CameraClearFlags::Skybox, 100, 0.6f, true, false},
    {"AR", SelectAR, false, false, true, false, true, false, kFull, kFull, CameraClearFlags::Depth, 60, 0.0f, false, true},
    {"AV", SelectAV, true, false, true, true, true, true, kRight, kRight, CameraClearFlags::Depth, 100, 0.6f, true, true},
};

// Four modes by four gives sixteen transitions, including choosing the same mode twice.
TEST_F(ModeSelectorTest, EachSelectionSetsItsColumnOfTheTableAndStoresTheFlags) {
    // From every other mode, so a step that is only ever set one way shows up.
    for (const Row& from : kRows)
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(from.mode) + " then " + row.mode);
            from.select(*selector);
            // Cleared between the two selections, so the true expected below must come from the
            // second one.
            Views().useGyro = false;
            row.select(*selector);
            EXPECT_EQ(vrCamObject->activeSelf(), row.vrCamObject);
            EXPECT_TRUE(row.nonAR ? SceneryShown() : SceneryHidden());
            EXPECT_EQ(arMode->enabled(), row.arMode);
            EXPECT_TRUE(main->enabled());
            EXPECT_EQ(vr->enabled(), row.vrCamera);
            EXPECT_EQ(ar->enabled(), row.arCamera);
            EXPECT_EQ(arvr->enabled(), row.arvrCamera);
            EXPECT_EQ(main->rect, row.mainRect);
            // The left-hand rectangles are expected in every mode, even while their cameras are
            // off.
            EXPECT_EQ(vr->rect, kLeft);
            EXPECT_EQ(ar->rect, row.arRect);
            EXPECT_EQ(arvr->rect, kLeft);
            EXPECT_EQ(main->clearFlags, row.clear);
            EXPECT_EQ(vr->clearFlags, row.clear);
            EXPECT_EQ(main->fieldOfView, row.fieldOfView);
            EXPECT_EQ(vr->fieldOfView, row.fieldOfView);
            EXPECT_TRUE(mainLens->useDistortion && vrLens->useDistortion);
            // Only the main lens changes strength with the mode; the left eye's stays at 0.6.
            EXPECT_EQ(mainLens->strengthX, row.mainStrength);
            EXPECT_EQ(mainLens->strengthY, row.mainStrength);
            EXPECT_EQ(vrLens->strengthX, 0.6f);
            EXPECT_EQ(vrLens->strengthY, 0.6f);
            // One view over the window fills it; the halves of a split view keep the lens rim.
            EXPECT_EQ(mainLens->fillScreen, !row.vrCamera);
            EXPECT_FALSE(vrLens->fillScreen);
            // Saved and loaded back: the store's text says the same as the record in memory.
            const std::string stored = PlayerPrefs::GetString("xr");
            EXPECT_TRUE(Views().useGyro);
            EXPECT_EQ(Views().vrModeOn, row.vrModeOn);
            EXPECT_EQ(Views().arModeOn, row.arModeOn);
            // The value is matched straight after its opening tag, so a flag stored with the wrong
            // value is not found.
            EXPECT_NE(stored.find(std::string("<vrModeOn>") + (row.vrModeOn ? "true" : "false")), std::string::npos);
            EXPECT_NE(stored.find(std::string("<arModeOn>") + (row.arModeOn ? "true" : "false")), std::string::npos);
            EXPECT_NE(stored.find("<useGyro>true"), std::string::npos);
        }
}

TEST_F(ModeSelectorTest, WithoutTheSkyBoxTheThreeDCamerasClearToAColour) {
    // Changed on a selector that already exists, so the flag has to be read at each selection. AR
    // ignores it and still clears depth only.
    selector->useSkybox = false;
    selector->OnSelectVRMode();
    EXPECT_EQ(main->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(vr->clearFlags, CameraClearFlags::SolidColor);
    selector->OnSelectARMode();
    EXPECT_EQ(main->clearFlags, CameraClearFlags::Depth);
}

// Each case gives the saved vr and ar flags, then whether the view is split and whether the camera
// picture shows.
TEST_F(ModeSelectorTest, SceneStartAppliesTheSavedModeAfterOneFrameAndLoadsTheCardboard) {
    struct Case {
        bool vr, ar;
        bool split, picture;
    };
    Destroy(&selector->gameObject());  // the fixture's own selector never gets to apply anything
    Frames(1);
    for (Case c : {Case{false, false, false, false}, {true, false, true, false}, {false, true, false, true}, {true, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.vr) + std::to_string(c.ar));
        // Unloads the device left by the previous round; otherwise "cardboard" would already be
        // there and its loading would prove nothing.
        XRDevice::Load("");
        Views().vrModeOn = c.vr;
        Views().arModeOn = c.ar;
        // The flags must be in place before the new selector runs, since its start routine applies
        // them.
        Quorin::XR::SaveManager::Instance->Save();
        vrCamObject->SetActive(!c.split);  // the opposite of what the mode will set
        ModeSelector* next = Selector();
        EXPECT_EQ(ModeSelector::instance.get(), next);  // the newest wins
        Frames(1);  // its first frame: the routine waits
        EXPECT_EQ(vrCamObject->activeSelf(), !c.split);
        EXPECT_EQ(XRDevice::loadedDeviceName(), "");
        // The second frame resumes the routine, which loads the device and applies the mode.
        Frames(1);
        EXPECT_EQ(XRDevice::loadedDeviceName(), "cardboard");
        EXPECT_EQ(vrCamObject->activeSelf(), c.split);
        EXPECT_EQ(ar->enabled(), c.picture);
        // Selecting a mode also writes the flags, so applying the saved mode must leave them as
        // they were.
        EXPECT_EQ(Views().vrModeOn, c.vr);
        EXPECT_EQ(Views().arModeOn, c.ar);
        // The frame after Destroy completes the removal before the next round adds its selector.
        Destroy(&next->gameObject());
        Frames(1);
    }
}

TEST_F(ModeSelectorTest, NoSavedViewSettingsGiveTheGyroConfiguration) {
    ASSERT_TRUE(PlayerPrefs::HasKey("xr"));
    PlayerPrefs::DeleteKey("xr");
    Quorin::XR::SaveManager::Instance->Load();  // the defaults, written at once
    // Moves the cameras and the flags away from Gyro first, so the expectations below cannot hold
    // merely because nothing changed.
    selector->OnSelectVRMode();
    Quorin::XR::SaveManager::Instance->ResetSave();
    Quorin::XR::SaveManager::Instance->Load();
    // One frame of waiting and one to apply the mode are needed; three leave a frame over.
    Frames(3);  // the scene's own selector starts
    EXPECT_FALSE(vrCamObject->activeSelf());
    EXPECT_EQ(main->rect, kFull);
    EXPECT_EQ(main->fieldOfView, 60);
    EXPECT_TRUE(Views().useGyro);
}

}  // namespace
}  // namespace zentara::test
