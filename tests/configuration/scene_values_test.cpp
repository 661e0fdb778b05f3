// The one reader of a step's values: what each kind of value gives, and the one warning line a
// bad value gets, naming the step, the scene and the asset.
#include "configuration/scene_values.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"

namespace {
using namespace Rovanter;
using Configuration::BoardValue;
using Configuration::SceneValues;

// Builds a text asset in French, the language the fixture's scenario uses.
Asset Value(std::string key, std::string value) {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType("Text");
    a.language = "fr";
    return a;
}

// Launches one scene through a real updater so that the reader has a step name, a scene key, a
// grid text and a title to work with. No game is assigned, and the log is cleared afterwards so
// that warnings from the launch are not taken for the reader's own.
struct ValuesFixture : testing::Test {
    Engine::Harness h;
    ScenarioUpdater& updater = h.world().CreateObject("updater").AddComponent<ScenarioUpdater>();
    ValuesFixture() {
        Scene scene;
        scene.key = "scene-v";
        scene.gridDefinition = "[4,90]";
        scene.assets = {Value("title", "Le titre")};
        Scenario scenario;
        scenario.language = "fr";
        updater.LaunchScene(scene, scenario);
        h.log().Clear();
    }
    // Member initialisers run before the constructor's body, so this reader is built before the
    // scene is launched. It still finds the title and the grid, so it must look the scene up
    // through the updater when asked, not when constructed.
    const SceneValues values{updater, "[TestGame]"};
    // Gives the latest warning, or an empty string when there is none, so a test can also demand
    // silence.
    std::string Line() {
        const auto lines = h.log().Texts(Engine::LogLevel::Warning);
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(ValuesFixture, TextsWithARangeAndAFallback) {
    struct Case {
        const char* value;
        int whole;
        float number;
        const char* line;  // the last warning (the number's), without "[TestGame] scene "scene-v", asset "k": "
    };
    // A number outside the range is moved to the nearest bound, while text that does not read
    // gives the fallback. "1e9" shows both: it is no whole number, so Int gives 9, but Float reads
    // it and clamps it to 100.
    const Case cases[] = {
        {"7", 7, 7, ""},
        {" +3 ", 3, 3, ""},
        {"150", 100, 100, "150 is out of 1..100; 100 is used"},
        {"-5", 1, 1, "-5 is out of 1..100; 1 is used"},
        {"trois", 9, 2.5f, "\"trois\" does not read; "},
        {"1e9", 9, 100, "1e9 is out of 1..100; 100 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        h.log().Clear();
        EXPECT_EQ(values.Int("k", c.value, 1, 100, 9), c.whole);
        // Float has to be called after Int, because Line returns the last warning and the expected
        // texts are those of the number.
        EXPECT_FLOAT_EQ(values.Float("k", c.value, 1, 100, 2.5f), c.number);
        const std::string line = Line();
        if (*c.line == 0)
            EXPECT_TRUE(line.empty()) << line;
        else
            EXPECT_EQ(line.rfind(std::string("[TestGame] scene \"scene-v\", asset \"k\": ") + c.line, 0), 0u) << line;
    }
    EXPECT_TRUE(values.Bool("k", "TRUE", false));
    EXPECT_TRUE(values.Bool("k", "peut-être", true));
    EXPECT_EQ(Line(), "[TestGame] scene \"scene-v\", asset \"k\": \"peut-être\" does not read; true is used");
}

TEST_F(ValuesFixture, PlacesOnABoardComeBackOntoIt) {
    const Engine::Vector2 board{1000, 500};
    struct Case {
        const char* value;
        BoardValue what;
        std::optional<Engine::Vector2> placed;
        const char* line;
    };
    // Positions count from the board's centre, so "[0,1]" gives (0 - 0.5) * 1000 = -500 and (1 -
    // 0.5) * 500 = 250. In "[1.4,0.5]" the 1.4 is brought back to 1, giving x = 500. Sizes are
    // fractions of the board: 0.2 * 1000 = 200 and 0.5 * 500 = 250.
    const Case cases[] = {
        {"[0.5,0.5]", BoardValue::Position, Engine::Vector2{0, 0}, ""},
        {"[0,1]", BoardValue::Position, Engine::Vector2{-500, 250}, ""},
        {"[1.4,0.5]", BoardValue::Position, Engine::Vector2{500, 0}, "the position \"[1.4,0.5]\" lies outside the picture; brought back onto it"},
        {"[0.2,0.5]", BoardValue::Size, Engine::Vector2{200, 250}, ""},
        {"[0.2]", BoardValue::Size, std::nullopt, "the size \"[0.2]\" is not two numbers; left out"},
        {"[x,0.5]", BoardValue::Position, std::nullopt, "the position \"[x,0.5]\" is not two numbers; left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        h.log().Clear();
        const auto placed = values.OnBoard(Value("anchor-a", c.value), board, c.what);
        // Both sides must agree on having a place before either is dereferenced, so a mismatch
        // ends the test here.
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (placed) {
            EXPECT_FLOAT_EQ(placed->x, c.placed->x);
            EXPECT_FLOAT_EQ(placed->y, c.placed->y);
        }
        const std::string line = Line();
        if (*c.line == 0)
            EXPECT_TRUE(line.empty()) << line;
        else
            EXPECT_EQ(line, std::string("[TestGame] scene \"scene-v\", asset \"anchor-a\": ") + c.line);
    }
}

TEST_F(ValuesFixture, TheScenesOwnFields) {
    EXPECT_EQ(values.Text("title"), "Le titre");
    EXPECT_EQ(values.Text("subtitle"), std::nullopt);
    EXPECT_EQ(values.Picture("title"), nullptr) << "a text is no picture";
    // The limit of 8 applies to each side separately: of "[4,90]" the 4 rows stay and the 90
    // columns come down to 8. The text reads, so the {3, 3} is not used.
    const Configuration::GridSize grid = values.Grid({3, 3}, 8);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.columns, 8);
    EXPECT_EQ(Line(), "[TestGame] scene \"scene-v\", key \"gridDefinition\": \"[4,90]\" is more cells than a phone shows; the puzzle is 4 x 8");
    // A refusal made through the reader must reach the updater with its reason unchanged, without
    // the step and scene prefix that warnings carry.
    values.Refuse("nothing to find");
    EXPECT_EQ(updater.Refusal(), "nothing to find");
}

}  // namespace
