// The home scene's panel switcher: one panel at a time, home whenever it is activated.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "ui/NCanvas.h"

using namespace platform;

namespace {

class NCanvasTest : public zentara::test::EngineTest {
protected:
    NCanvasTest() {
        root = Make("Canvas");
        // The canvas is off while the switcher is added and its panels are assigned, so that
        // activation, which shows home, finds them set.
        root->SetActive(false);
        switcher = root->AddComponent<NCanvas>();
        switcher->home = Make("Home", &root->transform());
        switcher->preMulti = Make("PreMulti", &root->transform());
        switcher->settings = Make("Settings", &root->transform());
        root->SetActive(true);
    }
    // One bit per panel: 1 for home, 2 for preMulti, 4 for settings. Comparing the sum with one
    // value also proves the others hidden; home and settings together would give 5.
    int Shown() const {
        return (switcher->home->activeSelf() ? 1 : 0) | (switcher->preMulti->activeSelf() ? 2 : 0) |
               (switcher->settings->activeSelf() ? 4 : 0);
    }
    GameObject* root;
    NCanvas* switcher;
};

TEST_F(NCanvasTest, EachCallShowsExactlyItsPanel) {
    EXPECT_EQ(Shown(), 1) << "activation opens on home";
    NCanvas::instance->ShowSettings();
    EXPECT_EQ(Shown(), 4);
    NCanvas::instance->ShowHome();
    EXPECT_EQ(Shown(), 1);
    NCanvas::instance->ShowPreMulti();
    EXPECT_EQ(Shown(), 2);
    NCanvas::instance->DisableAll();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(NCanvasTest, ActivatingTheCanvasAgainShowsHomeWhateverWasShown) {
    switcher->ShowPreMulti();
    // PreMulti was showing; switching the canvas off and on must bring home back without a call to
    // ShowHome here.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
