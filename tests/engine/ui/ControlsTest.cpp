// Screen layout, the hit test, taps on buttons (from the input and from the runner's press),
// image fill, slider bounds and alpha fades on real time.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHooks.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/View.h"

namespace {

using namespace engine::ui;

// Drives the controls in a scene built in code. The fixture makes a canvas and, outside it, a
// TapCounter; buttons from PlayButton name a TapCounter operation, so a click that gets through
// shows up as a count. Pointer calls set the static Input state and the next scene frame acts on
// it, so the tap tests alternate the two. The layout, hit test and press tests ask the canvas, the
// UI system or the scene directly, and read results without running a frame.
class TapCounter : public engine::Component {
    TB_COMPONENT(TapCounter)
public:
    static void DescribeFields(engine::Fields<TapCounter>&) {}
    int plays = 0;
    int settings = 0;
    void OnButtonPlayClick() { ++plays; }
    void OnButtonSettingsClick() { ++settings; }
};
TB_REGISTER_COMPONENT(TapCounter, 0)
TB_BIND_OPERATION(TapCounter, OnButtonPlayClick)
TB_BIND_OPERATION(TapCounter, OnButtonSettingsClick)

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen equals the reference resolution here, so the canvas scale is 1 and box sizes
        // are pixels, with the centre at (540, 960). It is set before each test because the layout
        // test changes it.
        engine::Input::SetScreenSize({1080.0f, 1920.0f});
        canvasObject = &scene.CreateObject("UI");
        canvas = canvasObject->AddComponent<Canvas>();
        controller = scene.CreateObject("Controller").AddComponent<TapCounter>();
    }

    // A centred box of the given size (reference units) under parent.
    engine::Object& Box(const char* name, engine::Object& parent, engine::Vec2 size,
                        engine::Vec2 offset = {0, 0}) {
        auto& o = scene.CreateObject(name, &parent.transform());
        auto* r = o.AddComponent<UiRect>();
        r->size = size;
        r->anchoredPosition = offset;
        return o;
    }

    // Makes a 400 by 200 button centred in its parent. Under a parent centred on the 1080 by 1920
    // screen it covers x 340 to 740 and y 860 to 1060, so a tap at (540, 960) lands on it. The
    // Image gives the hit test a graphic to find. The binding names its component and operation as
    // text, so both strings must match the names bound above.
    Button& PlayButton(engine::Object& parent, const char* name = "Play") {
        auto& o = Box(name, parent, {400.0f, 200.0f});
        o.AddComponent<Image>();
        auto* b = o.AddComponent<Button>();
        b->onClick.push_back({&controller->object(), "TapCounter", "OnButtonPlayClick"});
        return *b;
    }

    // Press and release go into separate input frames, each followed by a scene frame, so that the
    // UI sees the finger down before it sees it up. PointerUp takes no position: the release
    // happens where the pointer was last put.
    void Tap(float x, float y) {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(x, y);
        scene.Frame();
        engine::Input::BeginFrame();
        engine::Input::PointerUp();
        scene.Frame();
    }

    // Declared before scene so that it is constructed first and destroyed last; the scene and its
    // components live entirely inside the scope.
    engine::EngineScope scope;
    engine::Scene scene;
    engine::Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    TapCounter* controller = nullptr;
};

TEST_F(ControlsTest, LayoutScalesTheReferenceResolutionToTheScreen) {
    engine::Input::SetScreenSize({540.0f, 960.0f}); // half the reference: scale 0.5
    struct Case {
        engine::Vec2 anchorMin, anchorMax, pivot, position, size;
        ScreenRect expected;
    };
    // Inputs are in reference units, results in pixels with y growing downwards. In the first case
    // the anchor falls at (270, 480), the size halves to 100 by 50, and the centre pivot takes off
    // half of that: 220 and 455. With stretched anchors the size is added to the span between
    // them, so -40 gives (1080 - 40) * 0.5 = 520 wide.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {20, 40}, {200, 100}, {10, 20, 100, 50}},      // top-left corner
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {440, 910, 100, 50}},      // bottom-right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}}, // stretched, inset 20
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 860, 540, 100}},      // bottom bar
    };
    auto& o = scene.CreateObject("Element", &canvasObject->transform());
    auto* r = o.AddComponent<UiRect>();
    // One element serves all the cases, so each case sets all five layout fields and nothing
    // carries over from the one before.
    for (const Case& c : cases) {
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->size = c.size;
        // Read with no frame in between: the rectangle has to follow the fields as they are now.
        const ScreenRect got = r->screenRect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
    }
    // A wider screen than the reference, matched on height, keeps the height's scale.
    engine::Input::SetScreenSize({1440.0f, 1920.0f});
    // Matching on width would give 1440 / 1080, about 1.33; matching on height gives 1920 / 1920 =
    // 1.
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(ControlsTest, HitTestFindsTheTopmostElementThatTakesTaps) {
    scene.Start();
    auto& back = Box("Back", *canvasObject, {600, 600});
    auto* backImage = back.AddComponent<Image>();
    auto& front = Box("Front", *canvasObject, {200, 200});
    auto* frontImage = front.AddComponent<Image>();
    auto& label = Box("Label", front, {200, 200});
    label.AddComponent<Text>(); // labels let taps through
    UiSystem& ui = scene.System<UiSystem>();
    const engine::Vec2 centre{540, 960};

    EXPECT_EQ(ui.HitTest(scene, centre), frontImage);
    // x = 740 is past Front, which spans 440 to 640, but still inside Back, which spans 240 to
    // 840.
    EXPECT_EQ(ui.HitTest(scene, {540 + 200, 960}), backImage);
    EXPECT_EQ(ui.HitTest(scene, {10, 10}), nullptr);

    // An image that takes no taps must not block them either: the hit falls through to the one
    // beneath.
    frontImage->raycastTarget = false;
    EXPECT_EQ(ui.HitTest(scene, centre), backImage);
    frontImage->raycastTarget = true;
    front.SetActive(false);
    EXPECT_EQ(ui.HitTest(scene, centre), backImage);
    front.SetActive(true);

    // A canvas with a higher order is on top of the first one; a hidden view takes nothing.
    auto& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>()->sortingOrder = 5;
    auto* overlayView = overlay.AddComponent<View>();
    auto* overlayImage = Box("Shade", overlay, {1080, 1920}).AddComponent<Image>();
    EXPECT_EQ(ui.HitTest(scene, centre), overlayImage);
    // The argument makes the hide instant, so the next query needs no frame to see it. The
    // overlay's object stays active; its hidden view alone takes it out of the hit test.
    overlayView->Hide(true);
    EXPECT_EQ(ui.HitTest(scene, centre), frontImage);

    engine::ui::InstallInputHooks(); // no scenes run by the manager: nothing is over the UI
    EXPECT_FALSE(engine::Input::IsPointerOverUi(centre));
}

// The tree the hit test walks follows the scene's changes at once (new elements, elements moved
// to another parent); the pointer's answer holds for the rest of its frame of input.
TEST_F(ControlsTest, HitTestFollowsTheTreeAndThePointerAnswerHoldsForItsFrame) {
    scene.Start();
    UiSystem& ui = scene.System<UiSystem>();
    const engine::Vec2 centre{540, 960};
    EXPECT_EQ(ui.HitTest(scene, centre), nullptr);
    auto& panel = Box("Panel", *canvasObject, {300, 300});
    auto* image = panel.AddComponent<Image>();
    EXPECT_EQ(ui.HitTest(scene, centre), image);
    auto& elsewhere = scene.CreateObject("Elsewhere");
    // Nothing above the new parent is a canvas, so the panel drops out of the hit test although it
    // is still active and its image unchanged.
    panel.transform().SetParent(&elsewhere.transform());
    EXPECT_EQ(ui.HitTest(scene, centre), nullptr);
    panel.transform().SetParent(&canvasObject->transform());
    EXPECT_EQ(ui.HitTest(scene, centre), image);

    engine::Input::BeginFrame();
    EXPECT_EQ(ui.PointerHitTest(scene, centre), image);
    // Changed after this input frame's first pointer query, so the two kinds of hit test now
    // differ until the next BeginFrame.
    image->raycastTarget = false;
    EXPECT_EQ(ui.PointerHitTest(scene, centre), image); // answered once for this frame
    EXPECT_EQ(ui.HitTest(scene, centre), nullptr);      // the plain hit test looks again
    engine::Input::BeginFrame();
    EXPECT_EQ(ui.PointerHitTest(scene, centre), nullptr);
}

TEST_F(ControlsTest, FingerDownAndUpOnTheSameButtonClicksIt) {
    Button& play = PlayButton(*canvasObject);
    scene.Start();
    Tap(540, 960);
    EXPECT_EQ(controller->plays, 1);

    // Down on the button, up elsewhere: no click.
    engine::Input::BeginFrame();
    engine::Input::PointerDown(540, 960);
    scene.Frame();
    engine::Input::BeginFrame();
    // The move has to come before the release, which carries no position of its own; otherwise the
    // finger would lift over the button and click it.
    engine::Input::PointerMove(10, 10);
    engine::Input::PointerUp();
    scene.Frame();
    EXPECT_EQ(controller->plays, 1);

    // A tap on a child graphic goes to the button above it.
    Box("Icon", play.object(), {50, 50}).AddComponent<Image>();
    Tap(540, 960);
    EXPECT_EQ(controller->plays, 2);

    play.interactable = false;
    Tap(540, 960);
    EXPECT_EQ(controller->plays, 2);
}

// A press is asked for by component and operation name and goes through only if a finger could
// have done it. Each refusal returns false and leaves the count at 1; where the test reads error,
// it holds the reason.
TEST_F(ControlsTest, PressFindsTheVisibleInteractableBoundControl) {
    auto& viewObject = Box("Main", *canvasObject, {1080, 1920});
    auto* view = viewObject.AddComponent<View>();
    Button& play = PlayButton(viewObject);
    scene.Start();
    std::string error;

    EXPECT_TRUE(PressBoundOperation(scene, "TapCounter", "OnButtonPlayClick", error)) << error;
    EXPECT_EQ(controller->plays, 1);

    EXPECT_FALSE(PressBoundOperation(scene, "TapCounter", "OnButtonSettingsClick", error));
    EXPECT_EQ(error, "no active control is bound to TapCounter.OnButtonSettingsClick");

    play.interactable = false;
    EXPECT_FALSE(PressBoundOperation(scene, "TapCounter", "OnButtonPlayClick", error));
    play.interactable = true;

    // Without the argument the hide is animated, and no frame runs before the press, so the view
    // is still on its way out. That is already enough to refuse.
    view->Hide(); // hiding: no taps any more
    EXPECT_FALSE(PressBoundOperation(scene, "TapCounter", "OnButtonPlayClick", error));
    EXPECT_EQ(error, "the control bound to TapCounter.OnButtonPlayClick is not visible and interactable");
    // Shown at once, so that the curtain added next is the only thing left in the way of the
    // press.
    view->Show(true);

    // Something on top of the button takes the finger.
    Box("Curtain", *canvasObject, {1080, 1920}).AddComponent<Image>();
    EXPECT_FALSE(PressBoundOperation(scene, "TapCounter", "OnButtonPlayClick", error));
    EXPECT_EQ(error, "the control bound to TapCounter.OnButtonPlayClick is covered by /UI/Curtain");
    EXPECT_EQ(controller->plays, 1);
}

TEST_F(ControlsTest, ImageFillSliderBoundsAndRealTimeFades) {
    auto& o = Box("Bar", *canvasObject, {400, 40});
    auto* image = o.AddComponent<Image>();
    image->imageType = ImageType::Filled;
    auto& fill = Box("Fill", o, {0, 0});
    auto* fillRect = fill.GetComponent<UiRect>();
    fillRect->SetFill();
    auto* slider = o.AddComponent<Slider>();
    slider->fillRect = fillRect;
    scene.Start();

    // Fill amounts are held between 0 and 1: 1.5 becomes 1 and -0.5 becomes 0, while 0.25 is kept
    // as given.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount, 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount, 0.0f);
    image->SetFillAmount(0.25f);
    EXPECT_EQ(image->fillAmount, 0.25f);

    slider->SetMinValue(0.0f);
    slider->SetMaxValue(100.0f);
    // With bounds 0 and 100, 25 normalises to (25 - 0) / (100 - 0) = 0.25, and the fill's right
    // anchor moves to the same fraction of the bar.
    slider->SetValue(25.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 0.25f);
    slider->SetMaxValue(20.0f); // the value stays inside the bounds
    EXPECT_FLOAT_EQ(slider->value, 20.0f);

    // With game time stopped, the fade can advance only on the real time passed to Frame: 0.25 of
    // a 1 second fade gives alpha 0.25.
    engine::Time::SetTimeScale(0.0f);
    image->color.a = 0.0f;
    image->CrossFadeAlpha(1.0f, 1.0f);
    scene.Frame(0.25);
    EXPECT_NEAR(image->color.a, 0.25f, 1e-5f);
    // Four more frames bring the total to 1.25 seconds, past the end of the fade, so alpha must
    // stop at 1 and the fade must count as finished.
    for (int i = 0; i < 4; ++i)
        scene.Frame(0.25);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FALSE(image->fading());
}

} // namespace
