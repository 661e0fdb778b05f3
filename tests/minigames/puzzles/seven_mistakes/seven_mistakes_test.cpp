/*
 * Checks the find-the-mistakes picture game from its scene record to its win and lose states. The
 * fixture loads a scene and gives it a picture as large as the game's picture area, tests add
 * mistakes as anchor and size assets, and Launch turns the record into buttons laid over the
 * picture. Touches then go through the harness, and results are read from the game object, its
 * popups and the log. Open comes before Mistake because it replaces the record's assets, and
 * Launch comes after both; Play closes the tutorial before mistakes are touched.
 */
#include "minigames/puzzles/seven_mistakes/descriptor.h"
#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MistakeButton;
using Orvik::MiniGames::MistakeGame;

struct MistakesFixture : PictureGames::SceneRecordFixture {
    MistakeGame* game = nullptr;

    // Assigns the asset list anew, so mistakes added before this call would be lost. The picture
    // area and the picture are both 1000 x 600, which makes fractions easy to turn into units: 0.1
    // of the width is 100 and 0.1 of the height is 60.
    void Open(const std::string& type) {
        game = Load<MistakeGame>(Rovanter::SevenMistakes::Descriptor(), type);
        ASSERT_NE(game, nullptr);
        game->pictureArea = {1000, 600};
        record.assets = {Picture("picture", Engine::Color::Rgba8(120, 160, 200), 1000, 600)};
    }
    // Adds a mistake as the record holds it: an anchor with the centre in fractions of the
    // picture, and a size asset tied to that anchor by refKey. Passing nullopt leaves the size
    // asset out.
    void Mistake(int i, const std::string& centre, std::optional<std::string> size = "[0.1,0.1]") {
        const std::string key = "#anchor-success-" + std::to_string(i);
        record.assets.push_back(Value(key, centre, "Anchor"));
        if (size) {
            Rovanter::Asset s = Value("size-" + std::to_string(i), *size, "Size");
            s.refKey = key;
            record.assets.push_back(s);
        }
    }
    Engine::RectTransform& Rect(size_t i) const { return *game->mistakeButtons[i]->GetComponent<Engine::RectTransform>(); }
    // Waits slightly longer than kRingSeconds, so that the next touch or check comes after the
    // button's ring.
    void Find(size_t i) {
        ASSERT_TRUE(h.Tap(game->mistakeButtons[i]->GetGameObject()));
        h.Seconds(MistakeButton::kRingSeconds + 0.05f);
    }
    // Turns a fraction of the picture into a point to touch, using the picture's world rectangle;
    // {0.5, 0.5} is its middle wherever the picture lies.
    Engine::Vector2 OnPicture(Engine::Vector2 fraction) const {
        const Engine::Rect r = game->GameImage->WorldRect();
        return {r.x + r.width * fraction.x, r.y + r.height * fraction.y};
    }
};

class MistakesTest : public testing::Test, public MistakesFixture {};

TEST_F(MistakesTest, AButtonCoversItsRectangleOfThePicture) {
    Open("7Mistakes");
    Mistake(0, "[0.5,0.5]", "[0.1,0.2]");
    Mistake(1, "[0.25,0.75]");
    Launch(*game);
    ASSERT_EQ(game->mistakeButtons.size(), 2u);
    auto near = [](Engine::Vector2 a, Engine::Vector2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
    EXPECT_TRUE(near(game->GameImage->rect().size(), {1000, 600}));
    EXPECT_TRUE(near(Rect(0).anchoredPosition, {0, 0}));
    EXPECT_TRUE(near(Rect(0).rect().size(), {100, 120}));
    // Positions count from the picture's centre: (0.25 - 0.5) * 1000 = -250 and (0.75 - 0.5) * 600
    // = 150.
    EXPECT_TRUE(near(Rect(1).anchoredPosition, {-250, 150}));
    EXPECT_EQ(game->totalMistakes, 2);
}

struct Orientation {
    std::string type;
};
class SevenFound : public testing::Test, public MistakesFixture, public testing::WithParamInterface<std::string> {};

TEST_P(SevenFound, EachMistakeCountsOnceAndTheSeventhWinsAndSwitchesTheButtonsOff) {
    Open(GetParam());
    // Centres run from 0.1 to 0.82 in steps of 0.12 and each rectangle is 0.1 wide, so 0.02 of the
    // width stays free between neighbours and a tap on one centre cannot land on another button.
    for (int i = 0; i < 7; ++i) Mistake(i, "[" + std::to_string(0.1 + 0.12 * i) + ",0.5]");
    Launch(*game);
    Play(*game);
    ASSERT_EQ(game->mistakeButtons.size(), 7u);
    Find(0);
    Find(0);
    EXPECT_EQ(game->discoveredMistakes, 1) << "a mistake found twice counts once";
    EXPECT_EQ(game->counter->text, "1 / 7");
    EXPECT_EQ(game->Errors(), 0) << "touching a found mistake again is no error";
    for (size_t i = 1; i < 7; ++i) Find(i);
    EXPECT_EQ(game->State(), GameState::WIN);
    for (const auto& b : game->mistakeButtons) EXPECT_FALSE(b->GetComponent<Engine::Button>()->interactable);
    EXPECT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, 2));
}

INSTANTIATE_TEST_SUITE_P(SevenMistakes, SevenFound, testing::Values("7Mistakes", "7Mistakes_Landscape"));

TEST_F(MistakesTest, ATouchBesideTheMistakesLeavesAMarkerThereAndCountsAnErrorUntilTheRetryClearsThem) {
    Open("7Mistakes");
    // With two attempts, the first touch beside the mistakes is counted and the second one brings
    // LOSE.
    record.authorizedAttempt = 2;
    Mistake(0, "[0.8,0.8]");
    Mistake(1, "[0.2,0.2]");
    Launch(*game);
    Play(*game);
    // One mistake is found first so that the retry has progress to undo; the count and isClicked
    // are checked further down.
    Find(0);
    // Both touches of this test miss the two rectangles, which cover 0.75 to 0.85 and 0.15 to 0.25
    // on each axis.
    const Engine::Vector2 beside = OnPicture({0.5f, 0.5f});
    h.Tap(beside);
    EXPECT_EQ(game->Errors(), 1);
    ASSERT_EQ(game->errorMarkers.size(), 1u);
    const Engine::Vector2 at = game->errorMarkers[0]->GetComponent<Engine::RectTransform>()->position();
    EXPECT_NEAR(at.x, beside.x, 0.5f);
    EXPECT_NEAR(at.y, beside.y, 0.5f);
    h.Tap(OnPicture({0.4f, 0.6f}));
    EXPECT_EQ(game->State(), GameState::LOSE);
    ASSERT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.losePopup); }, 2));
    h.Seconds(0.5f);
    ASSERT_TRUE(h.Tap(refs.retry->GetGameObject()));
    ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 3));
    h.Frames(1);
    EXPECT_TRUE(game->errorMarkers.empty());
    // An empty list alone would not show that the marker objects have left the world, so the world
    // is searched as well.
    EXPECT_EQ(h.world().FindObjectsOfType<Orvik::MiniGames::MistakeMarker>().size(), 0u) << "the markers are gone";
    EXPECT_EQ(game->discoveredMistakes, 0);
    EXPECT_FALSE(game->mistakeButtons[0]->isClicked);
    // Winning takes both mistakes again, which shows that the one found before the retry can be
    // found a second time.
    Find(0);
    Find(1);
    EXPECT_EQ(game->State(), GameState::WIN);
}

// One faulty record and what becomes of it. `logged` is the message from the key onward, because
// the test puts the scene and the key's opening quote in front of it. `buttons` is 0 when the
// mistake is dropped and 1 when it is kept with a replaced or cut size.
struct BadMistake {
    std::string centre;
    std::optional<std::string> size;
    std::string logged;
    int buttons;
    Engine::Vector2 expectedSize;  // in picture units, when kept
};
class BadMistakes : public testing::Test, public MistakesFixture, public testing::WithParamInterface<BadMistake> {};

TEST_P(BadMistakes, AMistakeOutsideThePictureIsLeftOutAndOneOverItsEdgeIsCut) {
    Open("7Mistakes");
    Mistake(0, GetParam().centre, GetParam().size);
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateErrorsGame] scene \"scene-test\", key \"" + GetParam().logged))
        << testing::PrintToString(h.log().Texts(Engine::LogLevel::Warning));
    ASSERT_EQ(static_cast<int>(game->mistakeButtons.size()), GetParam().buttons);
    if (GetParam().buttons == 1) {
        const Engine::Rect r = Rect(0).rect();
        EXPECT_NEAR(r.width, GetParam().expectedSize.x, 0.5f);
        EXPECT_NEAR(r.height, GetParam().expectedSize.y, 0.5f);
        const Engine::Rect picture = game->GameImage->rect();
        const Engine::Vector2 p = Rect(0).anchoredPosition;
        EXPECT_GE(p.x - r.width / 2, picture.xMin() - 0.5f);
        EXPECT_LE(p.x + r.width / 2, picture.xMax() + 0.5f);
    }
}

// A centre that lies outside or is no position drops the mistake, while a missing size or one with
// a zero side gives 100 x 60 on this picture. In the last case the rectangle runs from 0.85 to
// 1.05, so it is cut at 1 and keeps 0.15 * 1000 = 150 in width; its height stays 0.2 * 600 = 120.
INSTANTIATE_TEST_SUITE_P(SevenMistakes, BadMistakes,
                         testing::Values(BadMistake{"[1.4,0.5]", "[0.1,0.1]", "#anchor-success-0\": [1.4,0.5] lies outside the picture", 0, {}},
                                         BadMistake{"[0.5,-0.1]", "[0.1,0.1]", "#anchor-success-0\": [0.5,-0.1] lies outside", 0, {}},
                                         BadMistake{"middle", "[0.1,0.1]", "#anchor-success-0\": \"middle\" is not a position", 0, {}},
                                         BadMistake{"[0.5,0.5]", std::nullopt, "#anchor-success-0\": no size refers to it", 1, {100, 60}},
                                         BadMistake{"[0.5,0.5]", "[0,0.2]", "size-0\": \"[0,0.2]\" is no size", 1, {100, 60}},
                                         BadMistake{"[0.95,0.5]", "[0.2,0.2]", "#anchor-success-0\": its rectangle reaches over the picture's edge", 1,
                                                    {150, 120}}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(MistakesTest, NoMistakeRefusesTheSceneAndTheSolverFindsEveryMistakeOfTheRecord) {
    Open("7Mistakes_Landscape");
    Launch(*game);
    EXPECT_TRUE(h.log().ContainsSubstring("step refuses scene \"" + record.key.value_or("") + "\": key \"anchor-success\": no mistake to find"));
    EXPECT_TRUE(game->IsRefused());
    // Keeps just the picture at the front of the list. The same game object is then launched
    // again, so a refusal must not outlast a record that has mistakes.
    record.assets.resize(1);
    // Gives 0.2, 0.4, 0.6 and 0.8 by writing the digit after the point, which works up to i = 3;
    // the next value would read 0.10.
    for (int i = 0; i < 4; ++i) Mistake(i, "[0." + std::to_string(2 + 2 * i) + ",0.3]");
    Launch(*game);
    Play(*game);
    EXPECT_TRUE(Rovanter::SevenMistakes::Solve(h));
    h.Seconds(0.5f);
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_EQ(game->Errors(), 0);
}

}  // namespace
