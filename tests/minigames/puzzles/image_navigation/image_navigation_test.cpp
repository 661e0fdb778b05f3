/*
 * Turns the pages of the image puzzle with its arrows and checks which buttons, text and picture
 * each page shows. The scene helper writes numbered pages with real picture files and counts the
 * win announcements itself, because the win is announced by an event while the game's state stays
 * at PLAY. The remaining tests cover the tag that decides whether texts are shown, the scroll
 * position of a long text and scenes with a missing tag or no page.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/image_navigation/descriptor.h"
#include "minigames/puzzles/image_navigation/image_navigation_game.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::ImageNavigation;
using RovanterTest::MakeAsset;

struct NavigationScene : RovanterTest::GameScene<ImageNavigation> {
    RovanterTest::TempDir dir;
    int wins = 0;
    // Pages 1..n, each with its text (a long one on page 2).
    void Load(int pages, std::optional<std::string> tag = "true") {
        Rovanter::Scene s;
        s.key = "scene-nav";
        s.tag = std::move(tag);
        for (int i = 1; i <= pages; ++i) {
            const std::string key = "image-navigation-" + std::to_string(i);
            auto picture = MakeAsset(key, "/files/p.png", "Image");
            // The red part grows by 30 a page to tell the pictures apart, and fits in a byte up to
            // page 8 (240).
            picture.localPath = RovanterTest::WritePicture(dir.Path() / (key + ".png"), Engine::Color::Rgba8(30 * i, 80, 160));
            s.assets.push_back(picture);
            std::string text = "Page " + std::to_string(i);
            // Forty more lines make the text taller than its panel; without them there would be
            // nothing to scroll.
            if (i == 2)
                for (int l = 0; l < 40; ++l) text += "\nUne ligne de plus pour que le texte défile.";
            s.assets.push_back(MakeAsset("text-navigation-" + std::to_string(i), text, "Text", {}, key));
        }
        GameScene::Load(Rovanter::ImageNavigation::Descriptor(), "ImageNavigation", s);
        // Added after loading, so it counts the wins from then on. The listener holds this scene's
        // address, so the scene must stay in place while the game can still call it.
        game->onGameWinEvent.AddListener([this] { ++wins; });
    }
    // Which of left, right and OK show.
    std::string Buttons() {
        // One string for the three buttons, so a single comparison also catches a button that
        // should be hidden.
        return std::string(game->LeftButton->ActiveSelf() ? "<" : "") + (game->RightButton->ActiveSelf() ? ">" : "") +
               (game->OkButton->ActiveSelf() ? "OK" : "");
    }
    void Turn(bool forward) {
        ASSERT_TRUE(h.Tap(forward ? *game->RightButton : *game->LeftButton));
        h.Frames(2);
    }
};
struct NavigationFixture : testing::Test, NavigationScene {};

TEST_F(NavigationFixture, TheArrowsShowWhereTheyLeadAndOkWinsOnTheLastPage) {
    Load(3);
    Play();
    EXPECT_EQ(Buttons(), ">");
    EXPECT_EQ(game->NavigationText->text, "Page 1");
    Turn(true);
    EXPECT_EQ(Buttons(), "<>");
    Turn(true);
    EXPECT_EQ(Buttons(), "<OK");
    EXPECT_EQ(game->NavigationText->text, "Page 3");
    EXPECT_EQ(game->NavigationImage->sprite, game->NavigationData[2].NavigationSprite);
    Turn(false);
    // The index starts at 0, so going back from page 3 to page 2 gives 1.
    EXPECT_EQ(game->currentIndex, 1);
    Turn(true);
    ASSERT_TRUE(h.Tap(*game->OkButton));
    EXPECT_EQ(wins, 1) << "at once, without the win delay";
    EXPECT_EQ(game->State(), GameState::PLAY);
    // The game is still in PLAY and the button still takes touches, so a second one must not
    // announce the win again.
    ASSERT_TRUE(h.Tap(*game->OkButton));
    EXPECT_EQ(wins, 1) << "announced once";
}

TEST_F(NavigationFixture, OnePageShowsOkAtOnce) {
    // The only page is both first and last: no arrow has anywhere to lead.
    Load(1);
    EXPECT_EQ(Buttons(), "OK");
}

TEST_F(NavigationFixture, AFalseTagHidesTheTextPanelAndIgnoresTheTexts) {
    // The tag is read whatever its letter case. The pages do have texts here, and they are dropped
    // when the page data is built, not just hidden.
    Load(2, "FALSE");
    EXPECT_FALSE(game->TextPanel->ActiveSelf());
    EXPECT_FALSE(game->NavigationData[0].NavigationText.has_value());
}

TEST_F(NavigationFixture, ATextScrolledDownIsReadFromItsTopWhenItsPageComesBack) {
    Load(3);
    Play();
    Turn(true);
    auto* scroll = game->TextScrollViewHelper->scrollView.Get();
    ASSERT_NE(scroll, nullptr);
    h.Frames(2);
    const Engine::Rect view = scroll->GetComponent<Engine::RectTransform>()->WorldRect();
    // Drags 300 units along the panel to move the text away from its top, where the normalized
    // position is 1.
    h.Drag(view.center() - Engine::Vector2{0, 100}, view.center() + Engine::Vector2{0, 200}, 10);
    h.Seconds(0.5f);
    ASSERT_LT(scroll->verticalNormalizedPosition(), 0.9f) << "the long text was scrolled down";
    // Goes on to page 3 and back, since it is the return to page 2 that has to put the text at its
    // top again.
    Turn(true);
    Turn(false);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.01f);
}

TEST(ImageNavigationRecords, AMissingTagOrNoPageIsNamedAndTheSceneCanStillEnd) {
    {
        NavigationScene s;
        // With no tag the choice falls to the texts themselves: the pages have some, so they are
        // shown.
        s.Load(2, std::nullopt);
        EXPECT_TRUE(s.h.log().ContainsSubstring("tag: \"\" is neither true nor false; the texts are shown, as the scene has some"));
        EXPECT_TRUE(s.game->HasText);
    }
    {
        NavigationScene s;
        s.Load(0);
        EXPECT_TRUE(s.h.log().ContainsSubstring("the scene has no page; a single page goes on"));
        EXPECT_EQ(s.Buttons(), "OK");
        s.Play();
        EXPECT_TRUE(Rovanter::ImageNavigation::Solve(s.h));
        EXPECT_EQ(s.wins, 1);
    }
}

}  // namespace
