/*
 * Plays the picture quiz by simulated taps, from a hand-built scene record to the win or lose
 * popup. Open loads a game and sets the pointer that later steps use, the test then fills the
 * shared record with tagged pictures, and Launch hands that record to the game, so assets must be
 * in place before it. After Play, Touch presses one of the game's buttons, and the tests read the
 * state, the marks, the error count and the log. The cases cover right and wrong tags, pictures
 * that do not count, an unreadable picture, the retry and the solver.
 */
#include "minigames/puzzles/image_quiz/descriptor.h"
#include "minigames/puzzles/image_quiz/image_quiz_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::ImageQuizz;

struct QuizFixture : PictureGames::SceneRecordFixture {
    ImageQuizz* game = nullptr;

    // Only loads the game. The record is filled afterwards and takes effect at Launch, so a test
    // must call both, in that order.
    void Open(const std::string& type) {
        game = Load<ImageQuizz>(Rovanter::ImageQuiz::Descriptor(), type);
        ASSERT_NE(game, nullptr);
    }
    // The tag is optional so that a picture with no tag at all can be told apart from one whose
    // tag is merely empty.
    Rovanter::Asset Answer(const std::string& key, std::optional<std::string> tag, Engine::Color color = Engine::Color::Rgba8(90, 90, 200)) {
        Rovanter::Asset a = Picture(key, color);
        a.group = "Values";
        a.tag = std::move(tag);
        return a;
    }
    // The index counts from 0 while the picture keys count from 1: Touch(1) presses the button
    // that shows "button-image-2".
    void Touch(int button) { ASSERT_TRUE(h.Tap(game->ImageButtons[static_cast<size_t>(button)].Button->GetGameObject())); }
};

struct AnswerCase {
    std::string type;
    int touched;
    GameState reached;
};
class Answers : public testing::Test, public QuizFixture, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, TheFirstTouchDecidesRightWinsAndAnyOtherTagLoses) {
    Open(GetParam().type);
    record.authorizedAttempt = 3;  // a wrong answer loses at once all the same
    // Tags are matched whatever their case: "TRUE" and "True" both win, while "no" loses just as
    // "false" does.
    record.assets = {Answer("button-image-1", "false"), Answer("button-image-2", "TRUE"), Answer("button-image-3", "no"),
                     Answer("button-image-4", "True"), Value("question", "Laquelle est la bonne ?")};
    Launch(*game);
    EXPECT_EQ(game->question->text, "Laquelle est la bonne ?");
    Play(*game);
    Touch(GetParam().touched);
    EXPECT_EQ(game->State(), GetParam().reached);
    EXPECT_EQ(game->Errors(), 0) << "a wrong picture counts no error";
    EXPECT_TRUE(game->marks[static_cast<size_t>(GetParam().touched)]->GetGameObject().ActiveSelf()) << "the choice is marked";
    const bool won = GetParam().reached == GameState::WIN;
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Info, won ? "CorrectAnswerClicked" : "IncorrectAnswerClicked"));
    EXPECT_FALSE(h.log().Contains(Engine::LogLevel::Info, won ? "IncorrectAnswerClicked" : "CorrectAnswerClicked"))
        << "the authored answers were replaced, not added to";
    // The state changes at the touch but the popup may come later, so it is waited for instead of
    // checked at once.
    EXPECT_TRUE(h.Until([&] { return Rovanter::IsShown(won ? refs.winPopup : refs.losePopup); }, 2));
}

// Indexes 0 to 3 meet the tags "false", "TRUE", "no" and "True" in turn; the landscape scene
// repeats one win and one loss.
INSTANTIATE_TEST_SUITE_P(ImageQuiz, Answers,
                         testing::Values(AnswerCase{"ImageQuizz", 0, GameState::LOSE}, AnswerCase{"ImageQuizz", 1, GameState::WIN},
                                         AnswerCase{"ImageQuizz", 2, GameState::LOSE}, AnswerCase{"ImageQuizz", 3, GameState::WIN},
                                         AnswerCase{"ImageQuizz_Landscape", 1, GameState::WIN},
                                         AnswerCase{"ImageQuizz_Landscape", 2, GameState::LOSE}),
                         [](const auto& p) { return std::to_string(p.index); });

class QuizTest : public testing::Test, public QuizFixture {};

TEST_F(QuizTest, OnlyTaggedValuePicturesNamedButtonImageAreAnswersAndTooFewWireNothing) {
    Open("ImageQuizz");
    Rovanter::Asset otherGroup = Answer("button-image-5", "true");
    otherGroup.group = "Dynamic";
    // The wrong group, the wrong name and the missing tag each take a picture out, so at most
    // three of the six are left, fewer than the four answers a full quiz wires.
    record.assets = {Answer("button-image-1", "true"), Answer("button-image-2", ""), Answer("background", "true"), otherGroup,
                     Answer("button-image-3", std::nullopt), Answer("button-image-4", "false")};
    Launch(*game);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Error, "ImageButton count don't match ImageButtonJSon count"));
    EXPECT_EQ(game->WiredButtons(), 0);
    Play(*game);
    // Every button is touched, the one for the right answer too, to show that a count mismatch
    // wires none of them rather than a part.
    for (int i = 0; i < Rovanter::ImageQuiz::kButtons; ++i) Touch(i);
    EXPECT_EQ(game->State(), GameState::PLAY) << "no button decides";
}

TEST_F(QuizTest, AnUnreadablePictureKeepsItsPlaceAndTheRetryAfterALossOpensTheButtonsAgain) {
    Open("ImageQuizz");
    record.assets = {Answer("button-image-1", "false"), Answer("button-image-2", "true"), Answer("button-image-3", "false")};
    Rovanter::Asset broken = Picture("button-image-4", Engine::Color::White(), 8, 8, true);
    broken.group = "Values";
    broken.tag = "false";
    record.assets.push_back(broken);
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateImageQuizzGame] scene \"scene-test\", key \"button-image-4\": the picture cannot be read"));
    // The unreadable picture still counts as an answer. Were it dropped, only three would remain
    // and, as in the test above, nothing would be wired.
    EXPECT_EQ(game->WiredButtons(), 4);
    Play(*game);
    Touch(3);
    EXPECT_EQ(game->State(), GameState::LOSE);
    EXPECT_TRUE(game->marks[1]->GetGameObject().ActiveSelf()) << "after a wrong answer the right one is shown";
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 2));
    h.Seconds(0.5f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    // The retry must clear the marks of the lost round, or the right picture would be given away
    // before the touch.
    EXPECT_FALSE(game->marks[1]->GetGameObject().ActiveSelf());
    Touch(1);
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(QuizTest, TheSolverTouchesTheAnswerTheRecordMarksRight) {
    Open("ImageQuizz_Landscape");
    // The right answer is the last one, so a solver that just pressed the first button would lose
    // here.
    record.assets = {Answer("button-image-1", "false"), Answer("button-image-2", "false"), Answer("button-image-3", "false"),
                     Answer("button-image-4", "true")};
    Launch(*game);
    Play(*game);
    EXPECT_TRUE(Rovanter::ImageQuiz::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace
