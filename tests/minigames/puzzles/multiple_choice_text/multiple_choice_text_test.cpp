/*
 * Tests the question whose answers each lead to a reaction, from the assets of the record to the
 * end of the scene. MctScene makes four assets for an answer, tied together by an index at the end
 * of their keys, then loads them and taps the buttons. Choosing hides the question and shows the
 * right or the wrong reaction page; the control on that page leads back to the question or ends
 * the scene. Load comes first, then Play, then the choices.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"
#include "minigames/puzzles/multiple_choice_text/descriptor.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::GameState;
using RovanterTest::MakeAsset;

struct MctScene : RovanterTest::GameScene<MultipleChoiceTextController> {
    RovanterTest::TempDir dir;
    Rovanter::Asset Dynamic(std::string key, std::string value, std::string type = "Text") {
        // `key` is moved from here, so the picture's file name below is read back from the asset;
        // `type` is copied because it is still compared.
        auto a = MakeAsset(std::move(key), std::move(value), type, {}, {}, "Dynamic");
        if (type == "Image")
            a.localPath = RovanterTest::WritePicture(dir.Path() / (*a.key + ".png"), Engine::Color::Rgba8(20, 200, 90));
        return a;
    }
    // Answers 0..n-1 with their four values; `right` is the one marked correct.
    std::vector<Rovanter::Asset> Answers(int n, int right) {
        std::vector<Rovanter::Asset> out;
        // A `right` outside 0..n-1, such as -1, marks every answer wrong.
        for (int i = 0; i < n; ++i) {
            const std::string d = std::to_string(i);
            out.push_back(Dynamic("bool-correctinteraction-" + d, i == right ? "true" : "false"));
            out.push_back(Dynamic("image-reaction-" + d, "/files/r" + d + ".png", "Image"));
            out.push_back(Dynamic("text-interaction-" + d, "Réponse " + d));
            out.push_back(Dynamic("text-reaction-" + d, "Réaction " + d));
        }
        return out;
    }
    void Load(std::vector<Rovanter::Asset> assets) {
        Rovanter::Scene s;
        s.key = "scene-mct";
        s.assets = std::move(assets);
        GameScene::Load(Rovanter::MultipleChoice::Descriptor(), "MultipleChoiceText", s);
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (auto& b : game->answerButtons) out.push_back(b->InterractionText->text);
        return out;
    }
    // Takes the place of the button, which is the answer's index as long as the buttons follow the
    // indices in the keys.
    void Choose(int i) {
        ASSERT_TRUE(h.Tap(game->answerButtons[static_cast<size_t>(i)]->InterractionButton->GetGameObject()));
        h.Frames(1);
    }
    bool Shown(const Engine::Ref<MCT_ReactionPage>& page) { return page->GetGameObject().ActiveSelf(); }
};
struct MctFixture : testing::Test, MctScene {};

TEST_F(MctFixture, EachAnswerShowsItsOwnReactionOnTheRightPage) {
    Load(Answers(3, 1));
    ASSERT_EQ(Labels(), (std::vector<std::string>{"Réponse 0", "Réponse 1", "Réponse 2"}));
    Play();
    // The wrong answers come first, since each can be tried again. The right one ends the loop
    // with its page still open for the tap that wins.
    for (int i : {0, 2, 1}) {
        Choose(i);
        const auto& page = i == 1 ? game->CorrectInteractionPage : game->IncorrectInteractionPage;
        ASSERT_TRUE(Shown(page)) << i;
        EXPECT_FALSE(Shown(i == 1 ? game->IncorrectInteractionPage : game->CorrectInteractionPage));
        EXPECT_FALSE(game->QuestionPage->ActiveSelf());
        EXPECT_EQ(page->ReactionText->text, "Réaction " + std::to_string(i));
        ASSERT_TRUE(page->ReactionImage->sprite);
        // Compared with the same answer's own entry, so a page that kept the picture of the
        // previous choice would fail.
        EXPECT_EQ(page->ReactionImage->sprite, game->ListOfInterraction[static_cast<size_t>(i)].ReactionImage);
        h.Seconds(0.4f);
        if (i == 1) break;
        // Trying again returns to the question and counts the wrong answer.
        ASSERT_TRUE(h.Tap(page->control->GetGameObject()));
        EXPECT_TRUE(game->QuestionPage->ActiveSelf());
        EXPECT_FALSE(Shown(page));
    }
    // Two wrong answers were given and sent back, yet none is counted while errors are not
    // limited.
    EXPECT_EQ(game->Errors(), 0) << "the scene allows any number of attempts";
    ASSERT_TRUE(h.Tap(game->CorrectInteractionPage->control->GetGameObject()));
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(MctFixture, TheAllowedAttemptsEndTheSceneAfterTooManyWrongAnswers) {
    Load(Answers(2, 0));
    // Set after Load, so that the launch cannot overwrite the limit. With a maximum of 1 a single
    // wrong answer loses, which is read once the page's control has been tapped.
    game->canHaveError = true;
    game->maximumErrors = 1;
    Play();
    Choose(1);
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(game->IncorrectInteractionPage->control->GetGameObject()));
    EXPECT_EQ(game->State(), GameState::LOSE);
}

TEST(MultipleChoiceText, WhichAssetsMakeTheAnswers) {
    // A null `logged` means that no message is checked, not that the log must be empty. `assets`
    // is a function because the pictures are written to the folder of the scene that the case is
    // run in.
    struct Case {
        const char* what;
        std::function<std::vector<Rovanter::Asset>(MctScene&)> assets;
        std::vector<std::string> labels;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"four texts, three reactions",
         [](MctScene& s) {
             auto a = s.Answers(4, 0);
             // Only one of the fourth answer's four values is taken away, which is enough to drop
             // the whole answer: three are left.
             std::erase_if(a, [](const Rovanter::Asset& x) { return x.key == "text-reaction-3"; });
             return a;
         },
         {"Réponse 0", "Réponse 1", "Réponse 2"}, "the first 3 answers are shown"},
        {"an answer of group Values",
         [](MctScene& s) {
             auto a = s.Answers(2, 0);
             // Index 2 would carry on the series 0, 1, so the group is the only thing that keeps
             // this text out.
             a.push_back(MakeAsset("text-interaction-2", "Intrus", "Text", {}, {}, "Values"));
             return a;
         },
         {"Réponse 0", "Réponse 1"}, nullptr},
        {"the button picture first",
         [](MctScene& s) {
             auto a = s.Answers(2, 1);
             // Put in front of the answers, where it would shift them if they were matched by
             // position.
             a.insert(a.begin(), s.Dynamic("image-buttoninteraction", "/files/b.png", "Image"));
             return a;
         },
         {"Réponse 0", "Réponse 1"}, nullptr},
        {"indices out of order",
         [](MctScene& s) {
             auto a = s.Answers(3, 2);
             // This also reverses the four values within each answer, so only the index in the key
             // can bring them back together and in order.
             std::reverse(a.begin(), a.end());
             return a;
         },
         {"Réponse 0", "Réponse 1", "Réponse 2"}, nullptr},
        {"no right answer",
         [](MctScene& s) { return s.Answers(2, -1); },
         {"Continuer"}, "no answer is right; the choice is refused"},
        {"no answer", [](MctScene&) { return std::vector<Rovanter::Asset>{}; }, {"Continuer"}, "the scene has no answer"},
    };
    for (const Case& c : cases) {
        MctScene s;
        s.Load(c.assets(s));
        EXPECT_EQ(s.Labels(), c.labels) << c.what;
        if (c.logged) {
            EXPECT_TRUE(s.h.log().ContainsSubstring(c.logged)) << c.what;
        }
        // Cases with a single label are passed over: there the one "Continuer" button stands in
        // for the answers and has no reaction text of this form.
        for (size_t i = 0; i < s.game->ListOfInterraction.size() && c.labels.size() > 1; ++i)
            EXPECT_EQ(s.game->ListOfInterraction[i].ReactionText, "Réaction " + std::to_string(i)) << c.what << " keeps each answer's values";
        s.Play();
        // Also run for the refused choices, because a record without a usable answer must still
        // leave a scene that can be won.
        EXPECT_TRUE(Rovanter::MultipleChoice::Solve(s.h)) << c.what;
        EXPECT_EQ(s.game->State(), GameState::WIN) << c.what;
    }
}

}  // namespace
