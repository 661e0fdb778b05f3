/*
 * Plays the typed-answer puzzle from the scene's assets to its win or loss, by on-screen keys, by
 * a physical keyboard and by the solver. A test loads assets, starts the game, touches the field
 * to bring up the keyboard, types and then validates, which is when the text is judged. Other
 * tests stop at the layout, which depends on whether the scene gives a text, a sound or a code
 * picture. The last one follows the sound button through play and pause.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_device.h"
#include "minigames/puzzles/encode_answer/answer_game.h"
#include "minigames/puzzles/encode_answer/descriptor.h"
#include "minigames/puzzles/encode_answer/on_screen_keyboard.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {
using Orvik::MiniGames::AnswerGame;
using Orvik::MiniGames::GameState;
using Rovanter::EncodeAnswer::OnScreenKeyboard;
using RovanterTest::MakeAsset;

// Kept apart from the test fixture so that a test can build a fresh scene for each pass of a loop.
struct AnswerScene : RovanterTest::GameScene<AnswerGame> {
    RovanterTest::TempDir dir;
    // Hides the base class's Load, which is why the call below has to name GameScene. The second
    // parameter picks the kind of game, as the layout differs between them.
    void Load(std::vector<Rovanter::Asset> assets, const std::string& type = "EncodeAnswer") {
        Rovanter::Scene s;
        s.key = "scene-answer";
        s.assets = std::move(assets);
        GameScene::Load(Rovanter::EncodeAnswer::Descriptor(), type, s);
    }
    void TapField() {
        ASSERT_TRUE(h.Tap(game->AnswerField->GetGameObject()));
        h.Frames(1);
    }
    // Types on the screen's keyboard, key by key.
    void TypeKeys(const std::vector<std::string>& keys) {
        auto* keyboard = h.world().FindObjectOfType<OnScreenKeyboard>();
        ASSERT_NE(keyboard, nullptr) << "the keyboard is up";
        for (const auto& k : keys) {
            Engine::Button* key = keyboard->KeyFor(k);
            ASSERT_NE(key, nullptr) << k;
            ASSERT_TRUE(h.Tap(key->GetGameObject()));
        }
    }
    void Validate() { ASSERT_TRUE(h.Tap(game->validateButton->GetGameObject())); }
    // A block without a panel counts as not shown.
    bool Shown(const Orvik::MiniGames::QuestionBlock& b) { return b.Panel && b.Panel->ActiveSelf(); }
};
struct AnswerFixture : testing::Test, AnswerScene {};

TEST_F(AnswerFixture, TheOnScreenKeyboardRisesTypesAndARightAnswerWins) {
    Load({MakeAsset("text-question-encodeanswer", "Qui répète sans comprendre ?"), MakeAsset("answer-1", "écho")});
    Play();
    EXPECT_FALSE(game->keyboard->ActiveSelf());
    TapField();
    EXPECT_TRUE(game->keyboard->ActiveSelf()) << "touching the field brings the keyboard up";
    // The second o is there to be erased: l'échoo becomes l'écho. The article before the answer
    // also has to be let go of for the win.
    TypeKeys({"l", "'", "é", "c", "h", "o", "o", OnScreenKeyboard::kBackspace});
    EXPECT_EQ(game->AnswerField->text(), "l'écho");
    Validate();
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(game->AnswerField->text(), "l'echo") << "the player sees the accent-free text";
}

TEST_F(AnswerFixture, AWrongAnswerLosesAtOnceAndEmptiesTheField) {
    Load({MakeAsset("answer-1", "écho")});
    // Errors are allowed here, five of them, to show that this game does not use up an allowance
    // before it loses.
    game->canHaveError = true;
    game->maximumErrors = 5;
    Play();
    TapField();
    TypeKeys({"o", "m", "b", "r", "e"});
    Validate();
    EXPECT_EQ(game->State(), GameState::LOSE);
    EXPECT_EQ(game->Errors(), 0) << "no error count: the loss is direct";
    EXPECT_EQ(game->AnswerField->text(), "");
    // The popup takes time to come, so the wait is bounded at 3 seconds and stops as soon as it is
    // shown.
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 3));
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    EXPECT_FALSE(game->keyboard->ActiveSelf()) << "a new attempt starts with the keyboard down";
}

TEST_F(AnswerFixture, APhysicalKeyboardTypesIntoTheFieldAndEnterValidates) {
    Load({MakeAsset("answer-1", "horloge")});
    Play();
    TapField();
    // Goes to the field touched just before. The field keeps the text exactly as typed; ignoring
    // the capitals and the lone exclamation mark is left to the matching.
    h.world().input.TextEntered("Une HORLOGE !");
    h.Frames(1);
    EXPECT_EQ(game->AnswerField->text(), "Une HORLOGE !");
    h.world().input.SubmitPressed();
    h.Frames(1);
    EXPECT_EQ(game->State(), GameState::WIN);
}

TEST_F(AnswerFixture, TheStrictSettingKeepsTheExactForm) {
    Load({MakeAsset("answer-1", "horloge"), MakeAsset("matching-encodeanswer", "STRICT")});
    // Read before Play, so the setting is already applied when the scene has loaded. Its value is
    // written in capitals and is still recognised.
    EXPECT_FALSE(game->IsForgiving);
    Play();
    TapField();
    h.world().input.TextEntered("horloge!");
    h.Frames(1);
    Validate();
    EXPECT_EQ(game->State(), GameState::LOSE) << "punctuation stuck to the word decides under the strict form";
}

// Each case checks all the blocks and not just the expected one, so two shown together would fail.
// The table covers no block, the text alone and the code picture; the layouts with a sound are
// left to the sound button's test, which needs an audio device.
TEST(EncodeAnswer, TheLayoutFollowsWhatTheSceneGives) {
    RovanterTest::TempDir dir;
    const std::string picture = RovanterTest::WritePicture(dir.Path() / "code.png", Engine::Color::Rgba8(200, 180, 40));
    auto code = MakeAsset("image-code-billet", "/files/code.png", "Image");
    // The game loads the picture from this local file, while the asset's value keeps the path the
    // scene would give.
    code.localPath = picture;
    struct Case {
        const char* what;
        std::vector<Rovanter::Asset> assets;
        std::string type;
        int block;  // 0 none, 1 text, 2 sound, 3 both, 4 code picture
    };
    const std::vector<Case> cases = {
        {"a text", {MakeAsset("text-question-encodeanswer", "Qui suis-je ?"), MakeAsset("answer-1", "moi")}, "EncodeAnswer", 1},
        {"nothing to ask", {MakeAsset("answer-1", "moi")}, "EncodeAnswer", 0},
        {"a code picture", {code, MakeAsset("text-question-x", "ignorée"), MakeAsset("answer-1", "moi")}, "CodeGame", 4},
    };
    for (const Case& c : cases) {
        AnswerScene s;
        s.Load(c.assets, c.type);
        EXPECT_EQ(s.Shown(s.game->OnlyQuestionBlock), c.block == 1) << c.what;
        EXPECT_EQ(s.Shown(s.game->OnlySoundBlock), c.block == 2) << c.what;
        EXPECT_EQ(s.Shown(s.game->QuestionSoundBlock), c.block == 3) << c.what;
        EXPECT_EQ(s.game->CodeImage->GetGameObject().ActiveSelf(), c.block == 4) << c.what;
        if (c.block == 1) {
            EXPECT_EQ(s.game->OnlyQuestionBlock.Question->text, "Qui suis-je ?");
        }
        if (c.block == 4) {
            // The width of the picture written above, which shows that the scene's own file was
            // loaded.
            EXPECT_EQ(s.game->CodeImage->sprite->texture->Width(), 8);
        }
    }
}

TEST_F(AnswerFixture, ASceneWithoutAcceptedAnswersTakesAnyAnswer) {
    // The answer is made of spaces, so nothing is left of it. Dropping it leaves the list empty,
    // and an empty list accepts any text; otherwise the scene could not be won.
    Load({MakeAsset("text-question-encodeanswer", "Une question sans réponse"), MakeAsset("answer-1", "  ")});
    EXPECT_TRUE(h.log().ContainsSubstring("\"answer-1\": the answer is empty; it is left out"));
    EXPECT_TRUE(h.log().ContainsSubstring("the scene has no accepted answer; any answer is taken"));
    Play();
    EXPECT_TRUE(Rovanter::EncodeAnswer::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace

namespace {
TEST(EncodeAnswer, TheSoundButtonPlaysAndPausesWithItsTwoPictures) {
    for (bool withText : {true, false}) {
        // SDL reads this when the device is opened, so it has to be set before Install. The dummy
        // driver lets the test run on a machine without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AnswerScene s;
        ASSERT_TRUE(Engine::AudioDevice::Install(s.h.world()).IsOpen());
        auto sound = MakeAsset("audio-question-encodeanswer", "/files/answers/enigme.ogg", "Audio");
        // A relative path, so the clip is found when the tests run from the folder that holds
        // demo.
        sound.localPath = "demo/files/answers/enigme.ogg";
        std::vector<Rovanter::Asset> assets{sound, MakeAsset("answer-1", "écho")};
        if (withText) assets.push_back(MakeAsset("text-question-encodeanswer", "Écoutez bien."));
        s.Load(assets);
        // Skipping returns from the whole test, so the second pass is not run either.
        if (!s.game->AudioSource->clip) GTEST_SKIP() << "no sound device to decode the clip with";
        const auto& block = withText ? s.game->QuestionSoundBlock : s.game->OnlySoundBlock;
        ASSERT_TRUE(s.Shown(block)) << withText;
        EXPECT_FALSE(s.Shown(withText ? s.game->OnlySoundBlock : s.game->QuestionSoundBlock));
        EXPECT_FALSE(s.game->AudioSource->isPlaying()) << "the sound does not start by itself";
        s.Play();
        // The picture that changes sits inside the button, so the touch goes to its parent.
        Engine::GameObject& button = *block.SoundBoutton->GetGameObject().Parent();
        ASSERT_TRUE(s.h.Tap(button));
        // The picture shows what the next touch will do: pause while the sound plays, play once it
        // is paused.
        EXPECT_EQ(block.SoundBoutton->sprite, s.game->PauseSprite);
        EXPECT_FALSE(s.game->isInPause);
        ASSERT_TRUE(s.h.Tap(button));
        EXPECT_EQ(block.SoundBoutton->sprite, s.game->PlaySprite);
        EXPECT_TRUE(s.game->isInPause);
    }
}
}  // namespace
