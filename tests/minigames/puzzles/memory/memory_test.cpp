/*
 * Tests the card matching game by dealing from a scene record, touching cards and letting harness
 * time pass. The fixture loads the engine scene in SetUp; a test then fills the record, launches
 * it and closes the tutorial with Play. ByCategory finds matching and wrong cards wherever the
 * deal put them, and Turn touches them. Two waits run through the timing tests: ResetTime after a
 * wrong card and TimeToClickOnAllCards for the whole attempt. The parameterised suites launch with
 * bad values or grids and compare the warning with the settings that result.
 */
#include <map>

#include "minigames/puzzles/memory/descriptor.h"
#include "minigames/puzzles/memory/memory_card.h"
#include "minigames/puzzles/memory/memory_game.h"
#include "tests/minigames/puzzles/scene_record_fixture.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MemoryCard;
using Orvik::MiniGames::MemoryGame;

struct MemoryFixture : testing::Test, PictureGames::SceneRecordFixture {
    MemoryGame* game = nullptr;

    // The game exists before the record is launched, so a test can still set its fields, as
    // BadValues does, or read the authored ones, as BadGrids does. If the ASSERT fails here, gtest
    // skips the test body.
    void SetUp() override {
        game = Load<MemoryGame>(Rovanter::Memory::Descriptor(), "Memory");
        ASSERT_NE(game, nullptr);
        record.key = "scene-cards";
        record.gridDefinition = "[260,300]";
    }
    // `pictures` categories, each on `perSet` cards, with the given waits.
    void Configure(int pictures, int perSet, float resetTime = 1, float allCards = 4, std::vector<Rovanter::Asset> more = {}) {
        // Assets are appended to the record without clearing it, so a second call in the same test
        // has to empty record.assets first. Category ids ct0, ct1 and so on follow this order.
        for (int i = 0; i < pictures; ++i)
            record.assets.push_back(Picture("image-card-" + std::to_string(i), Engine::Color::Rgba8(40 * i, 200 - 30 * i, 90)));
        record.assets.push_back(Value("cardsbycategory", std::to_string(perSet)));
        // Numbers travel as text, as in any record: 1.0f is written as "1.000000", while the count
        // per set above has no decimals and so passes as a whole number.
        record.assets.push_back(Value("resettime", std::to_string(resetTime)));
        record.assets.push_back(Value("timetoclickonallcards", std::to_string(allCards)));
        for (auto& a : more) record.assets.push_back(std::move(a));
        Launch();
    }
    void Launch() { SceneRecordFixture::Launch(*game); }
    void Play() { SceneRecordFixture::Play(*game); }
    // The pointers are borrowed from the game. After another launch or a reset the map has to be
    // built again, since the cards are dealt anew.
    std::map<std::string, std::vector<MemoryCard*>> ByCategory() const {
        std::map<std::string, std::vector<MemoryCard*>> out;
        for (MemoryCard* c : game->Cards()) out[c->LinkedCategory().CategoryId].push_back(c);
        return out;
    }
    // The 0.05 s after the tap counts towards the game's waits: turning two cards uses up about
    // 0.1 s.
    void Turn(MemoryCard* card) {
        ASSERT_TRUE(h.Tap(card->GetGameObject()));
        h.Seconds(0.05f);
    }
    // Lets time run until no card is moving, for 3 s at the most, and returns false if one still
    // is. Called before the next touch so that it does not land on a card in the middle of a turn.
    bool Settled() {
        return h.Until([&] {
            for (MemoryCard* c : game->Cards())
                if (c->IsMoving()) return false;
            return true;
        }, 3);
    }
};

TEST_F(MemoryFixture, TwoByTwoRemovesEachSetInPlaceAndTheLastSetWins) {
    Configure(2, 2);
    Play();
    ASSERT_EQ(game->Cards().size(), 4u);
    auto sets = ByCategory();
    ASSERT_EQ(sets.size(), 2u);
    // Taken before any card is removed, so the comparison further down would catch a layout that
    // closes the gaps.
    std::vector<Engine::Vector2> places;
    for (MemoryCard* c : game->Cards()) places.push_back(c->GetComponent<Engine::RectTransform>()->position());
    for (MemoryCard* c : sets["ct0"]) Turn(c);
    // About 0.8 s after the first touch, still under the ResetTime of 1 s and the 4 s limit: the
    // cards are gone because the set is complete, not because a wait ran out.
    h.Seconds(0.7f);
    for (MemoryCard* c : sets["ct0"]) {
        EXPECT_TRUE(c->IsRemoved());
        EXPECT_EQ(c->GetComponent<Engine::Image>()->color, Engine::Color::Clear()) << "a removed card is transparent";
        EXPECT_FALSE(c->GetComponent<Engine::Button>()->interactable);
        EXPECT_FALSE(c->IsFaceUp());
    }
    // A finished set ends the attempt: the count of touches returns to 0, while the count of
    // finished sets stays.
    EXPECT_EQ(game->CliksOnCards(), 0);
    EXPECT_EQ(game->FlippedCategories(), 1);
    Turn(sets["ct0"][0]);
    EXPECT_EQ(game->CliksOnCards(), 0) << "a dead cell takes no touch";
    const auto cards = game->Cards();
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->GetComponent<Engine::RectTransform>()->position(), places[i]) << "every card keeps its place";
    for (MemoryCard* c : sets["ct1"]) Turn(c);
    // The win is expected right after the last touch, but the popup is given up to 2 s to appear.
    EXPECT_EQ(game->State(), GameState::WIN);
    EXPECT_TRUE(h.Until([&] { return Rovanter::IsShown(refs.winPopup); }, 2));
}

// With two cards to a set, the first and the wrong card already fill the attempt and a third touch
// turns nothing; with three to a set there is room for one more.
struct WaitCase {
    int perSet;
    bool thirdTurns;  // during the wrong-card wait
};
// MemoryFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second, ambiguous Test base.
class WrongCardWait : public MemoryFixture, public testing::WithParamInterface<WaitCase> {};

TEST_P(WrongCardWait, AWrongCardWaitsResetTimeThenTheAttemptTurnsBack) {
    // The limit of 10 s is out of reach, which leaves ResetTime as the only wait that can turn
    // cards back. Three pictures are needed for two different wrong cards.
    Configure(3, GetParam().perSet, 1.0f, 10);
    Play();
    auto sets = ByCategory();
    MemoryCard* first = sets["ct0"][0];
    MemoryCard* wrong = sets["ct1"][0];
    MemoryCard* third = sets["ct2"][0];
    Turn(first);
    Turn(wrong);
    // True in both cases, although with two to a set the third touch below turns nothing: this
    // flag alone does not tell whether a card will turn.
    EXPECT_TRUE(game->CanBeFliped());
    h.Seconds(0.5f);
    Turn(third);
    EXPECT_EQ(third->IsFaceUp(), GetParam().thirdTurns) << "only a set's worth of cards may be face up";
    // A third wrong card restarts the wait: it turns back a whole ResetTime after itself.
    h.Seconds(0.6f);
    // Counted from the first touch, the wrong card came at about 0.05 s, the third at 0.6 s, and
    // it is now about 1.25 s. With two to a set the wait ended near 1.05 s and the first card is
    // down; with three it runs on to about 1.6 s.
    EXPECT_EQ(first->IsFaceUp(), GetParam().thirdTurns);
    h.Seconds(0.6f);
    // Now about 1.85 s, past the end of the wait in both cases.
    EXPECT_FALSE(first->IsFaceUp());
    EXPECT_FALSE(wrong->IsFaceUp());
    EXPECT_FALSE(third->IsFaceUp());
    EXPECT_EQ(game->CliksOnCards(), 0);
    EXPECT_FALSE(game->IsFlipStarted());
    ASSERT_TRUE(Settled());
    Turn(wrong);
    EXPECT_TRUE(wrong->IsFaceUp()) << "after the turn back cards can be turned again";
}

// The test names come from perSet, and gtest needs them unique, so another case with the same
// perSet would need a different name.
INSTANTIATE_TEST_SUITE_P(Memory, WrongCardWait, testing::Values(WaitCase{2, false}, WaitCase{3, true}),
                         [](const auto& p) { return "PerSet" + std::to_string(p.param.perSet); });

TEST_F(MemoryFixture, AnAttemptNotFinishedInTimeTurnsBackMatchedCardsIncluded) {
    Configure(2, 3, 1.0f, 2.0f);
    Play();
    auto sets = ByCategory();
    Turn(sets["ct0"][0]);
    Turn(sets["ct0"][1]);
    EXPECT_EQ(game->FlippedCards(), 2);
    // About 1.6 s into the attempt: past the ResetTime of 1 s, which matching cards do not start,
    // and short of the 2 s limit.
    h.Seconds(1.5f);
    EXPECT_TRUE(sets["ct0"][1]->IsFaceUp());
    // About 2.3 s in, so the limit of 2 s has passed and the two matching cards go back with the
    // attempt.
    h.Seconds(0.7f);
    EXPECT_FALSE(sets["ct0"][0]->IsFaceUp());
    EXPECT_FALSE(sets["ct0"][1]->IsFaceUp());
    EXPECT_EQ(game->FlippedCards(), 0);
    EXPECT_EQ(game->ActiveCategory(), "None");
}

TEST_F(MemoryFixture, TheTimeOutAlsoEndsTheWrongCardWaitSoTheNextAttemptIsNotCutShort) {
    Configure(3, 3, 1.0f, 3.0f);
    Play();
    auto sets = ByCategory();
    Turn(sets["ct0"][0]);
    h.Seconds(2.4f);
    Turn(sets["ct1"][0]);  // wrong, its wait would end after the time-out
    h.Seconds(0.7f);
    EXPECT_FALSE(sets["ct0"][0]->IsFaceUp()) << "timed out";
    ASSERT_TRUE(Settled());
    // The wrong card was touched at about 2.45 s, so its wait would have ended near 3.45 s. The
    // time-out came at 3 s and this attempt starts at about 3.2 s or later; a wait left running
    // would turn this card back within the next 1.2 s. The attempt's own limit is 3 s away.
    Turn(sets["ct2"][0]);
    h.Seconds(1.2f);
    EXPECT_TRUE(sets["ct2"][0]->IsFaceUp()) << "the new attempt's first card stays up";
}

TEST_F(MemoryFixture, AFaceUpCardTouchedAgainCountsOnceAndASingleCardSetNeverCompletes) {
    Configure(2, 1, 1.0f, 1.0f);
    Play();
    MemoryCard* card = game->Cards()[0];
    Turn(card);
    Turn(card);
    EXPECT_EQ(game->CliksOnCards(), 1);
    EXPECT_EQ(game->FlippedCategories(), 0) << "a first card never completes a set";
    // About 1.3 s after the first touch, past the 1 s limit: the card turns back instead of being
    // removed, and the scene goes on with nothing won.
    h.Seconds(1.2f);
    EXPECT_FALSE(card->IsFaceUp());
    EXPECT_FALSE(card->IsRemoved());
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(MemoryFixture, TouchesBeforePlayingTurnNothing) {
    Configure(2, 2);
    MemoryCard* card = game->Cards()[0];
    ASSERT_TRUE(Rovanter::IsShown(refs.tutorialPopup));
    // Aimed at the card's place on the screen, with the result left unchecked, because the
    // tutorial that is still shown may be what takes the touch.
    h.Tap(card->GetComponent<Engine::RectTransform>()->position());
    EXPECT_FALSE(card->IsFaceUp());
}

TEST_F(MemoryFixture, KeysMatchBySubstringInOrderAndCategoryIdsCountThePicturesBefore) {
    // Two of these keys contain two of the words looked for, so the order of the tests decides
    // their meaning. The other affixes show that a key need only contain its word.
    record.assets = {Value("my-resettime-2", "2.5"), Value("timetoclickonallcards", "7"), Picture("image-card-cardback", Engine::Color::White()),
                     Picture("image-card-9", Engine::Color::Rgba8(200, 0, 0)), Picture("xx-image-card-3", Engine::Color::Rgba8(0, 0, 200)),
                     Value("cardsbycategory-image-card", "3")};
    Launch();
    EXPECT_FLOAT_EQ(game->ResetTime, 2.5f);
    EXPECT_FLOAT_EQ(game->TimeToClickOnAllCards, 7);
    EXPECT_EQ(game->CardsPerCategory, 3) << "\"cardsbycategory\" is tested before \"image-card\"";
    ASSERT_TRUE(game->CardBack);
    EXPECT_EQ(game->CardBack->texture->name, "image-card-cardback") << "\"cardback\" is tested before \"image-card\"";
    ASSERT_EQ(game->Categories.size(), 2u);
    // The numbers in the keys play no part: image-card-9 is the first picture and becomes ct0,
    // xx-image-card-3 becomes ct1. The card back is not counted among them.
    EXPECT_EQ(game->Categories[0].CategoryId, "ct0");
    EXPECT_EQ(game->Categories[1].CategoryId, "ct1");
    EXPECT_EQ(game->Cards().size(), 6u);
    EXPECT_EQ(game->CardSize, (Engine::Vector2{260, 300}));
}

// Nothing to deal cannot be won: the scene is refused, and its game never starts.
TEST_F(MemoryFixture, NoPictureToDealRefusesTheScene) {
    record.assets = {Value("cardsbycategory", "2")};
    Launch();
    EXPECT_TRUE(h.log().ContainsSubstring("the Memory step refuses scene \"scene-cards\": key \"image-card\": no picture to deal"));
    EXPECT_TRUE(game->IsRefused());
    // The tutorial's button still takes the tap; the refusal has to hold after it and through the
    // two seconds that follow.
    ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
    h.Seconds(2);
    EXPECT_NE(game->State(), GameState::PLAY);
}

// One bad value, with the three settings expected afterwards. Those the value does not touch stay
// at what the test sets before launching.
struct BadValue {
    std::string key, value;
    std::string logged;  // part of the warning naming scene and key
    float resetTime, allCards;
    int perSet;
};
class BadValues : public MemoryFixture, public testing::WithParamInterface<BadValue> {};

TEST_P(BadValues, ABadValueIsLoggedWithSceneAndKeyAndADefaultKeepsTheGamePlayable) {
    const BadValue& c = GetParam();
    // Set by hand so that a kept value can be told apart from one that came with the engine scene.
    game->ResetTime = 1.2f;
    game->TimeToClickOnAllCards = 6;
    game->CardsPerCategory = 2;
    record.assets = {Picture("image-card-a", Engine::Color::Rgba8(200, 0, 0)), Picture("image-card-b", Engine::Color::Rgba8(0, 0, 200)),
                     Value(c.key, c.value)};
    Launch();
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateMemoryGame] scene \"scene-cards\", key \"" + c.key + "\": " + c.logged))
        << testing::PrintToString(h.log().Texts(Engine::LogLevel::Warning));
    EXPECT_FLOAT_EQ(game->ResetTime, c.resetTime);
    EXPECT_FLOAT_EQ(game->TimeToClickOnAllCards, c.allCards);
    EXPECT_EQ(game->CardsPerCategory, c.perSet);
    // Two pictures are dealt, so the count per set shows up doubled: the case of 10000 is cut to 6
    // and gives 12 cards.
    EXPECT_EQ(static_cast<int>(game->Cards().size()), 2 * c.perSet);
}

// Text that is no number, "nan" included, keeps the earlier setting. A time out of range moves to
// the nearest bound, so -3 gives 0 and 1e9 gives 120. A count of -1 keeps 2, while one that is too
// large is lowered. Names are indices because the keys repeat.
INSTANTIATE_TEST_SUITE_P(Memory, BadValues,
                         testing::Values(BadValue{"resettime", "soon", "\"soon\" is not a number", 1.2f, 6, 2},
                                         BadValue{"resettime", "nan", "\"nan\" is not a number", 1.2f, 6, 2},
                                         BadValue{"resettime", "-3", "-3 s is out of 0..30; uses 0", 0, 6, 2},
                                         BadValue{"timetoclickonallcards", "0", "0 s is out of 0.5..120; uses 0.5", 1.2f, 0.5f, 2},
                                         BadValue{"timetoclickonallcards", "1e9", "1000000000 s is out of 0.5..120; uses 120", 1.2f, 120, 2},
                                         BadValue{"cardsbycategory", "two", "\"two\" is not a whole number", 1.2f, 6, 2},
                                         BadValue{"cardsbycategory", "2.5", "\"2.5\" is not a whole number", 1.2f, 6, 2},
                                         BadValue{"cardsbycategory", "-1", "-1 cards per picture cannot be played; keeps 2", 1.2f, 6, 2},
                                         BadValue{"cardsbycategory", "10000", "10000 cards per picture are too many", 1.2f, 6, 6}),
                         [](const auto& p) { return std::to_string(p.index); });

// An empty optional is a record with no grid definition at all, which is logged as missing and not
// as malformed.
struct BadGrid {
    std::optional<std::string> grid;
    std::string logged;
};
class BadGrids : public MemoryFixture, public testing::WithParamInterface<BadGrid> {};

TEST_P(BadGrids, AMissingOrMalformedGridDefinitionKeepsTheAuthoredCardSize) {
    // Has to be read before Launch, which is where a valid definition would replace it.
    const Engine::Vector2 authored = game->CardSize;
    record.gridDefinition = GetParam().grid;
    record.assets = {Picture("image-card-a", Engine::Color::Rgba8(200, 0, 0))};
    Launch();
    EXPECT_EQ(game->CardSize, authored);
    EXPECT_TRUE(h.log().ContainsSubstring("[UpdateMemoryGame] scene \"scene-cards\", key \"gridDefinition\": " + GetParam().logged));
    // The record gives no count per set, so one picture makes two cards by the scene's own
    // setting; a bad grid does not stop the deal.
    EXPECT_EQ(game->Cards().size(), 2u);
}

// Text that does not parse as a pair and pairs that parse but are zero, negative or huge get
// different messages, so both checks are covered.
INSTANTIATE_TEST_SUITE_P(Memory, BadGrids,
                         testing::Values(BadGrid{std::nullopt, "missing"}, BadGrid{"300", "\"300\" is not [width,height]"},
                                         BadGrid{"[wide,2]", "\"[wide,2]\" is not [width,height]"}, BadGrid{"[0,0]", "\"[0,0]\" is no card size"},
                                         BadGrid{"[-300,400]", "\"[-300,400]\" is no card size"},
                                         BadGrid{"[1e30,400]", "\"[1e30,400]\" is no card size"}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(MemoryFixture, AnUnreadablePictureDealsNoCardsForItAndTheOthersStillPlay) {
    record.assets = {Picture("image-card-a", Engine::Color::Rgba8(200, 0, 0)), Value("cardsbycategory", "2")};
    record.assets.push_back(Picture("image-card-broken", Engine::Color::White(), 8, 8, true));
    Launch();
    EXPECT_TRUE(h.log().ContainsSubstring("key \"image-card-broken\": the picture cannot be read"));
    // One of the two pictures is dropped before categories are made, which leaves 1 x 2 = 2 cards.
    EXPECT_EQ(game->Categories.size(), 1u);
    EXPECT_EQ(game->Cards().size(), 2u);
}

TEST_F(MemoryFixture, MoreCardsThanTheTableHoldsShrinkToFitAndAnAbsurdDealIsCut) {
    Configure(20, 2);
    h.Frames(2);
    const auto* table = game->Grid->GetComponent<Engine::RectTransform>();
    const Engine::Rect area = table->WorldRect();
    EXPECT_EQ(game->Cards().size(), 40u);
    for (MemoryCard* c : game->Cards()) {
        const Engine::Rect r = c->GetComponent<Engine::RectTransform>()->WorldRect();
        // The corners are taken one unit inwards so that rounding at the table's edge does not
        // fail a card that fits. Two opposite corners are enough for an upright rectangle.
        EXPECT_TRUE(area.Contains({r.xMin() + 1, r.yMin() + 1}) && area.Contains({r.xMax() - 1, r.yMax() - 1})) << c->GetGameObject().name;
    }
    EXPECT_LT(game->DealtCellSize().x, 260);
    EXPECT_TRUE(h.log().ContainsSubstring("[MemoryGame] 40 cards of 260 x 300 do not fit the table"));

    // Without this the 20 earlier pictures and their values would be launched again along with the
    // new ones.
    record.assets.clear();
    Configure(40, 3);
    EXPECT_EQ(game->Cards().size(), static_cast<size_t>(Rovanter::Memory::kMaxCards));
    // 40 x 3 = 120 cards are asked for and whole sets are dealt up to the limit. Both expectations
    // hold together only while kMaxCards is a multiple of 3.
    EXPECT_EQ(game->Categories.size(), static_cast<size_t>(Rovanter::Memory::kMaxCards / 3));
    EXPECT_TRUE(h.log().ContainsSubstring("are more than a table holds"));
}

TEST_F(MemoryFixture, ResettingDealsAFullTableAgain) {
    Configure(2, 2);
    Play();
    auto sets = ByCategory();
    for (MemoryCard* c : sets["ct0"]) Turn(c);
    h.Seconds(0.7f);
    game->ResetGame();
    h.Frames(2);
    EXPECT_EQ(game->Cards().size(), 4u);
    // The cards are asked for again instead of going through `sets`, whose pointers date from
    // before the reset.
    for (MemoryCard* c : game->Cards()) EXPECT_FALSE(c->IsRemoved() || c->IsFaceUp());
    EXPECT_EQ(game->FlippedCategories(), 0);
    EXPECT_EQ(game->State(), GameState::PREGAME);
}

TEST_F(MemoryFixture, TheSolverWinsSetsOfThreeByTouchesOnly) {
    // The solver has to finish each set of three within the 5 s limit, or the attempt turns back.
    Configure(4, 3, 0.8f, 5);
    Play();
    EXPECT_TRUE(Rovanter::Memory::Solve(h));
    EXPECT_EQ(game->State(), GameState::WIN);
}

}  // namespace
