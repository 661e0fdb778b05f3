/*
 * Rebuilds a picture from parts: the player touches a part, chooses one of its candidate sprites
 * and has the whole checked by the Validate button. The fixture writes the assets into the played
 * scene, launches it and starts play, so the assets must be complete before Launch. Pick joins the
 * two touches of a choice, and Validate ends the round. The tests follow the selection outline and
 * panel, the win, both ways to lose with the retry, and what becomes of parts whose assets are
 * incomplete.
 */
#include <gtest/gtest.h>

#include "../played_scene.h"
#include "minigames/puzzles/image_reconstruction/descriptor.h"
#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::ImageReconstructionGame;
using Orvik::MiniGames::ImageReconstructionPart;
using Orvik::MiniGames::ImageReconstructionSprite;
using RovanterTest::PlayedScene;

struct ReconstructionFixture : testing::Test {
    PlayedScene s{Rovanter::ImageReconstruction::Descriptor()};
    ImageReconstructionGame* game = nullptr;

    // Two parts, each with one right and two false candidates.
    void TwoParts() {
        for (int i = 1; i <= 2; ++i) {
            const std::string id = std::to_string(i), part = "image-defaultsprite-item-" + id;
            s.Picture(part, Engine::Color::Rgba8(128, 128, 128));
            for (const char* kind : {"image-rightsprite-item-", "image-falsesprite-a-", "image-falsesprite-b-"}) {
                // The three candidates of a part share one colour, so they can be told apart by
                // their sprite only, which is how Pick does it.
                s.Picture(kind + id, Engine::Color::Rgba8(40 * i, 200, 90));
                // Ties the asset just added to its part through the key of the part's default
                // picture. It relies on Picture having put that asset at the end of the list.
                s.scene.assets.back().refKey = part;
            }
            // The anchors lie 0.5 apart, more than the 0.3 size of a part, so a tap on one part
            // does not land on the other.
            s.Value("anchor-item-" + id, i == 1 ? "[0.25,0.5]" : "[0.75,0.5]", part);
            s.Value("size-item-" + id, "[0.3,0.3]", part);
        }
    }
    // Also starts play, so a test that uses this helper can touch parts at once.
    void Launch(const std::string& type = "ImageReconstruction") {
        game = s.Launch<ImageReconstructionGame>(type);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(s.Play());
    }
    ImageReconstructionPart& Part(size_t i) { return *game->Parts.at(i); }
    // Searches the world at each call. Selecting another part replaces the candidates, so a list
    // taken earlier must not be kept across touches.
    std::vector<ImageReconstructionSprite*> Candidates() { return s.h.world().FindObjectsOfType<ImageReconstructionSprite>(); }
    void Touch(const Engine::GameObject& o) {
        ASSERT_TRUE(s.h.Tap(o));
        s.h.Frames(2);
    }
    // The part must not be selected when this is called: its first touch would then close the
    // panel instead of opening it. With right false, the first candidate found that is not the
    // right sprite is taken.
    void Pick(size_t part, bool right) {
        Touch(Part(part).GetGameObject());
        for (auto* c : Candidates())
            if ((c->sprite == Part(part).RightSprite) == right) {
                // The loop ends with this touch, because choosing closes the panel and the list
                // being walked is out of date from then on.
                Touch(c->GetGameObject());
                return;
            }
        FAIL() << "no such candidate";
    }
    void Validate() { Touch(*s.h.Find("Canvas/Validate")); }
};

TEST_F(ReconstructionFixture, ATouchOutlinesThePartAndOpensItsCandidatesInAShuffledRow) {
    TwoParts();
    Launch();
    ASSERT_EQ(game->Parts.size(), 2u);
    EXPECT_FALSE(game->SpritesPanel->ActiveSelf());
    Touch(Part(0).GetGameObject());
    EXPECT_TRUE(Part(0).OutlineOn());
    EXPECT_TRUE(game->SpritesPanel->ActiveSelf());
    ASSERT_EQ(Candidates().size(), 3u);
    for (auto* c : Candidates()) EXPECT_EQ(c->linkedPart.Get(), &Part(0));
    Touch(Part(1).GetGameObject());
    EXPECT_FALSE(Part(0).OutlineOn()) << "the outline moves";
    EXPECT_TRUE(Part(1).OutlineOn());
    ASSERT_EQ(Candidates().size(), 3u) << "only the other part's candidates";
    for (auto* c : Candidates()) EXPECT_EQ(c->linkedPart.Get(), &Part(1));
    // The same touch that selects a part deselects it when it is already selected, so the panel
    // works as a toggle.
    Touch(Part(1).GetGameObject());
    EXPECT_FALSE(Part(1).OutlineOn());
    EXPECT_FALSE(game->SpritesPanel->ActiveSelf()) << "touching the selected part again closes the panel";
}

TEST_F(ReconstructionFixture, EveryPartRightWinsAtTheValidation) {
    TwoParts();
    Launch();
    Pick(0, true);
    EXPECT_FALSE(game->SpritesPanel->ActiveSelf()) << "choosing closes the panel";
    // With the selection cleared, the next Pick can open its own part with a single touch.
    EXPECT_EQ(game->actualPart.Get(), nullptr);
    Pick(1, true);
    EXPECT_EQ(game->State(), GameState::PLAY) << "nothing is checked before the validation";
    Validate();
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(s.WinPopupShown());
}

TEST_F(ReconstructionFixture, OneWrongPartOrADefaultPictureLosesAndRetryingPutsTheDefaultsBack) {
    // The first round puts a false sprite on the second part; the second round leaves that part on
    // its default picture. Both must lose although the first part is right.
    for (bool pickWrong : {true, false}) {
        // The played scene is shared by both rounds, so without this the second round would add
        // the same keys again to those of the first.
        s.scene.assets.clear();
        TwoParts();
        Launch();
        Pick(0, true);
        if (pickWrong) Pick(1, false);
        Validate();
        EXPECT_EQ(game->State(), GameState::LOSE) << (pickWrong ? "a wrong picture" : "a default picture");
        EXPECT_TRUE(game->IsGameLost());
        ASSERT_TRUE(s.h.Until([&] { return Rovanter::IsShown(s.refs.losePopup); }, 3));
        s.h.Seconds(0.4f);
        ASSERT_TRUE(s.h.Tap(s.refs.retry->GetGameObject()));
        ASSERT_TRUE(s.h.Until([&] { return game->State() == GameState::PLAY; }, 3));
        // The first part had been right, yet it goes back too: the retry resets every part, not
        // just the wrong one.
        EXPECT_EQ(Part(0).Part->sprite, Part(0).BaseSprite);
        EXPECT_EQ(Part(1).Part->sprite, Part(1).BaseSprite);
    }
}

TEST(ReconstructionConfiguration, APartWithoutItsRightPictureIsNamedAndLeftOut) {
    PlayedScene s{Rovanter::ImageReconstruction::Descriptor()};
    // The first part has a false candidate but no right one, so it could never be solved and is
    // dropped. The second has its right picture and lacks only a size, which is logged but does
    // not cost it its place. One part of two is therefore left.
    s.Picture("image-defaultsprite-item-1");
    s.Picture("image-falsesprite-1");
    s.scene.assets.back().refKey = "image-defaultsprite-item-1";
    s.Picture("image-defaultsprite-item-2");
    s.Picture("image-rightsprite-item-2");
    s.scene.assets.back().refKey = "image-defaultsprite-item-2";
    auto* game = s.Launch<ImageReconstructionGame>("ImageReconstruction_Landscape");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(s.h.log().ContainsSubstring("scene \"scene-test\", asset \"image-defaultsprite-item-1\": no \"image-rightsprite-item\""));
    EXPECT_TRUE(s.h.log().ContainsSubstring("asset \"image-defaultsprite-item-2\": no \"size-item\""));
    ASSERT_EQ(game->Parts.size(), 1u);
    ASSERT_TRUE(s.Play());
    // The solver has to win with the remaining part alone, which shows that the dropped part does
    // not hold up the validation.
    EXPECT_TRUE(Rovanter::ImageReconstruction::Solve(s.h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST(ReconstructionConfiguration, AnotherKindOfGameIsWarnedAboutAndLeftAlone) {
    PlayedScene s{Rovanter::ImageReconstruction::Descriptor()};
    s.Picture("image-defaultsprite-item-1");
    EXPECT_TRUE(s.WrongKindWarned("ImageReconstruction", "imageReconstructionGame"));
}

}  // namespace
