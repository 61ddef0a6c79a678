// UI drawn in a real window: text in the UI font, images with fills, selectable tints.
#include <SDL.h>

#include <algorithm>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zentara::test {
namespace {

using namespace platform;

// One screen canvas is laid out at 1920 × 1080 and shown in a 320 × 180 window, so any layout
// length divided by 6 gives window pixels. The expected coordinates below rest on that ratio.
class UiTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // If the base set-up leaves no app, the scene is not built and canvas stays null, so
        // Widget cannot be used.
        if (!app) return;
        MakeCamera("Main Camera", CameraClearFlags::SolidColor);
        GameObject* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        // At 1 the scale follows the height alone: 180 / 1080 = 1/6. The width would give the same
        // here, 320 / 1920.
        scaler->matchWidthOrHeight = 1;
    }

    /// A child of the canvas at the given rectangle of the 1920 × 1080 layout (from its lower-left).
    template <class T>
    T* Widget(const std::string& name, Rect layout) {
        GameObject* go = GameObject::Create(name, &canvas->transform());
        RectTransform& rt = RectTransform::Of(*go);
        // With both anchors and the pivot on the lower-left corner, anchoredPosition is the
        // rectangle's own corner and sizeDelta its full size; spread anchors would add the
        // parent's size to it.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {layout.x, layout.y};
        rt.sizeDelta = {layout.width, layout.height};
        return go->AddComponent<T>();
    }

    struct Box {
        // The bounds start inside out so that the first matching pixel sets all four. Without a
        // match count is 0 and x1 stays -1, which the caret test relies on.
        int count = 0, x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    };
    /// The pixels (y from the top) for which pred holds, and their bounds.
    template <class P>
    Box Where(P pred) {
        // Reads back what the last frame drew, so Frames has to run after a change and before
        // this. One read serves the whole scan, which keeps count and bounds from the same
        // picture.
        gl::Image frame = app->ReadFrame();
        Box b;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (pred(frame.Rgb(x, y))) {
                    ++b.count;
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    Canvas* canvas = nullptr;
};

// All three channels must pass the middle, so a white edge pixel blended over black counts only
// when it is more than about half covered, and coloured pixels do not count.
bool Whitish(std::uint32_t c) { return Red(c) > 128 && Green(c) > 128 && Blue(c) > 128; }

TEST_F(UiTest, TextIsDrawnInItsRectangleScaledFromTheLayoutResolution) {
    Text* text = Widget<Text>("Score", {0, 0, 1920, 1080});
    text->text = "ROBOS 3/10";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    Frames(1);
    Box b = Where(Whitish);
    // Stops the test when nothing was drawn, since the bounds checked next would still hold their
    // start values.
    ASSERT_GT(b.count, 100);
    // Centred on the 320 × 180 window; 120 layout pixels are 20 window pixels (scale 1/6).
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, 160, 6);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, 90, 6);
    // Both bounds are inclusive, hence the + 1. Capitals of a 20-pixel font must stand between 12
    // and 22 pixels high.
    EXPECT_LE(b.y1 - b.y0 + 1, 22);
    EXPECT_GE(b.y1 - b.y0 + 1, 12);

    text->alignment = TextAnchor::UpperLeft;
    Frames(1);
    Box left = Where(Whitish);
    EXPECT_LT(left.x0, 4);
    EXPECT_LT(left.y0, 8);
}

// Lines break at spaces; a word longer than the width (a link) breaks between characters.
TEST_F(UiTest, LongTextWrapsAtSpacesInsideItsWidth) {
    struct Case {
        const char* text;
        int minHeight;  // one line of 10-pixel text stands about 10 high
    };
    for (const Case& c : {Case{"Internet Connection Error. Try Again", 14},
                          Case{"https://play.example.com/store/apps/details?id=com.quorin.zentara", 24}}) {
        SCOPED_TRACE(c.text);
        Text* text = Widget<Text>("Message", {0, 540, 600, 540});
        text->text = c.text;
        text->fontSize = 60;
        Frames(1);
        Box b = Where(Whitish);
        EXPECT_LE(b.x1, 600 / 6 + 1);
        EXPECT_GT(b.y1 - b.y0, c.minHeight);
        Destroy(&text->gameObject());
        Frames(1);
    }
}

// A name of any length stays on its one line inside its box, ended with "..." where it is cut;
// without markup support a tag is shown as the characters typed.
TEST_F(UiTest, EllipsisCutsALongLineToItsBoxAndMarkupCanBeShownAsTyped) {
    Text* text = Widget<Text>("Name", {0, 540, 600, 300});
    text->text = "WWWWWWWWWWWWWWWW";
    text->fontSize = 60;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    Frames(1);
    const Box overflowing = Where(Whitish);
    EXPECT_GT(overflowing.x1, 600 / 6 + 10) << "the name runs past its box when nothing cuts it";

    text->horizontalOverflow = HorizontalWrapMode::Ellipsis;
    Frames(1);
    const Box cut = Where(Whitish);
    EXPECT_LE(cut.x1, 600 / 6 + 1);
    EXPECT_LE(cut.y1 - cut.y0, 14) << "one line";
    // The dots at the end sit on the baseline: the last columns are lit only near the bottom.
    const gl::Image frame = app->ReadFrame();
    int litHigh = 0;
    for (int x = cut.x1 - 2; x <= cut.x1; ++x)
        for (int y = cut.y0; y < cut.y0 + (cut.y1 - cut.y0) / 2; ++y) litHigh += Whitish(frame.Rgb(x, y));
    EXPECT_EQ(litHigh, 0) << "the line ends in dots";

    text->text = "A short one";
    Frames(1);
    const Box whole = Where(Whitish);
    text->text = "A short one...";
    Frames(1);
    EXPECT_LT(whole.x1, Where(Whitish).x1) << "a line that fits is drawn whole, without dots";

    text->text = "<b>Ann</b>";
    text->supportRichText = true;
    Frames(1);
    const Box styled = Where(Whitish);
    text->supportRichText = false;
    Frames(1);
    EXPECT_GT(Where(Whitish).x1, styled.x1 + 10) << "the tags are drawn as characters";
}

TEST_F(UiTest, HorizontallyFilledImageShowsOnlyItsFilledPart) {
    Image* bar = Widget<Image>("Health", {0, 0, 1920, 1080});
    bar->color = Color::Hex(0x20ff40);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of 320 pixels is 80, so the bar should end there. The probes at 70 and 90 keep ten
    // pixels away from that edge on either side, where rounding cannot matter.
    bar->SetFillAmount(0.25f);
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(10, 90), 0x20ff40u);
    EXPECT_EQ(frame.Rgb(70, 90), 0x20ff40u);
    EXPECT_EQ(frame.Rgb(90, 90), 0x000000u);
    EXPECT_EQ(frame.Rgb(300, 90), 0x000000u);
}

TEST_F(UiTest, ButtonIsTintedByItsState) {
    Image* face = Widget<Image>("Play", {0, 0, 1920, 1080});
    // The state colour multiplies the image's own colour, so a white face shows the tint
    // unchanged.
    face->color = Color::white();
    auto* button = face->gameObject().AddComponent<Button>();
    button->colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0xffffffu);
    button->interactable = false;
    Frames(1);
    std::uint32_t c = app->ReadFrame().Rgb(160, 90);
    // 0.5 × 255 = 127.5; the tolerance of 2 allows for rounding on the way to the frame.
    EXPECT_NEAR(Red(c), 128, 2);
}

TEST_F(UiTest, RawImageShowsItsTextureCutByUvRect) {
    RawImage* raw = Widget<RawImage>("Feed", {0, 0, 1920, 1080});
    auto texture = Texture2D::Checker(2, 1, 1, Color::Hex(0xff0000), Color::Hex(0x0000ff));
    // Two texels are stretched over 320 pixels; point sampling keeps each half one flat colour,
    // where linear filtering would blend red into blue.
    texture->filterMode = FilterMode::Point;
    raw->texture = texture;
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(40, 90), 0xff0000u);
    EXPECT_EQ(frame.Rgb(280, 90), 0x0000ffu);
    raw->uvRect = {0.5f, 0, 0.5f, 1};  // only the right texel
    Frames(1);
    // Pixel 40 is an eighth of the way across, so it now samples u = 0.5 + 0.125 × 0.5 = 0.5625,
    // in the blue texel, where it was red before.
    EXPECT_EQ(app->ReadFrame().Rgb(40, 90), 0x0000ffu);
}

// A picture shown larger than its texels skips the smaller copies; the same texture shown small
// later must get them back, and a refreshed picture must show its new pixels either way.
TEST_F(UiTest, RawImageKeepsItsSmallerCopiesWhereItIsShownSmall) {
    RawImage* raw = Widget<RawImage>("Feed", {0, 0, 1920, 1080});
    auto texture = Texture2D::Checker(64, 64, 4, Color::Hex(0xff0000), Color::Hex(0x0000ff));
    texture->wrapMode = TextureWrapMode::Clamp;
    raw->texture = texture;
    raw->uvRect = {0, 0, 1.0f / 64, 1.0f / 64};  // one texel over the whole window
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0xff0000u);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::Hex(0x00ff00));
    texture->Apply();
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0x00ff00u) << "the refreshed pixels are shown";

    // 6 × 6 window pixels over 64 × 64 texels: the averaged copy, not the one cell under the pixel.
    RectTransform::Of(raw->gameObject()).sizeDelta = {36, 36};
    raw->uvRect = {0, 0, 1, 1};
    Frames(1);
    const std::uint32_t small = app->ReadFrame().Rgb(2, 177);
    EXPECT_NEAR(Red(small), 128, 40) << std::hex << small;
    EXPECT_NEAR(Blue(small), 128, 40) << std::hex << small;
}

TEST_F(UiTest, LaterSiblingsDrawOnTop) {
    Image* back = Widget<Image>("Back", {0, 0, 1920, 1080});
    back->color = Color::Hex(0xff0000);
    // Widget adds children in call order, which makes this the later sibling. It covers only the
    // left 960 / 6 = 160 pixels, so the right half still shows the one behind.
    Image* front = Widget<Image>("Front", {0, 0, 960, 1080});
    front->color = Color::Hex(0x0000ff);
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(40, 90), 0x0000ffu);
    EXPECT_EQ(frame.Rgb(280, 90), 0xff0000u);
}

TEST_F(UiTest, FocusedInputFieldShowsACaretAfterItsText) {
    Text* label = Widget<Text>("Label", {0, 0, 1920, 1080});
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleLeft;
    label->text = "AB";
    auto* field = label->gameObject().AddComponent<InputField>();
    field->textComponent = label;
    field->SetText("AB");
    // A frame without focus gives the right edge of the bare letters, the baseline that the caret
    // must pass.
    Frames(1);
    Box unfocused = Where(Whitish);
    field->ActivateInputField();
    // The caret blinks on real time; some frame within a second shows it.
    Box focused;
    // focused starts with x1 = -1, so at least one frame is drawn. The delays alone add up to 40 ×
    // 30 ms = 1.2 s, and the loop ends early once something white appears beyond the baseline.
    for (int i = 0; i < 40 && focused.x1 <= unfocused.x1 + 1; ++i) {
        Frames(1);
        SDL_Delay(30);
        focused = Where(Whitish);
    }
    EXPECT_GT(focused.x1, unfocused.x1 + 1);  // a bar just after the last letter
    // The upper limit ties the caret to the text; one drawn at the far end of the 320-pixel
    // rectangle would fail.
    EXPECT_LT(focused.x1, unfocused.x1 + 10);
}

TEST_F(UiTest, WorldSpaceCanvasIsDrawnByTheCameraInTheScene) {
    GameObject* sign = GameObject::Create("Sign");
    auto* world = sign->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    RectTransform& rt = RectTransform::Of(*sign);
    rt.sizeDelta = {200, 100};
    sign->transform().SetPosition({0, 0, 10});
    sign->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 × 1 units
    GameObject* panel = GameObject::Create("Panel", &sign->transform());
    // The panel takes the whole size of the sign, so its image shows exactly what the canvas
    // covers.
    RectTransform::Of(*panel).Stretch();
    panel->AddComponent<Image>()->color = Color::Hex(0xff00ff);
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(160, 90), 0xff00ffu);   // in front of the camera
    // Those 16 pixels lie around the middle row 90, roughly rows 82 to 98, so row 20 is well
    // outside.
    EXPECT_EQ(frame.Rgb(160, 20), 0x000000u);   // 1 unit tall at 10 units: about 16 pixels
    // Without clipping, the perspective division would mirror points behind the camera back into
    // view.
    sign->transform().SetPosition({0, 0, -10});  // behind it: nothing
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0x000000u);
}

TEST_F(UiTest, AFontFromTheSettingsReplacesTheBuiltInOneAndABadOneFallsBack) {
    Text* text = Widget<Text>("Title", {0, 0, 1920, 1080});
    text->text = "ZENTARA";
    text->fontSize = 150;
    text->alignment = TextAnchor::MiddleCenter;
    Frames(1);
    Box sans = Where(Whitish);
    app->renderer().SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    Frames(1);
    Box serif = Where(Whitish);
    // The pixel count serves as a fingerprint of the typeface. The serif file must exist at this
    // path, since falling back to the built-in font would give equal counts and fail here.
    EXPECT_NE(serif.count, sans.count);
    app->renderer().SetFontPath("/no/such/font.ttf");
    Frames(1);
    // An equal count shows that the built-in font is back, with nothing kept from the serif one
    // set before.
    EXPECT_EQ(Where(Whitish).count, sans.count);
}

}  // namespace
}  // namespace zentara::test
