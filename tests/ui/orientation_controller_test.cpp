/*
 * Checks how a scene's orientation reaches the phone's screen and the canvases drawn on it. A
 * scene type's name yields an orientation, an OrientationController applies it when it is added,
 * and it rescales the overlay directly and the top menu through its OrientationCheck. The check
 * can later switch the menu and the screen to portrait and back to what the scene asked for. The
 * screen belongs to the world and not to a scene, so its orientation stays until something turns
 * it again.
 */
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;

// A phone screen, the scene's overlay canvas and the top menu canvas with its orientation
// component, as a scene and the menu that survives scene loads carry them.
struct Phone : ::testing::Test {
    // An upright screen; turning it sideways swaps the two numbers.
    Harness h{768, 1365};
    Scene* scene = nullptr;
    Canvas* overlay = nullptr;
    Canvas* menu = nullptr;
    OrientationCheck* check = nullptr;

    // The UI system is installed before the first canvas is made. The menu must exist before its
    // check, which is given the menu as its scaler.
    void SetUp() override {
        UISystem::Install(h.world());
        scene = &h.world().CreateScene("scene");
        // Both canvases start with a size and match that no orientation uses, so an untouched
        // canvas can be told from a rescaled one.
        overlay = &UI::CreateCanvas(*scene, "Overlay", {100, 100}, 0.5f);
        menu = &UI::CreateCanvas(*scene, "TopMenu", {100, 100}, 0.5f);
        check = &menu->GetGameObject().AddComponentWith<OrientationCheck>([&](OrientationCheck& c) { c.canvasScaler = menu; });
    }
    const Screen& screen() { return h.world().screen; }
    // The fields are filled in inside the callback because the controller acts on them while it is
    // being added; the tests read the result with no frame in between. Each call adds another
    // controller, and the latest one decides.
    OrientationController& Orient(ScreenOrientation o, bool withOverlay = true, bool withMenu = true) {
        auto& holder = scene->CreateObject("Orientation");
        return holder.AddComponentWith<OrientationController>([&](OrientationController& c) {
            if (withOverlay) c.CanvasOverlay = overlay;
            if (withMenu) c.CanvasTopMenu = check;
            c.SceneScreenOrientation = o;
        });
    }
    void ExpectScaling(const Canvas& c, Vector2 reference, float match, const char* what) {
        EXPECT_EQ(c.referenceResolution, reference) << what;
        EXPECT_FLOAT_EQ(c.matchWidthOrHeight, match) << what;
    }
};

TEST(SceneTypeOrientation, OnlyTypesEndingInLandscapePlaySideways) {
    // The type must end in exactly "_Landscape". Without the underscore, with a small l or with
    // anything after it, the scene is upright.
    const std::pair<const char*, ScreenOrientation> cases[] = {
        {"Puzzle_Landscape", ScreenOrientation::Landscape},
        {"_Landscape", ScreenOrientation::Landscape},
        {"Puzzle", ScreenOrientation::Portrait},
        {"Landscape", ScreenOrientation::Portrait},
        {"Puzzle_Landscape_Hard", ScreenOrientation::Portrait},
        {"Puzzle_landscape", ScreenOrientation::Portrait},
        {"", ScreenOrientation::Portrait},
    };
    for (const auto& [type, expected] : cases) EXPECT_EQ(OrientationForSceneType(type), expected) << type;
}

// Match 1 scales by height and 0 by width. The particular side, LandscapeRight, has to reach the
// screen and is not reduced to plain Landscape.
TEST_F(Phone, ALandscapeSceneScalesBothCanvasesOnHeightAndTurnsThePhone) {
    Orient(ScreenOrientation::LandscapeRight);
    ExpectScaling(*overlay, {2048, 1536}, 1, "overlay");
    ExpectScaling(*menu, {2048, 1536}, 1, "top menu");
    EXPECT_EQ(check->SceneScreenOrientation, ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen().orientation, ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen().width, 1365);
    EXPECT_EQ(screen().height, 768);
    // The canvas lays out in the turned screen: 1536 high, as wide as the screen's shape.
    h.Frames();
    const Vector2 size = overlay->GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.y, 1536, 0.5f);
    // The height is fixed at 1536, so the width follows the turned screen: 1536 * 1365 / 768 =
    // 2730.
    EXPECT_NEAR(size.x, 1536.0f * 1365 / 768, 1);
}

TEST_F(Phone, APortraitSceneAfterALandscapeOneScalesOnWidthAndTurnsBack) {
    // The phone starts upright, so it has to be turned sideways first for the second call to prove
    // anything.
    Orient(ScreenOrientation::Landscape);
    Orient(ScreenOrientation::Portrait);
    ExpectScaling(*overlay, {1536, 2048}, 0, "overlay");
    ExpectScaling(*menu, {1536, 2048}, 0, "top menu");
    EXPECT_EQ(screen().orientation, ScreenOrientation::Portrait);
    EXPECT_LT(screen().width, screen().height);
    h.Frames();
    EXPECT_NEAR(overlay->GetComponent<RectTransform>()->size().x, 1536, 0.5f);
}

TEST_F(Phone, WithoutTopMenuOnlyTheOverlayAndTheScreenChange) {
    Orient(ScreenOrientation::Landscape, true, false);
    ExpectScaling(*overlay, {2048, 1536}, 1, "overlay");
    ExpectScaling(*menu, {100, 100}, 0.5f, "top menu untouched");
    // The check is not told about the scene either; it keeps the portrait it started with.
    EXPECT_EQ(check->SceneScreenOrientation, ScreenOrientation::Portrait);
    EXPECT_EQ(screen().orientation, ScreenOrientation::Landscape);

    // With neither canvas set, the overlay keeps the landscape values of the first call while the
    // screen still turns.
    Orient(ScreenOrientation::Portrait, false, false);
    ExpectScaling(*overlay, {2048, 1536}, 1, "no overlay set: untouched");
    EXPECT_EQ(screen().orientation, ScreenOrientation::Portrait);
}

TEST_F(Phone, SwitchingToPortraitAndRestoringReturnsToTheScenesLandscape) {
    Orient(ScreenOrientation::LandscapeLeft);
    // Set after the scene was oriented, so the 0.7 can reach the menu only through
    // RestoreOrientation.
    check->LandscapeMatchValue = 0.7f;  // a menu configured with its own landscape matching
    check->CheckOrientation();
    ExpectScaling(*menu, {1536, 2048}, 0, "switched to portrait");
    EXPECT_EQ(screen().orientation, ScreenOrientation::Portrait);
    EXPECT_LT(screen().width, screen().height);
    ExpectScaling(*overlay, {2048, 1536}, 1, "the overlay stays the scene's");

    check->RestoreOrientation();
    ExpectScaling(*menu, {2048, 1536}, 0.7f, "restored");
    // The exact side comes back, because the check remembers the scene's orientation while the
    // phone is upright.
    EXPECT_EQ(screen().orientation, ScreenOrientation::LandscapeLeft);
    EXPECT_GT(screen().width, screen().height);
}

TEST_F(Phone, SwitchingToPortraitInAPortraitSceneChangesNothing) {
    Orient(ScreenOrientation::Portrait);
    // Odd values planted after the orientation. Had the check rescaled the menu, they would have
    // become 1536 by 2048 with match 0.
    menu->referenceResolution = {1000, 1000};
    menu->matchWidthOrHeight = 0.3f;
    check->CheckOrientation();
    ExpectScaling(*menu, {1000, 1000}, 0.3f, "after the switch");
    check->RestoreOrientation();
    ExpectScaling(*menu, {1000, 1000}, 0.3f, "after the restore");
    EXPECT_EQ(screen().orientation, ScreenOrientation::Portrait);
}

TEST_F(Phone, AnOrientationCheckWithoutScalerLogsAndChangesNothing) {
    auto& lone = scene->CreateObject("Lone").AddComponentWith<OrientationCheck>([](OrientationCheck& c) {
        c.SceneScreenOrientation = ScreenOrientation::Landscape;
        c.LandscapeMatchValue = 0.25f;
    });
    // Empties the log so that the error found below can come only from this call of Init.
    h.log().Clear();
    lone.Init();
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "CanvasScaler not set in inspector"));
    ExpectScaling(*menu, {100, 100}, 0.5f, "other canvases");
    // Without a scaler, Init does not turn the screen either, although the check asks for
    // landscape.
    EXPECT_EQ(screen().orientation, ScreenOrientation::Portrait);
}

TEST_F(Phone, ModifiersAndScreenRatioImagesActWhenCreated) {
    // The orientation is passed to the constructor and takes effect at once, with no frame run.
    scene->CreateObject("Turn").AddComponent<Orvik::Utility::OrientationModifier>(ScreenOrientation::Landscape);
    EXPECT_EQ(screen().orientation, ScreenOrientation::Landscape);

    RectTransform& picture = UI::CreateRect(overlay->GetGameObject(), "Picture", {0.5f, 0.5f}, {0, 0}, {10, 300});
    picture.GetGameObject().AddComponent<ImageFitScreenRatio>();
    h.Frames();
    // The screen is still sideways from the modifier above, so a height of 300 gives a width of
    // about 533 in place of the 10 it was made with.
    EXPECT_NEAR(picture.size().x, 300.0f * 1365 / 768, 0.5f) << "the width follows the height in the screen's shape";
    EXPECT_FLOAT_EQ(picture.size().y, 300);
}

TEST_F(Phone, OrientSceneGivesTheSceneItsTypesOrientation) {
    // Does in one call what Orient does by hand and returns the controller it added.
    auto& c = OrientScene(*overlay, OrientationForSceneType("Memory_Landscape"), check);
    EXPECT_EQ(c.SceneScreenOrientation, ScreenOrientation::Landscape);
    ExpectScaling(*overlay, {2048, 1536}, 1, "overlay");
    ExpectScaling(*menu, {2048, 1536}, 1, "top menu");
    EXPECT_EQ(screen().orientation, ScreenOrientation::Landscape);
}

}  // namespace
}  // namespace Rovanter

namespace Rovanter {
namespace {
using namespace Engine;

TEST(SceneOfType, TheFlowTurnsALoadedSceneByItsTypeAlone) {
    Harness h{768, 1365};
    UISystem::Install(h.world());
    // The callback builds the scene's content on loading: one canvas here, none in the scene
    // below.
    h.world().RegisterScene({"Sideways", "Scenes/Sideways.scene", [](Scene& s) { UI::CreateCanvas(s, "Overlay"); }});
    h.world().RegisterScene({"Empty", "Scenes/Empty.scene", [](Scene&) {}});
    ASSERT_TRUE(h.world().LoadSceneNow("Sideways"));
    Scene* scene = h.world().ActiveScene();
    ASSERT_NE(scene, nullptr);
    OrientationController* c = OrientSceneOfType(*scene, "Sideways_Landscape");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CanvasOverlay->referenceResolution, Canvas::kLandscape);
    EXPECT_EQ(h.world().screen.orientation, ScreenOrientation::Landscape);
    EXPECT_GT(h.world().screen.width, h.world().screen.height);

    ASSERT_TRUE(h.world().LoadSceneNow("Empty"));
    // "Quiz" lacks the ending, so it is upright. The screen is still sideways from the scene
    // before. With no canvas there is no controller to return, but the phone has to turn all the
    // same.
    EXPECT_EQ(OrientSceneOfType(*h.world().ActiveScene(), "Quiz"), nullptr);
    EXPECT_EQ(h.world().screen.orientation, ScreenOrientation::Portrait) << "a scene without canvas still turns the phone";
}

}  // namespace
}  // namespace Rovanter
