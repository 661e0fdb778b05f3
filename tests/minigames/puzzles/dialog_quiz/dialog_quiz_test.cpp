/*
 * Asks a question with up to three answers and checks what a tap on one announces. Record turns a
 * list of answers into a scene, DialogQuizScene loads it and counts the win and loss events, and
 * the fixture joins that to the test class. The counters matter because a right answer raises its
 * event while the game's state stays at play.
 */
#include <gtest/gtest.h>

#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"
#include "minigames/puzzles/dialog_quiz/descriptor.h"
#include "tests/support/game_scene.h"

namespace {
using Orvik::MiniGames::GameState;
using RovanterTest::MakeAsset;

// The tag tells whether the answer is right. It stays text so that cases can give capitals, or
// words that are neither true nor false.
struct Answer {
    std::string text, tag;
};
Rovanter::Scene Record(const std::vector<Answer>& answers) {
    Rovanter::Scene s;
    s.key = "scene-quiz";
    s.assets.push_back(MakeAsset(std::string(Rovanter::DialogQuiz::kQuestionKey), "Où dort le hibou ?"));
    for (size_t i = 0; i < answers.size(); ++i)
        s.assets.push_back(MakeAsset("text-answer-" + std::to_string(i), answers[i].text, "Text", answers[i].tag, {}, "Dynamic"));
    // Of group "Values", an answer key is not an answer.
    s.assets.push_back(MakeAsset("text-answer-values", "Pas une réponse", "Text", "true", {}, "Values"));
    return s;
}

// Kept apart from the test class so that a plain test can make a new one for each case in a loop.
struct DialogQuizScene : RovanterTest::GameScene<DialogQuizz> {
    int wins = 0, losses = 0;
    void Load(const std::vector<Answer>& answers) {
        GameScene::Load(Rovanter::DialogQuiz::Descriptor(), "DialogQuizz", Record(answers));
        // The game exists only once the base Load has run. The listeners hold this object's
        // address, so it must not move while they are registered.
        game->onGameWinEvent.AddListener([this] { ++wins; });
        game->onGameLostEvent.AddListener([this] { ++losses; });
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (auto& b : game->answerButtons) out.push_back(b->GetGameObject().Find("AnswerText")->GetComponent<Engine::Text>()->text);
        return out;
    }
    void Answer(int i) { ASSERT_TRUE(h.Tap(game->answerButtons[static_cast<size_t>(i)]->GetGameObject())); }
};
struct DialogQuizFixture : testing::Test, DialogQuizScene {};

TEST_F(DialogQuizFixture, TheRightAnswerAnnouncesTheWinAtOnceWithoutChangingTheState) {
    Load({{"Dans le puits", "false"}, {"Dans le clocher", "TRUE"}});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Dans le puits", "Dans le clocher"}));
    EXPECT_EQ(h.Find("Canvas/Bubble/Question")->GetComponent<Engine::Text>()->text, "Où dort le hibou ?");
    Play();
    Answer(1);
    // Read straight after the tap, with no time let pass in between.
    EXPECT_EQ(wins, 1) << "no win delay";
    EXPECT_EQ(game->State(), GameState::PLAY);
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, 3));
    Answer(0);
    EXPECT_EQ(losses, 0) << "the popup covers the answers";
}

TEST_F(DialogQuizFixture, AWrongAnswerAnnouncesTheLossAndRetryingAsksAgain) {
    Load({{"Dans le puits", "false"}, {"Dans le clocher", "true"}});
    Play();
    Answer(0);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    h.Seconds(0.5f);
    Answer(1);
    // The counters run on across a retry, so this win stands beside the one loss from before.
    EXPECT_EQ(wins, 1);
}

TEST(DialogQuiz, AtMostThreeAnswersAndTheRightOneAlwaysAmongThem) {
    struct Case {
        std::vector<Answer> answers;
        std::vector<std::string> shown;
        const char* logged;
    };
    // In the first case B is already among the first three and D is dropped. In the second D is
    // right but fourth, so it replaces C, the last one shown. An answer with an unreadable tag is
    // still offered. A refused quiz shows a single button, which wins.
    const std::vector<Case> cases = {
        {{{"A", "false"}, {"B", "true"}, {"C", "false"}, {"D", "false"}}, {"A", "B", "C"}, "4 answers and room for 3"},
        {{{"A", "false"}, {"B", "false"}, {"C", "false"}, {"D", "true"}}, {"A", "B", "D"}, "the right answer \"D\" takes the place of \"C\""},
        {{{"A", "oui"}, {"B", "true"}}, {"A", "B"}, "the tag \"oui\" is neither true nor false"},
        {{{"A", "false"}, {"B", "false"}}, {"Continuer"}, "no answer is right; the quiz is refused"},
        {{}, {"Continuer"}, "the scene has no answer; the quiz is refused"},
    };
    for (const Case& c : cases) {
        DialogQuizScene s;
        s.Load(c.answers);
        EXPECT_EQ(s.Labels(), c.shown);
        EXPECT_TRUE(s.h.log().ContainsSubstring(c.logged)) << c.logged;
        s.Play();
        EXPECT_TRUE(Rovanter::DialogQuiz::Solve(s.h));
        EXPECT_EQ(s.wins, 1) << "every scene can be won";
    }
}

}  // namespace
