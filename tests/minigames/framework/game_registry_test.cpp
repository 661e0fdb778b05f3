/*
 * Checks the registry that maps scene type names to games, from adding a descriptor to playing the
 * scene it builds. RegisterScenes makes the types of games with a builder loadable, loading one
 * runs the builder with that type's options, and SolverFor returns a function that plays the
 * shared template around the game's own solver. Registration must come before loading, and the
 * scene must be loaded before it is solved. The one-button game built here gives the template
 * something small to wrap.
 */
#include "minigames/framework/game_registry.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace {
using namespace Engine;
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MiniGame;
using Rovanter::GameDescriptor;
using Rovanter::GameRegistry;

// Adds no rules to MiniGame: the win comes from the button wired in BuildOneTap, so what gets
// tested is the shared template.
class OneTapGame : public Cloneable<OneTapGame, MiniGame> {};

// A game of one button: tapping it while playing wins.
void BuildOneTap(Engine::Scene& s, bool tutorialFirst) {
    Canvas& canvas = UI::CreateCanvas(s, "Canvas");
    auto& game = canvas.GetGameObject().AddComponent<OneTapGame>();
    Button& win = UI::CreateButton(canvas.GetGameObject(), "Win", "win", {0.5f, 0.5f}, {0, 0}, {300, 300});
    // The button holds a Ref and tests it before use, so a tap does nothing once the game is gone.
    // The state test makes taps before play begins, such as during the tutorial, count for
    // nothing.
    win.onClick.AddConfiguredListener([g = Ref<OneTapGame>(game)] {
        if (g && g->State() == GameState::PLAY) g->WinGame();
    });
    auto parts = Orvik::MiniGames::BuildSceneTemplate(canvas.GetGameObject(), game);
    // The flag picks one of two openings: the tutorial popup shown on awake, or no popup and a
    // game that starts by itself.
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = tutorialFirst;
    if (!tutorialFirst) game.autoStart = true;
}
// The path must match the object names given in BuildOneTap.
bool TapWin(Harness& h) { return h.Tap("Canvas/Win"); }

// Leaves build, solve and arOnly untouched; a test that needs them sets them before adding the
// descriptor.
GameDescriptor Game(std::string name, std::vector<std::string> types) {
    GameDescriptor d;
    d.name = std::move(name);
    d.sceneTypes = std::move(types);
    return d;
}

TEST(GameRegistry, ATypeBelongsToOneGameAndMatchesExactly) {
    LogCapture log;
    GameRegistry registry;
    registry.Add(Game("Memory", {"Memory", "Memory_Landscape"}));
    // The free type Quiz is listed ahead of the taken Memory on purpose: a registry that claimed
    // types one by one until the clash would leave Quiz findable.
    registry.Add(Game("Copy", {"Quiz", "Memory"}));
    ASSERT_EQ(registry.Games().size(), 1u) << "a game claiming a taken type is refused whole";
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[GameRegistry] scene type \"Memory\" of Copy already belongs to Memory; Copy is not registered"));
    EXPECT_EQ(registry.Find("Quiz"), nullptr);
    EXPECT_EQ(registry.Find("Memory_Landscape")->name, "Memory");
    EXPECT_EQ(registry.Find("memory"), nullptr);
    EXPECT_EQ(registry.Find(""), nullptr);
}

// Types come out in the order games were added, then in each game's own order, which the indexes
// rely on. Landscape is read from each type's name, while arOnly is set once on the game.
TEST(GameRegistry, SceneTypesCarryTheirOrientationAndCameraNeed) {
    GameRegistry registry;
    registry.Add(Game("Memory", {"Memory", "Memory_Landscape"}));
    GameDescriptor scan = Game("Scan", {"ScanAR"});
    scan.arOnly = true;
    registry.Add(scan);
    const auto types = registry.SceneTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].type, "Memory");
    EXPECT_FALSE(types[0].landscape);
    EXPECT_TRUE(types[1].landscape);
    EXPECT_FALSE(types[1].arOnly);
    EXPECT_TRUE(types[2].arOnly);
}

// The suffix must end the name, match in case and have something before it, so "_Landscape" alone
// does not count.
TEST(GameRegistry, LandscapeIsTheExactSuffix) {
    const std::pair<const char*, bool> cases[] = {{"Photobooth_Landscape", true}, {"Photobooth", false}, {"Quiz_landscape", false},
                                                  {"_Landscape", false},          {"Landscape", false},  {"A_Landscape_", false}};
    for (const auto& [type, landscape] : cases) EXPECT_EQ(Rovanter::IsLandscapeType(type), landscape) << type;
}

TEST(GameRegistry, EachTypeBecomesAnEngineSceneBuiltWithItsOptions) {
    Harness h;
    std::vector<Rovanter::GameSceneOptions> built;
    GameRegistry registry;
    GameDescriptor d = Game("Memory", {"Memory", "Memory_Landscape"});
    d.build = [&](Engine::Scene&, const Rovanter::GameSceneOptions& o) { built.push_back(o); };
    registry.Add(d);
    registry.Add(Game("Unbuilt", {"Quiz"}));
    registry.RegisterScenes(h.world());
    EXPECT_FALSE(h.world().HasScene("Quiz")) << "a game without a builder has no scene";
    // A scene can be asked for by path or by bare name. The landscape one is loaded first, against
    // the order of registration, so `built` shows which load ran the builder; two entries after
    // two loads also show that registering builds nothing.
    ASSERT_TRUE(h.world().LoadSceneNow("Scenes/Memory_Landscape.scene"));
    ASSERT_TRUE(h.world().LoadSceneNow("Memory"));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].type, "Memory_Landscape");
    EXPECT_TRUE(built[0].landscape);
    EXPECT_EQ(built[1].type, "Memory");
    EXPECT_FALSE(built[1].landscape);
}

struct SolveCase {
    const char* name;
    bool tutorialFirst;
    // When false, the game's solver returns false without tapping the button.
    bool gameSolves;
    bool won;
    const char* warning;  // empty: none
};

class TemplateSolving : public testing::TestWithParam<SolveCase> {};

// The returned function must get past the tutorial if there is one, hand over to the game's
// solver, and report a win just when the game's state says so.
TEST_P(TemplateSolving, TheTemplateIsPlayedAroundTheGamesOwnSolver) {
    const SolveCase& c = GetParam();
    Harness h;
    GameRegistry registry;
    GameDescriptor d = Game("OneTap", {"OneTap"});
    d.build = [first = c.tutorialFirst](Engine::Scene& s, const Rovanter::GameSceneOptions&) { BuildOneTap(s, first); };
    d.solve = [solves = c.gameSolves](Harness& hh) { return solves && TapWin(hh); };
    registry.Add(d);
    registry.RegisterScenes(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow("OneTap"));
    std::vector<std::string> marks;
    // Collects the label of each snapshot taken while solving, so it has to be set before the
    // solver runs.
    h.onSnapshot = [&](std::string_view label) { marks.emplace_back(label); };
    auto solve = registry.SolverFor("OneTap");
    ASSERT_TRUE(solve);
    EXPECT_EQ(solve(h), c.won);
    auto* game = h.world().FindObjectOfType<OneTapGame>(true);
    EXPECT_EQ(game->State() == GameState::WIN, c.won);
    if (c.won) {
        EXPECT_EQ(marks, std::vector<std::string>{"won"}) << "no rewards: the loot popup is skipped";
    }
    if (*c.warning) {
        EXPECT_TRUE(h.log().Contains(LogLevel::Warning, c.warning));
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, TemplateSolving,
                         testing::Values(SolveCase{"TutorialFirst", true, true, true, ""},
                                         SolveCase{"StartsByItself", false, true, true, ""},
                                         SolveCase{"GameSolverGivesUp", true, false, false, "[Solver] the game's solver gave up"}),
                         [](const auto& p) { return std::string(p.param.name); });

// An unknown type and a registered game without a solver both give an empty function, so callers
// test it before calling. In a scene without the template, play fails with a warning even though
// the game's solver would return true.
TEST(TemplateSolving, NoSolverWithoutAGameOrATemplate) {
    Harness h;
    GameRegistry registry;
    registry.Add(Game("Unsolved", {"Unsolved"}));
    EXPECT_FALSE(registry.SolverFor("Unsolved"));
    EXPECT_FALSE(registry.SolverFor("Nothing"));
    h.world().CreateScene("bare");
    EXPECT_FALSE(Rovanter::PlayThroughTemplate(h, [](Harness&) { return true; }));
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "[Solver] the scene has no template"));
}

}  // namespace
