// Pointer routing: the topmost raycast target under the pointer decides, handlers are found up
// its parents, the mouse is pointer -1 and fingers their ids, clicks need press and release over
// the same handler, and nothing is routed without an EventSystem.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UiFixture.h"
#include "support/CaseName.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"

namespace {

using namespace platform;

// Feeds a simulated mouse and fingers in through InputFeed, lets Frames hand them to the
// EventSystem, and checks which object got the press, release, click or hover. Most cases stack
// buttons on the fixture's canvas, with positions counted from the lower-left corner of a 1920 by
// 1080 screen, and count clicks in local integers given to MakeButton. Where ids and positions
// matter, PointerLog copies them out of the event as it arrives, so that they can be compared
// after the frame. Input must be fed before the frame that is to see it, and a click takes two
// frames: one pressed, one released.
struct PointerLog : Component, IPointerDownHandler, IPointerUpHandler {
    std::vector<std::pair<int, Vector2>> downs, ups;
    std::vector<Vector2> pressPositions;
    void OnPointerDown(PointerEventData& e) override { downs.emplace_back(e.pointerId, e.position); }
    void OnPointerUp(PointerEventData& e) override {
        ups.emplace_back(e.pointerId, e.position);
        pressPositions.push_back(e.pressPosition);
    }
};

class EventSystemTest : public zentara::test::UiTest {};

TEST_F(EventSystemTest, TheLaterSiblingOnTopTakesTheClick) {
    int below = 0, above = 0;
    MakeButton("Below", {100, 100, 200, 100}, nullptr, &below);
    MakeButton("Above", {150, 100, 200, 100}, nullptr, &above);
    // Below spans x 100 to 300 and Above 150 to 350, so 160 lies in both and 120, further down,
    // only in Below.
    Click({160, 150});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Click({120, 150});
    EXPECT_EQ(below, 1) << "outside the upper one the lower one is hit";
    Click({1000, 1000});
    EXPECT_EQ(below + above, 2);
}

// The popup canvas is made before Back, and its button before the other two, so a rule that let
// the newest object win would pick OnBack instead.
TEST_F(EventSystemTest, AHigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* back = MakeCanvas("Back", -5);
    int onPopup = 0, onMain = 0, onBack = 0;
    MakeButton("OnPopup", {0, 0, 500, 500}, &popup->transform(), &onPopup);
    MakeButton("OnMain", {0, 0, 500, 500}, nullptr, &onMain);
    MakeButton("OnBack", {0, 0, 500, 500}, &back->transform(), &onBack);
    Click({50, 50});
    EXPECT_EQ(onPopup, 1);
    EXPECT_EQ(onMain + onBack, 0);
    // With order 5 gone, the fixture's canvas at order 0 is the highest one left, above Back at
    // -5.
    popup->gameObject().SetActive(false);
    Click({50, 50});
    EXPECT_EQ(onMain, 1);
    // Hits come topmost first, and the inactive popup is not among them: order 0, then -5. The
    // size is asserted because the lines after it index the list.
    const auto hits = EventSystem::RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "OnMain");
    EXPECT_EQ(hits[1].gameObject->name, "OnBack");
    EXPECT_EQ(hits[1].sortingOrder, -5);
}

// Both buttons cover the same square, so each click at (50, 50) shows what the upper one does to
// the lower: while disabled it swallows the click, and once its object is inactive the click
// reaches Below.
TEST_F(EventSystemTest, AButtonClicksOnlyWhenInteractableAndStillBlocksWhenNot) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0, 100, 100}, nullptr, &below);
    Button* top = MakeButton("Above", {0, 0, 100, 100}, nullptr, &above);
    top->interactable = false;
    Click({50, 50});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0) << "a disabled button still covers what is below it";
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Disabled);
    top->interactable = true;
    Click({50, 50});
    EXPECT_EQ(above, 1);
    top->gameObject().SetActive(false);
    Click({50, 50});
    EXPECT_EQ(below, 1) << "an inactive one is not there at all";
}

TEST_F(EventSystemTest, PressedStateLastsWhileHeldAndAClickNeedsTheReleaseOverTheButton) {
    int clicks = 0, otherClicks = 0;
    Button* b = MakeButton("B", {0, 0, 100, 100}, nullptr, &clicks);
    MakeButton("Other", {300, 0, 100, 100}, nullptr, &otherClicks);
    // Click() is not used here because the state has to be looked at between the press and the
    // release.
    InputFeed::SetMousePosition({50, 50});
    InputFeed::PressMouseButton(0);
    Frames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(b->currentTint(), b->colors.pressedColor);
    // No new input arrives in these frames, so the pressed state has to last without another press
    // event.
    Frames(3);
    EXPECT_TRUE(b->isPressed());
    // The pointer jumps to Other, which spans x 300 to 400, and lets go in the same frame. B has
    // only the press and Other only the release, so neither counts a click.
    InputFeed::SetMousePosition({350, 50});
    InputFeed::ReleaseMouseButton(0);
    Frames(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    EXPECT_EQ(otherClicks, 0) << "not pressed there";
}

TEST_F(EventSystemTest, TheMouseIsPointerMinusOneAndFingersTheirIds) {
    GameObject* field = Make("TouchField", &canvas->transform());
    // The field needs a graphic to be hit at all, and a fully transparent one is enough.
    field->AddComponent<Image>()->color = Color::clear();
    auto* log = field->AddComponent<PointerLog>();
    // The field covers the left half of the screen, so the touches at x 1500 and 1200 below are
    // outside it.
    Place(field, {0, 0, 960, 1080});

    // The mouse and three fingers all go down before a single frame. The log must then hold the
    // mouse first and the two fingers inside the field in the order they began.
    InputFeed::SetMousePosition({10, 20});
    InputFeed::PressMouseButton(0);
    const int first = InputFeed::BeginTouch({100, 200});
    const int second = InputFeed::BeginTouch({300, 400});
    InputFeed::BeginTouch({1500, 400});  // outside the field
    Frames(1);
    ASSERT_EQ(log->downs.size(), 3u);
    EXPECT_EQ(log->downs[0], (std::pair<int, Vector2>{-1, {10, 20}}));
    EXPECT_EQ(log->downs[1], (std::pair<int, Vector2>{first, {100, 200}}));
    EXPECT_EQ(log->downs[2], (std::pair<int, Vector2>{second, {300, 400}}));
    // Finger ids count up from 0, so they cannot clash with the mouse's -1.
    EXPECT_EQ(second, 1);

    // The finger leaves the field before it is lifted. The release still reaches the log, with the
    // last position (1200, 410), while pressPosition keeps the (300, 400) where it went down.
    InputFeed::MoveTouch(second, {1200, 410});
    Frames(1);
    InputFeed::EndTouch(second);
    Frames(1);
    ASSERT_EQ(log->ups.size(), 1u);
    EXPECT_EQ(log->ups[0], (std::pair<int, Vector2>{second, {1200, 410}})) << "the release goes to the pressed object";
    EXPECT_EQ(log->pressPositions[0], (Vector2{300, 400}));
    // The first finger and the mouse were never lifted or moved off the field.
    EXPECT_TRUE(events->IsPointerOverGameObject(first));
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

// The log sits on the panel and the image on its child, so a press on the icon has to climb one
// level to find its handler. The second touch is inside the panel's rectangle but off the 50 by 50
// icon, where there is no graphic to start from, so only finger 0 is logged.
TEST_F(EventSystemTest, HandlersAreFoundUpTheParentsOfTheGraphicHit) {
    GameObject* panel = Make("Panel", &canvas->transform());
    auto* log = panel->AddComponent<PointerLog>();
    Place(panel, {0, 0, 400, 400});
    GameObject* icon = Make("Icon", &panel->transform());
    icon->AddComponent<Image>();
    Place(icon, {0, 0, 50, 50});
    InputFeed::BeginTouch({10, 10});
    InputFeed::BeginTouch({300, 300});  // over the panel, which draws nothing
    Frames(1);
    ASSERT_EQ(log->downs.size(), 1u);
    EXPECT_EQ(log->downs[0].first, 0);
}

TEST_F(EventSystemTest, GraphicsThatAreNotRaycastTargetsLetPointersThrough) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, nullptr, &clicks);
    // The veil is made after the button and so lies on top. It has an image but no click handler,
    // and the click it takes is lost, not passed on to the button beneath.
    GameObject* veil = Make("Veil", &canvas->transform());
    auto* image = veil->AddComponent<Image>();
    Place(veil, {0, 0, 1920, 1080});
    Click({50, 50});
    EXPECT_EQ(clicks, 0) << "the veil on top takes the pointer";
    image->raycastTarget = false;
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NothingIsRoutedWithoutAnActiveEventSystem) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, nullptr, &clicks);
    events->gameObject().SetActive(false);
    Click({50, 50});
    EXPECT_EQ(clicks, 0);
    // The fixture's own EventSystem stays inactive, so this one is the only candidate to become
    // current.
    auto* second = MakeWith<EventSystem>("Second");
    Click({50, 50});
    EXPECT_EQ(clicks, 1) << "another EventSystem takes over";
    EXPECT_EQ(EventSystem::current.get(), second);
}

TEST_F(EventSystemTest, TheMouseHighlightsWhatItIsOver) {
    Button* b = MakeButton("B", {0, 0, 100, 100});
    InputFeed::SetMousePosition({50, 50});
    Frames(1);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->currentTint(), b->colors.highlightedColor);
    InputFeed::SetMousePosition({500, 500});
    Frames(1);
    EXPECT_FALSE(b->isHighlighted());
}

// The mouse's hover is only tested again when the pointer moved or the UI changed; each case
// changes the UI under a mouse that stays at (50, 50), over a button on a panel, and expects the
// highlight to follow in the next frame.
class StillMouse;

// One row of the table: what is changed, and whether the button should still be highlighted a
// frame later.
struct ChangeUnderTheMouse {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the test, panel and button
    // are handed in as arguments.
    void (*change)(StillMouse& test, GameObject& panel, Button& button);
    bool highlighted;
};

// The fixture's helpers are protected; these using declarations make them public for the lambdas
// in the table, which are not members of the class.
class StillMouse : public EventSystemTest, public ::testing::WithParamInterface<ChangeUnderTheMouse> {
public:
    using EventSystemTest::canvas;
    using EventSystemTest::Frames;
    using EventSystemTest::Make;
    using EventSystemTest::MakeCanvas;
    using EventSystemTest::Place;
};

TEST_P(StillMouse, SeesWhatChangedUnderIt) {
    GameObject* panel = Make("Panel", &canvas->transform());
    Place(panel, {0, 0, 400, 400});
    Button* b = MakeButton("B", {0, 0, 100, 100}, &panel->transform());
    InputFeed::SetMousePosition({50, 50});
    Frames(2);
    // Asserted first, because a button that never lit up would pass every row that expects no
    // highlight.
    ASSERT_TRUE(b->isHighlighted());
    GetParam().change(*this, *panel, *b);
    Frames(1);
    EXPECT_EQ(b->isHighlighted(), GetParam().highlighted) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillMouse,
    ::testing::Values(
        ChangeUnderTheMouse{"the button slides away", [](StillMouse&, GameObject&, Button& b) {
                                // The button now spans x 200 to 300.
                                RectTransform::Of(b.gameObject()).anchoredPosition = {200, 0}; }, false},
        ChangeUnderTheMouse{"the button shrinks", [](StillMouse&, GameObject&, Button& b) {
                                // The pivot is the lower-left corner, so the button shrinks
                                // towards it and covers only 0 to 20.
                                RectTransform::Of(b.gameObject()).sizeDelta = {20, 20}; }, false},
        ChangeUnderTheMouse{"the panel's anchor moves", [](StillMouse&, GameObject& p, Button&) {
                                // The panel's corner goes to the middle of the canvas, (960, 540),
                                // and takes the button along.
                                RectTransform::Of(p).anchorMin = RectTransform::Of(p).anchorMax = {0.5f, 0.5f}; }, false},
        ChangeUnderTheMouse{"the panel is scaled down", [](StillMouse&, GameObject& p, Button&) {
                                // The 100-unit button ends at 25, short of the mouse at 50.
                                p.transform().SetLocalScale({0.25f, 0.25f, 1}); }, false},
        ChangeUnderTheMouse{"the panel is switched off", [](StillMouse&, GameObject& p, Button&) {
                                p.SetActive(false); }, false},
        ChangeUnderTheMouse{"the button's image is disabled", [](StillMouse&, GameObject&, Button& b) {
                                b.GetComponent<Image>()->SetEnabled(false); }, false},
        ChangeUnderTheMouse{"the button's image stops taking pointers", [](StillMouse&, GameObject&, Button& b) {
                                b.GetComponent<Image>()->raycastTarget = false; }, false},
        ChangeUnderTheMouse{"a veil is put over it", [](StillMouse& t, GameObject&, Button&) {
                                auto& test = t;
                                GameObject* veil = test.Make("Veil", &test.canvas->transform());
                                veil->AddComponent<Image>();
                                test.Place(veil, {0, 0, 1920, 1080}); }, false},
        ChangeUnderTheMouse{"a canvas with a veil is sorted over it", [](StillMouse& t, GameObject&, Button&) {
                                auto& test = t;
                                // Starts below the fixture's canvas at order 0, so that after the
                                // extra frame the sorting order is the only thing that changes.
                                Canvas* top = test.MakeCanvas("Top", -1);
                                GameObject* veil = test.Make("Veil", &top->transform());
                                veil->AddComponent<Image>();
                                test.Place(veil, {0, 0, 1920, 1080});
                                test.Frames(1);  // seen below the button first
                                top->sortingOrder = 1; }, false},
        ChangeUnderTheMouse{"a veil below it is brought to the front", [](StillMouse& t, GameObject& p, Button&) {
                                GameObject* veil = t.Make("Veil", &p.transform());
                                veil->AddComponent<Image>();
                                t.Place(veil, {0, 0, 400, 400});
                                // The veil is the button's sibling and covers it entirely, so
                                // sibling order alone decides which of them the mouse meets.
                                veil->transform().SetAsFirstSibling();
                                t.Frames(1);  // the button is still on top
                                veil->transform().SetAsLastSibling(); }, false},
        ChangeUnderTheMouse{"the canvas's scaler shrinks everything", [](StillMouse& t, GameObject&, Button&) {
                                auto* scaler = t.canvas->gameObject().AddComponent<CanvasScaler>();
                                t.Frames(1);  // 1920 x 1080 on a screen of that size: nothing moved
                                // 1920 / 7680 and 1080 / 4320 are both a quarter, so the button
                                // shrinks to 25 pixels and the mouse at 50 is off it.
                                scaler->referenceResolution = {7680, 4320}; }, false},
        ChangeUnderTheMouse{"the panel moves to another parent", [](StillMouse& t, GameObject& p, Button&) {
                                auto& test = t;
                                GameObject* far = test.Make("Far", &test.canvas->transform());
                                test.Place(far, {800, 800, 400, 400});
                                // Passing false keeps the panel's local placement, so it lands at
                                // its new parent's corner, (800, 800), and does not stay where it
                                // was on screen.
                                p.transform().SetParent(&far->transform(), false); }, false},
        ChangeUnderTheMouse{"the button slides away and back", [](StillMouse& t, GameObject&, Button& b) {
                                auto& rect = RectTransform::Of(b.gameObject());
                                rect.anchoredPosition = {200, 0};
                                // The frame in between lets the highlight go, so the button has to
                                // win it back with the mouse still at rest.
                                t.Frames(1);
                                rect.anchoredPosition = {0, 0}; }, true}),
    [](const ::testing::TestParamInfo<ChangeUnderTheMouse>& info) { return zentara::testing::CaseName(info.param.what); });

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheirCamera) {
    GameObject* eye = Make("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    Canvas* world = MakeCanvas("World", 0);
    world->renderMode = RenderMode::WorldSpace;
    world->transform().SetPosition({0, 0, 10});
    world->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform::Of(world->gameObject()).sizeDelta = {400, 400};  // 4 × 4 world units
    int clicks = 0;
    // The button's middle is 150 + 50 = 200, half of the canvas's 400, so it should appear at the
    // centre of the screen, (960, 540).
    Button* b = MakeButton("Centre", {150, 150, 100, 100}, &world->transform(), &clicks);  // 1 × 1 in the middle
    const Rect onScreen = b->GetComponent<Image>()->rectTransform().screenRect();
    EXPECT_NEAR(onScreen.center().x, 960.0f, 0.5f);
    EXPECT_NEAR(onScreen.center().y, 540.0f, 0.5f);
    Click({960, 540});
    EXPECT_EQ(clicks, 1);
    // A full width from the centre is half a width past the edge, a miss whatever size the camera
    // gives the button.
    Click({960 + onScreen.width, 540});
    EXPECT_EQ(clicks, 1);
    // Turned about its vertical axis, the button still covers the centre of the screen, so only
    // the way it faces can keep the click out.
    world->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Click({960, 540});
    EXPECT_EQ(clicks, 1) << "seen from behind it is not hit";
}

}  // namespace
