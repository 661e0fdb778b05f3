// The desktop window as a phone: it turns with each scene's orientation, a tall phone is filled
// without bars, and small screens keep their texts readable.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/app/sdl_backend.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;

// Each test calls Open first, then drives the world by hand through Frame. LoadSceneOfType builds
// a white scene and Shot reads back the drawn pixels, so a dark pixel is either a bar or text.
struct Window : ::testing::Test {
    World world;
    std::unique_ptr<SdlBackend> backend;

    void Open(int width, int height) {
        // The last argument 0 leaves a driver already set in the environment in place, so a run
        // can choose another one. Both variables must be set before the backend is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        UISystem::Install(world);
        SdlBackendOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.software = true;
        options.fixedFrameSeconds = 1.0f / 60;
        std::string error;
        backend = SdlBackend::Create(world, options, &error);
        ASSERT_TRUE(backend) << error;
    }
    // The backend was created on the world, so it is released while the world still exists.
    void TearDown() override { backend.reset(); }
    // The order matters: events are pumped first so that the step sees them, and presenting last
    // draws the state the step has just produced.
    void Frame() {
        backend->PumpEvents(world);
        world.Step(backend->FrameDelta());
        backend->Present(world);
    }
    // The request has to come before the frame it applies to. The result is a reference to the
    // backend's kept frame, so it must not be used after TearDown.
    const Screenshot& Shot() {
        backend->KeepNextFrame();
        Frame();
        return backend->KeptFrame();
    }
    Vector2 WindowSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(backend->Window(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Loads a scene of `type` the way the scenario flow does: built, then oriented by its type.
    Canvas& LoadSceneOfType(const std::string& type) {
        // The canvas must be called "Overlay", because that is the root looked up below. The white
        // fill covers it entirely, which lets the tests tell the scene from black bars.
        world.RegisterScene({type, "Scenes/" + type + ".scene", [](Scene& s) {
                                 UI::AddImage(UI::CreateFill(UI::CreateCanvas(s, "Overlay").GetGameObject(), "Back"), Color::White());
                             }});
        EXPECT_TRUE(world.LoadSceneNow(type));
        OrientSceneOfType(*world.ActiveScene(), type);
        // The canvas is handed back only after frames have run with the new orientation, so
        // callers measure the window and layout as they are after the turn.
        Frame();
        Frame();
        return *world.ActiveScene()->FindRoot("Overlay")->GetComponent<Canvas>();
    }
    // Pixels are four bytes each, row after row: in a picture 540 wide, (1, 1) starts at byte (540
    // + 1) * 4 = 2164. Alpha is ignored. The default threshold accepts only near-black, while a
    // higher one also counts grey.
    static bool Black(const Screenshot& s, int x, int y, int below = 8) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
        return s.rgba[i] < below && s.rgba[i + 1] < below && s.rgba[i + 2] < below;
    }
};

TEST_F(Window, APortraitSceneThenALandscapeSceneTurnTheWindowAndTheCanvas) {
    Open(405, 720);
    struct Step {
        const char* type;
        Vector2 reference;
        float match;
        bool wide;
    };
    // Upright, sideways and upright again, so the turn is checked in both directions. A match of 0
    // goes with a fixed canvas width, 1 with a fixed height.
    const Step steps[] = {{"Quiz", Canvas::kPortrait, 0, false},
                          {"Puzzle_Landscape", Canvas::kLandscape, 1, true},
                          {"Memory", Canvas::kPortrait, 0, false}};
    for (const Step& step : steps) {
        Canvas& canvas = LoadSceneOfType(step.type);
        EXPECT_EQ(canvas.referenceResolution, step.reference) << step.type;
        EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, step.match) << step.type;
        const Vector2 window = WindowSize();
        EXPECT_EQ(window.x > window.y, step.wide) << step.type;
        // 405 x 720 and 720 x 405 share their longer side, so 720 holds in both orientations.
        EXPECT_FLOAT_EQ(std::max(window.x, window.y), 720) << step.type << ": the same window, turned";
        EXPECT_EQ(world.screen.width > world.screen.height, step.wide) << step.type;
        // The canvas's fixed side is the reference's: the width upright, the height sideways.
        const Vector2 size = canvas.GetComponent<RectTransform>()->size();
        EXPECT_NEAR(step.wide ? size.y : size.x, step.wide ? 1536 : 1536, 0.5f) << step.type;
        // In the upright window 405 / 720 is 0.5625, so a canvas 1536 wide is about 2731 high.
        EXPECT_NEAR(size.x / size.y, window.x / window.y, 0.01f) << step.type << ": the canvas has the window's shape";
    }
}

TEST_F(Window, TheTopMenuTurnsTheWindowUprightAndBackToTheScene) {
    Open(720, 405);
    Canvas& overlay = LoadSceneOfType("Puzzle_Landscape");
    Canvas& menu = UI::CreateCanvas(*world.ActiveScene(), "TopMenu");
    auto& check = menu.GetGameObject().AddComponentWith<OrientationCheck>([&](OrientationCheck& c) { c.canvasScaler = menu; });
    // The check is passed along with the scene's orientation, which is the one RestoreOrientation
    // must bring back below.
    OrientScene(overlay, ScreenOrientation::Landscape, &check);
    Frame();
    EXPECT_GT(WindowSize().x, WindowSize().y);

    // Only the menu's check is called, yet the whole window has to turn, since both canvases share
    // it.
    check.CheckOrientation();
    Frame();
    EXPECT_LT(WindowSize().x, WindowSize().y) << "the menu is read upright";
    EXPECT_EQ(menu.referenceResolution, Canvas::kPortrait);
    EXPECT_NEAR(menu.GetComponent<RectTransform>()->size().x, 1536, 0.5f);

    check.RestoreOrientation();
    Frame();
    EXPECT_GT(WindowSize().x, WindowSize().y) << "back to the scene's landscape";
    EXPECT_EQ(menu.referenceResolution, Canvas::kLandscape);
    EXPECT_NEAR(menu.GetComponent<RectTransform>()->size().y, 1536, 0.5f);
}

TEST_F(Window, ATallPhoneScreenIsFilledWithoutBars) {
    Open(540, 1170);  // 1080 x 2340 at half size
    Canvas& canvas = LoadSceneOfType("Quiz");
    const Screenshot& s = Shot();
    ASSERT_EQ(s.width, 540);
    ASSERT_EQ(s.height, 1170);
    EXPECT_EQ(backend->CurrentLetterbox().offset, (Vector2{0, 0}));
    // The logical screen is 768 wide, so each of its units covers 540 / 768, about 0.70 window
    // pixels.
    EXPECT_FLOAT_EQ(backend->CurrentLetterbox().scale, 540.0f / 768);
    // The samples lie one pixel in from each edge and through the middle, so a bar two pixels
    // thick on any side would be caught.
    for (int y : {1, 585, 1168})
        for (int x : {1, 270, 538}) EXPECT_FALSE(Black(s, x, y)) << "bar at " << x << ", " << y;
    const Vector2 size = canvas.GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x, 1536, 0.5f);
    // 1536 * 2340 / 1080 is 3328, the height that keeps the phone's proportions at the fixed
    // width.
    EXPECT_NEAR(size.y, 1536.0f * 2340 / 1080, 3) << "the canvas lays out in the screen's real height";
}

TEST_F(Window, AWindowShapedLikeNoPhoneKeepsBars) {
    Open(800, 512);  // far wider than an upright phone
    LoadSceneOfType("Quiz");
    const Screenshot& s = Shot();
    // A 768 x 1024 screen fits into 512 rows at scale 0.5 and is then 384 pixels wide. That leaves
    // (800 - 384) / 2 = 208 pixels of bar on each side, so x = 20 is in a bar and x = 400 on the
    // screen.
    EXPECT_EQ(world.screen.width, 768);
    EXPECT_EQ(world.screen.height, 1024);
    EXPECT_TRUE(Black(s, 20, 256)) << "bar on the left";
    EXPECT_FALSE(Black(s, 400, 256)) << "the screen in the middle";
}

TEST_F(Window, TinyTextsStayReadableOnASmallScreen) {
    Open(320, 480);
    Canvas& canvas = LoadSceneOfType("Quiz");
    RectTransform& box = UI::CreateRect(canvas.GetGameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {1400, 300});
    UI::AddText(box, "HHHH", 24, TextAnchor::MiddleCenter, Color::Black());
    const Screenshot& s = Shot();
    // Counts the rows holding at least one dark pixel, which gives the height of the capitals. The
    // threshold of 128 also takes in the grey edges that smoothing leaves on small letters.
    int inkRows = 0;
    for (int y = 0; y < s.height; ++y) {
        bool ink = false;
        for (int x = 0; x < s.width && !ink; ++x) ink = Black(s, x, y, 128);
        inkRows += ink ? 1 : 0;
    }
    // 24 units on this screen are 5 pixels; raised to the readable minimum, capitals stand 8 high.
    EXPECT_GE(inkRows, 7);
}

}  // namespace
}  // namespace Rovanter
