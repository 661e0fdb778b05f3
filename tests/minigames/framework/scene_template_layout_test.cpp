// The template on phones of every shape, held upright or sideways: every view stays on the screen
// and the header keeps its controls.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"

namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

class StillGame : public Cloneable<StillGame, MiniGame> {};

struct PhoneShape {
    const char* name;
    int width, height;
};
// The shorter side is 768 except on the small phone, so mainly the proportion varies: 768 x 16 / 9
// = 1365 and 768 x 19.5 / 9 = 1664.
constexpr PhoneShape kPhones[] = {
    {"3:4 upright", 768, 1024},      {"9:16 upright", 768, 1365}, {"9:19.5 upright", 768, 1664},
    {"4:3 sideways", 1024, 768},     {"16:9 sideways", 1365, 768}, {"19.5:9 sideways", 1664, 768},
    {"small 320 x 480", 320, 480},
};

// The half pixel of slack takes up rounding from canvas scaling: on a screen 768 wide, a right
// edge at 768.4 passes and one at 768.6 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}
// The comparisons are strict, so two rectangles that merely share an edge do not overlap, and a
// panel may touch the header from below.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
// The smallest rectangle around both: {0, 0, 10, 10} and {5, 8, 10, 10} give {0, 0, 15, 18}.
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// One phone with the template loaded on it. The screen size is fixed when the harness is made, so
// a test going through the shapes builds a new one for each.
struct TemplateOnPhone {
    Harness h;
    SceneTemplate parts;
    Rect screen;

    explicit TemplateOnPhone(const PhoneShape& phone) : h(phone.width, phone.height) {
        const bool landscape = phone.width > phone.height;
        // landscape is captured by value because it is local to the constructor, while the world
        // keeps the callback and may run it at a later load.
        h.world().RegisterScene({"Game", "", [&, landscape](Scene& s) {
                                     Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                     auto& game = canvas.GetGameObject().AddComponent<StillGame>();
                                     TemplateOptions options;
                                     options.landscape = landscape;
                                     parts = BuildSceneTemplate(canvas.GetGameObject(), game, options);
                                 }});
        // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
        // failed load is recorded and construction goes on.
        EXPECT_TRUE(h.world().LoadSceneNow("Game"));
        h.Seconds(0.5f);
        screen = {0, 0, static_cast<float>(phone.width), static_cast<float>(phone.height)};
    }
    // Takes a path below the template's root and answers in screen pixels. A missing object is
    // reported here, since the empty rectangle returned for it could pass an Inside check.
    Rect WorldRect(const std::string& path) {
        GameObject* o = h.Find("Canvas/SceneTemplate/" + path);
        EXPECT_NE(o, nullptr) << path;
        auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        return rt ? rt->WorldRect() : Rect{};
    }
};

TEST(TemplateLayout, ALandscapeTemplateLaysOutIn2048By1536) {
    TemplateOnPhone t({"4:3 sideways", 1024, 768});
    const auto* canvas = t.h.Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Canvas::kLandscape);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
    EXPECT_EQ(t.h.world().screen.orientation, ScreenOrientation::Landscape);
    // 768 pixels for 1536 units give a scale of 0.5, and 1024 / 0.5 = 2048 units across.
    const Vector2 size = t.h.Find("Canvas")->GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x, 2048, 0.5f);
    EXPECT_NEAR(size.y, 1536, 0.5f);
}

TEST(TemplateLayout, AnUprightSceneAfterASidewaysOneTurnsThePhoneBack) {
    TemplateOnPhone t({"4:3 sideways", 1024, 768});
    ASSERT_EQ(t.h.world().screen.orientation, ScreenOrientation::Landscape);
    t.h.world().RegisterScene({"Upright", "", [](Scene& s) {
                                   Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                   auto& game = canvas.GetGameObject().AddComponent<StillGame>();
                                   // Default options mean upright. The build has to set the
                                   // orientation itself, or the scene would keep the sideways one
                                   // left by its predecessor.
                                   BuildSceneTemplate(canvas.GetGameObject(), game, {});
                               }});
    ASSERT_TRUE(t.h.world().LoadSceneNow("Upright"));
    EXPECT_EQ(t.h.world().screen.orientation, ScreenOrientation::Portrait);
}

TEST(TemplateLayout, EveryPopupWithItsMedalStaysOnTheScreen) {
    const char* popups[] = {"TutorialPopup", "WinPopup", "LosePopup", "LootPopup", "PassPopup"};
    for (const PhoneShape& phone : kPhones) {
        TemplateOnPhone t(phone);
        for (const char* popup : popups) {
            auto* p = t.h.Find(std::string("Canvas/SceneTemplate/") + popup)->GetComponent<Orvik::Popups::Popup>();
            p->DisplayPopup();
            t.h.Seconds(0.5f);
            const std::string window = std::string(popup) + "/Window";
            // The emblem is measured with the window because a child can reach past its parent's
            // edge, where a check of the window alone would miss it.
            const Rect shown = Union(t.WorldRect(window), t.WorldRect(window + "/Emblem"));
            EXPECT_TRUE(Inside(shown, t.screen)) << phone.name << ": " << popup;
            // The full-screen backdrop still keeps every touch off the game.
            EXPECT_TRUE(Inside(t.screen, t.WorldRect(popup))) << phone.name << ": " << popup << " backdrop";
            // Hidden before the next one opens, so the popups are measured one at a time.
            p->HidePopup();
        }
    }
}

TEST(TemplateLayout, TheItemDescriptionFitsWithItsTitle) {
    for (const PhoneShape& phone : kPhones) {
        TemplateOnPhone t(phone);
        GameObject* view = t.parts.inventory->itemDescriptionView.Get();
        ASSERT_NE(view, nullptr);
        // Switched on directly, without choosing an item, so the test measures the view as it is
        // built. The two frames after it let the layout settle.
        view->SetActive(true);
        t.h.Frames(2);
        EXPECT_TRUE(Inside(t.WorldRect("Inventory/InventoryScreen/ItemDescriptionView/Card"), t.screen)) << phone.name;
        // The name gets its own check: a card inside the screen does not prove that its title is.
        EXPECT_TRUE(Inside(t.WorldRect("Inventory/InventoryScreen/ItemDescriptionView/Card/Name"), t.screen)) << phone.name;
    }
}

TEST(TemplateLayout, TheHeaderHoldsItsControlsAndTheErrorsSitBelowIt) {
    for (const PhoneShape& phone : kPhones) {
        TemplateOnPhone t(phone);
        const Rect header = t.WorldRect("Header");
        EXPECT_TRUE(Inside(header, t.screen)) << phone.name;
        // World y grows upwards, so the header's yMax meets the screen's yMax when it sits at the
        // top.
        EXPECT_NEAR(header.yMax(), t.screen.yMax(), 0.5f) << phone.name << ": the header sits at the top";
        for (const char* control : {"Header/TutorialButton", "Header/Timer", "Header/PassButton"})
            EXPECT_TRUE(Inside(t.WorldRect(control), header)) << phone.name << ": " << control;
        EXPECT_FALSE(Overlap(t.WorldRect("ErrorPanel"), header)) << phone.name;
        // Fitting inside the header is not enough, as on a narrow screen two buttons could both
        // fit and still cover each other.
        EXPECT_FALSE(Overlap(t.WorldRect("Header/TutorialButton"), t.WorldRect("Header/PassButton"))) << phone.name;
    }
}

TEST(TemplateLayout, TheLootWindowTakesTheHeightOfItsCards) {
    TemplateOnPhone t({"9:16 upright", 768, 1365});
    GameObject* grid = t.parts.lootGrid.Get();
    GameObject* model = t.h.Find("Canvas/SceneTemplate/Models/CoinEntry");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(model, nullptr);
    // Tops the grid up to the given count and never removes a card, so calls must come with rising
    // counts. The popup is displayed again for each count, and its height is read, in canvas
    // units, once half a second has passed.
    auto heightWith = [&](int entries) {
        while (grid->ChildCount() < entries) t.h.world().Instantiate(*model, grid).SetActive(true);
        t.parts.popups->lootPopup->DisplayPopup();
        t.h.Seconds(0.5f);
        return t.h.Find("Canvas/SceneTemplate/LootPopup/Window")->GetComponent<RectTransform>()->size().y;
    };
    // Declarators of one declaration are evaluated from left to right, which gives the rising
    // order heightWith needs: 1, 3, 4, 9.
    const float oneRow = heightWith(1), stillOneRow = heightWith(3), twoRows = heightWith(4), many = heightWith(9);
    // Three cards fill one row, so one and three give the same height and the fourth opens a
    // second row: 360 + 24 = 384 units more. Nine cards would need three rows, yet the window
    // stops growing at two.
    EXPECT_FLOAT_EQ(oneRow, stillOneRow);
    EXPECT_NEAR(twoRows - oneRow, 360 + 24, 0.5f) << "a second row adds one card and one gap";
    EXPECT_FLOAT_EQ(many, twoRows) << "beyond two rows the cards scroll";
    // Under the cards comes the continue button, not an empty band.
    const Rect scroll = t.WorldRect("LootPopup/Window/LootScroll");
    const Rect button = t.WorldRect("LootPopup/Window/ContinueButton");
    EXPECT_GT(scroll.yMin(), button.yMax());
    // The limit is 120 canvas units, while WorldRect is in pixels, so the scale factor converts
    // it; at a factor of 0.5 it would be 60 pixels.
    EXPECT_LT(scroll.yMin() - button.yMax(), 120 * t.h.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor());
}

}  // namespace
