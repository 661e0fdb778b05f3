/*
 * Checks the popup parts on a bare harness: windows that animate open and closed over a common
 * black screen, the error markers, a delay that fires once, and pictures looked up among the
 * template's common assets. The popup events come from the animations, so a test calls
 * DisplayPopup or LaunchHide, lets half a second pass and then reads the event list. The black
 * screen depends on the popups known to its manager, so the fixture both hands the manager to a
 * popup and adds the popup to the manager's list.
 */
#include "minigames/framework/popup.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;
using Orvik::Popups::Popup;

struct PopupFixture : testing::Test {
    Harness h;
    // The references below are built from the ones above them, so their declaration order is also
    // the order of creation and must be kept.
    Scene& scene = h.world().CreateScene("popups");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& black = UI::CreateFill(canvas.GetGameObject(), "Black").GetGameObject();
    BlackScreenManager& manager = canvas.GetGameObject().AddComponent<BlackScreenManager>();
    std::vector<std::string> events;

    Popup& MakePopup(const std::string& name, bool shown) {
        GameObject& o = UI::CreateFill(canvas.GetGameObject(), name).GetGameObject();
        UI::CreateRect(o, "Window", {0.5f, 0.5f}, {0, 0}, {800, 600});
        o.AddComponent<CanvasGroup>();
        // The animator gets its controller before the Popup is added, because the display and hide
        // events are raised by its animations.
        o.AddComponentWith<Animator>([](Animator& a) { a.controller = Orvik::Popups::PopupAnimatorController(); });
        Popup& p = o.AddComponentWith<Popup>([&](Popup& pp) {
            pp.mustBeDisplayedOnAwake = shown;
            pp.blackScreenManager = manager;
            // The name is copied into the listener: it is a parameter of MakePopup and is gone by
            // the time an animation raises the event.
            pp.onDisplayEvent.AddConfiguredListener([this, name] { events.push_back(name + ".display"); });
            pp.onHideEvent.AddConfiguredListener([this, name] { events.push_back(name + ".hide"); });
        });
        manager.popups.emplace_back(&p);
        return p;
    }
};

TEST_F(PopupFixture, InitializeShowsOrHidesAndTheBlackScreenFollows) {
    manager.blackScreen = black;
    Popup& tuto = MakePopup("tuto", true);
    Popup& win = MakePopup("win", false);
    // On the first frame the initializer applies mustBeDisplayedOnAwake to its popups: tuto is
    // shown, win is hidden.
    auto& init = canvas.GetGameObject().AddComponentWith<Orvik::Popups::PopupInitializer>([&](auto& i) {
        i.tutoPopup = tuto;
        i.winPopup = win;
    });
    (void)init;
    h.Frames(1);
    EXPECT_TRUE(tuto.GetGameObject().ActiveSelf());
    EXPECT_FALSE(win.GetGameObject().ActiveSelf());
    EXPECT_TRUE(black.ActiveSelf());
    h.Seconds(0.5f);
    // The list holds a single entry, so hiding win at the start raised no "win.hide": a popup that
    // was never opened has no closing to report.
    EXPECT_EQ(events, (std::vector<std::string>{"tuto.display"})) << "raised by the opening animation";
    // This only starts the closing. The object has to stay active until the animation ends, and
    // then it is switched off and the black screen goes with it.
    tuto.LaunchHide();
    EXPECT_TRUE(tuto.GetGameObject().ActiveSelf()) << "closing animates first";
    h.Seconds(0.5f);
    EXPECT_EQ(events.back(), "tuto.hide");
    EXPECT_FALSE(tuto.GetGameObject().ActiveSelf());
    EXPECT_FALSE(black.ActiveSelf());
    win.DisplayPopup();
    // The black screen comes on inside DisplayPopup, ahead of the display event, which waits for
    // the animation.
    EXPECT_TRUE(black.ActiveSelf());
    h.Seconds(0.5f);
    EXPECT_EQ(events.back(), "win.display");
}

TEST(ErrorDisplayer, LightsOneMarkerPerErrorUpToTheLast) {
    Harness h;
    GameObject& panel = h.world().CreateObject("panel");
    auto& d = panel.AddComponentWith<Orvik::MiniGames::ErrorDisplayer>([&](auto& e) {
        // Filled in the set-up function, so the list is complete when creation switches the
        // markers off.
        for (int i = 0; i < 5; ++i) e.errors.emplace_back(&panel.AddChild("m" + std::to_string(i)));
    });
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(panel.Child(i).ActiveSelf());
    // Six errors for five markers: the sixth finds no marker left, so the index must stop at 5 and
    // not run past the list.
    for (int i = 0; i < 6; ++i) d.DisplayError();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(panel.Child(i).ActiveSelf());
    EXPECT_EQ(d.ErrorIndex(), 5);
    d.ResetError();
    EXPECT_FALSE(panel.Child(0).ActiveSelf());
}

TEST(DelayComponent, RaisesOncePerInit) {
    Harness h;
    int ended = 0;
    auto& d = h.world().CreateObject("d").AddComponentWith<Delay>([&](Delay& x) {
        x.delay = 1;
        x.onDelayEndedEvent.AddConfiguredListener([&] { ++ended; });
    });
    // Adding the component does not start the countdown, even when more time passes than the delay
    // of 1 second.
    h.Seconds(3);
    EXPECT_EQ(ended, 0) << "nothing runs before Init";
    d.Init();
    h.Seconds(0.9f);
    EXPECT_EQ(ended, 0);
    // 0.9 + 0.3 = 1.2 seconds, past the delay. The 3 seconds after it would reveal a second firing
    // if the countdown repeated.
    h.Seconds(0.3f);
    h.Seconds(3);
    EXPECT_EQ(ended, 1);
}

}  // namespace

namespace {
// Supplies nothing but the asset list: no sprites, no texts and no current scene, so a picture can
// come from nowhere else.
struct CommonAssetsSource : TemplateSource {
    Rovanter::CommonAssetList list;
    const std::map<std::string, Engine::SpritePtr>* TemplateSprites() const override { return nullptr; }
    const std::map<std::string, std::string>* TemplateTexts() const override { return nullptr; }
    Rovanter::Scene* CurrentTemplateScene() override { return nullptr; }
    const Rovanter::CommonAssetList* TemplateCommonAssets() const override { return &list; }
};

TEST(ArPopupTest, PicturesComeFromTheTemplateCommonAssets) {
    Engine::Harness h;
    CommonAssetsSource source;
    Rovanter::CommonAsset picture, caption;
    picture.key = "ar-logo";
    picture.SetType("Image");
    picture.assetType = Rovanter::AssetType::Texture;
    picture.asset.texture = std::make_shared<Engine::Texture>(20, 10);
    caption.key = "ar-caption";
    caption.SetType("Text");
    source.list.values = {picture, caption};
    h.world().SetService<TemplateSource>(&source);
    Engine::GameObject& o = h.world().CreateObject("ArPopup");
    auto& logo = o.AddChild("logo").AddComponent<Engine::Image>();
    auto& other = o.AddChild("other").AddComponent<Engine::Image>();
    auto& absent = o.AddChild("absent").AddComponent<Engine::Image>();
    auto& title = o.AddChild("title").AddComponent<Engine::Text>();
    auto& popup = o.AddComponentWith<ArPopup>([&](ArPopup& p) {
        // Three outcomes in one popup: a key with a texture, a key whose asset is of another type,
        // and a key absent from the list.
        p.ListOfImageReference = {{logo, "ar-logo"}, {other, "ar-caption"}, {absent, "nowhere"}};
        p.PopupTitle = title;
    });
    popup.Init("Réalité augmentée", "Votre téléphone ne la permet pas.");
    EXPECT_EQ(title.text, "Réalité augmentée");
    ASSERT_TRUE(logo.sprite);
    // The sprite covers the whole 20 by 10 texture and pivots on its centre.
    EXPECT_EQ(logo.sprite->rect, (Engine::Rect{0, 0, 20, 10}));
    EXPECT_EQ(logo.sprite->pivot, (Engine::Vector2{0.5f, 0.5f}));
    // An asset of the wrong type leaves the image empty and logs an error naming the key, and the
    // popup still finishes its set-up.
    EXPECT_FALSE(other.sprite);
    EXPECT_FALSE(absent.sprite);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Error, "The asset: ar-caption is not an image"));
}
}  // namespace
