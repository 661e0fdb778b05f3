/*
 * Runs the template preview scene inside an engine harness and checks its popups, its loot list,
 * its refusal to register without a game, and its layout and taps on wide screens. The tests build
 * a fresh world, register the scene from a game registry and load it by its registered name, so
 * registration has to come before the load. Time is then stepped by frames or seconds before
 * anything is looked up or judged, because the checks read the state of live objects.
 */
#include <gtest/gtest.h>

#include "app/template_preview_scene.h"
#include "engine/app/harness.h"
#include "minigames/all_games.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"
#include "engine/ui/rect_transform.h"

namespace {

// Pairs the name given to OpenPreviewPopup with a pointer to the matching member of
// SceneTemplateRefs, so one row can be applied to the new refs that each pass of the loop looks
// up.
struct PopupCase {
    const char* name;
    Engine::Ref<Orvik::Popups::Popup> Orvik::MiniGames::SceneTemplateRefs::*popup;
};

// Each popup opens by its name over the lantern game, the tutorial giving way to it.
TEST(TemplatePreview, OpensEachPopupByNameOverTheLanternGame) {
    const PopupCase cases[] = {{"tutorial", &Orvik::MiniGames::SceneTemplateRefs::tutorialPopup},
                               {"win", &Orvik::MiniGames::SceneTemplateRefs::winPopup},
                               {"lose", &Orvik::MiniGames::SceneTemplateRefs::losePopup},
                               {"loot", &Orvik::MiniGames::SceneTemplateRefs::lootPopup},
                               {"pass", &Orvik::MiniGames::SceneTemplateRefs::passPopup}};
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per row keeps a popup opened by an earlier row from making a later one
        // pass.
        Engine::Harness h;
        ASSERT_TRUE(Rovanter::RegisterTemplatePreviewScene(h.world(), Rovanter::AllGames()));
        ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kTemplatePreviewSceneName));
        h.Frames(2);
        const auto refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
        ASSERT_TRUE(Rovanter::OpenPreviewPopup(h.world(), c.name));
        h.Seconds(0.5f);
        EXPECT_TRUE(Rovanter::IsShown(refs.*c.popup));
        // For the tutorial row the tutorial is the popup asked for, so its absence is required
        // only in the other four.
        if (std::string_view(c.name) != "tutorial") {
            EXPECT_FALSE(Rovanter::IsShown(refs.tutorialPopup));
        }
        // An unknown name must give false even while another popup is open.
        EXPECT_FALSE(Rovanter::OpenPreviewPopup(h.world(), "nothing"));
    }
}

TEST(TemplatePreview, TheLootPopupListsThePreviewsCoinsAndFinds) {
    Engine::Harness h;
    ASSERT_TRUE(Rovanter::RegisterTemplatePreviewScene(h.world(), Rovanter::AllGames()));
    ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kTemplatePreviewSceneName));
    h.Frames(2);
    ASSERT_TRUE(Rovanter::OpenPreviewPopup(h.world(), "loot"));
    h.Seconds(0.5f);
    auto* grid = h.world().FindObjectOfType<Orvik::Popups::LootDisplayer>(true)->lootGrid.Get();
    ASSERT_NE(grid, nullptr);
    int shown = 0;
    // Only active children count, so an entry that exists in the grid but is switched off does not
    // add to the total.
    for (const auto& child : grid->Children()) shown += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3) << "the coins and two items";
}

TEST(TemplatePreview, WithoutItsGameNothingIsRegistered) {
    Engine::Harness h;
    // An empty registry must make registration return false, leave no scene behind and log which
    // game type was not found.
    EXPECT_FALSE(Rovanter::RegisterTemplatePreviewScene(h.world(), Rovanter::GameRegistry{}));
    EXPECT_FALSE(h.world().HasScene(Rovanter::kTemplatePreviewSceneName));
    EXPECT_TRUE(h.log().ContainsSubstring("[TemplatePreview] no game of type Lantern"));
}

// Held sideways, every lantern is clear of the header and the error panel and takes its touch.
TEST(TemplatePreview, PlayedSidewaysEveryLanternCanBeTapped) {
    // The three sizes span width to height ratios of about 1.33, 1.78 and 2.17.
    for (const auto& [width, height] : {std::pair{2048, 1536}, std::pair{1365, 768}, std::pair{1664, 768}}) {
        Engine::Harness h(width, height);
        ASSERT_TRUE(Rovanter::RegisterTemplatePreviewScene(h.world(), Rovanter::AllGames()));
        ASSERT_TRUE(h.world().LoadSceneNow(Rovanter::kTemplatePreviewSceneName));
        h.Seconds(0.5f);
        const auto refs = *Orvik::MiniGames::FindSceneTemplate(h.world());
        const auto rectOf = [&](const std::string& path) { return h.Find(path)->GetComponent<Engine::RectTransform>()->WorldRect(); };
        const Engine::Rect header = rectOf("Canvas/SceneTemplate/Header"), errors = rectOf("Canvas/SceneTemplate/ErrorPanel");
        const Engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const auto overlap = [](const Engine::Rect& a, const Engine::Rect& b) {
            // The comparisons are strict, so rectangles that only share an edge do not overlap:
            // one ending at x = 100 and one starting at 100 fail 100 < 100.
            return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
        };
        for (int i = 0; i < 5; ++i) {
            const Engine::Rect lantern = rectOf("Canvas/Lantern" + std::to_string(i));
            EXPECT_FALSE(overlap(lantern, header)) << width << "x" << height << " lantern " << i;
            EXPECT_FALSE(overlap(lantern, errors)) << width << "x" << height << " lantern " << i;
            EXPECT_TRUE(lantern.xMin() >= 0 && lantern.yMin() >= 0 && lantern.xMax() <= screen.xMax() && lantern.yMax() <= screen.yMax())
                << width << "x" << height << " lantern " << i;
        }
        ASSERT_TRUE(refs.play);
        // Play is tapped before the lanterns, and half a second passes so that the game is running
        // when their taps arrive.
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        h.Seconds(0.5f);
        // One tap on each of the five lanterns, in index order, must be enough to bring up the win
        // popup within the 0.8 seconds that follow.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(h.Tap("Canvas/Lantern" + std::to_string(i)));
        h.Seconds(0.8f);
        EXPECT_TRUE(Rovanter::IsShown(refs.winPopup)) << width << "x" << height;
    }
}

}  // namespace
