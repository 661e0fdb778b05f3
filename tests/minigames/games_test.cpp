// Every game of the build, through its descriptor: the scene builds with its template, the
// configuration step runs from a minimal scene record (and refuses another game), the solver wins
// by touches. And the rule that keeps games apart: no game includes another game's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/all_games.h"
#include "minigames/framework/scene_template.h"

namespace {
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MiniGame;
using Rovanter::AllGames;
using Rovanter::GameDescriptor;

// A type that no registered game has, used to provoke the refusal of a wrong game.
class NotThisGame : public Engine::Cloneable<NotThisGame, MiniGame> {};

std::vector<std::string> AllTypes() {
    std::vector<std::string> out;
    for (const auto& t : AllGames().SceneTypes()) out.push_back(t.type);
    return out;
}

// The parameter is a scene type, which is also the name its scene is loaded by. The descriptor
// pointer is null for an unknown type, and the first test checks that.
class EveryGame : public testing::TestWithParam<std::string> {
protected:
    Engine::Harness h;
    const GameDescriptor* game = AllGames().Find(GetParam());

    // RegisterScenes() must have run on this world first. A failed load gives null, so callers
    // assert on the result before they use it.
    MiniGame* Load() {
        if (!h.world().LoadSceneNow(GetParam())) return nullptr;
        h.Frames(2);
        return h.world().FindObjectOfType<MiniGame>(true);
    }
};

TEST_P(EveryGame, IsDescribedWholly) {
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->name.empty());
    EXPECT_TRUE(game->build);
    EXPECT_TRUE(game->solve);
    EXPECT_FALSE(game->tutorialText.empty()) << "the tutorial says how to play";
}

TEST_P(EveryGame, SceneBuildsWithItsTemplate) {
    AllGames().RegisterScenes(h.world());
    ASSERT_NE(Load(), nullptr) << GetParam();
    const auto* refs = Orvik::MiniGames::FindSceneTemplate(h.world());
    // A game may do without the template, but its descriptor has to say so: finding a template in
    // such a scene fails the test, and so does missing one where it is promised.
    if (!game->sceneTemplate) {
        EXPECT_EQ(refs, nullptr) << "a scene without the template says so";
        GTEST_SKIP() << "no template";
    }
    ASSERT_NE(refs, nullptr);
    EXPECT_TRUE(refs->play && refs->retry && refs->winContinue && refs->lootContinue && refs->passConfirm);
    // Building and running the first frames must not log a single error, even when all the
    // controls are there.
    EXPECT_TRUE(h.log().Texts(Engine::LogLevel::Error).empty());
}

TEST_P(EveryGame, ConfiguresFromAMinimalSceneRecordAndRefusesAnotherGame) {
    AllGames().RegisterScenes(h.world());
    MiniGame* own = Load();
    ASSERT_NE(own, nullptr);
    Rovanter::Scene record;
    record.type = GetParam();
    // The scene's own configurator when it brings one (with its history items), else a new one.
    auto& updater = *Rovanter::ScenarioUpdater::Instance(h.world());
    // The updater gets the game and the registry before LaunchScene(), which picks the
    // configuration step by the record's type.
    updater.game = own;
    updater.games = &AllGames();
    updater.LaunchScene(record, {});
    h.Frames(2);
    // The log keeps growing through the test, so this absence has to be checked before the second
    // launch, which writes that very message.
    EXPECT_FALSE(h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type"));
    if (!game->configure) GTEST_SKIP() << "nothing to configure";
    // The record still names this game's type while the assigned game is another kind. The step
    // has to notice the mismatch itself and log it.
    updater.game = h.world().CreateObject("other").AddComponent<NotThisGame>();
    updater.LaunchScene(record, {});
    EXPECT_TRUE(h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type \""))
        << "the step starts with GameAs<...>(\"KindWord\")";
}

TEST_P(EveryGame, SolverWinsByTouches) {
    if (!game->sceneTemplate) GTEST_SKIP() << "a stage map is won by entering a scenario's stage: tests/map plays it";
    AllGames().RegisterScenes(h.world());
    ASSERT_TRUE(h.world().LoadSceneNow(GetParam()));
    MiniGame* own = h.world().FindObjectOfType<MiniGame>(true);
    ASSERT_NE(own, nullptr);
    // The solver may leave the scene and take the game with it, so the game is reached through a
    // reference that is tested before each use, also inside the listener.
    Engine::Ref<MiniGame> played(own);
    // The last state is kept outside the game, so it can still be read when the game is gone after
    // solving.
    GameState reached = GameState::PREGAME;
    own->OnStateChanged.AddListener([&] {
        if (played) reached = played->State();
    });
    // A comic, a dialog quiz or a slide show announces its end without a state of its own; a
    // dialog read to its end leaves the scene through the loot displayer. Neither may get there by the pass popup.
    bool announced = false, passed = false;
    own->onGameWinEvent.AddListener([&] { announced = true; });
    h.Frames(1);
    const auto* refs = Orvik::MiniGames::FindSceneTemplate(h.world());
    ASSERT_NE(refs, nullptr);
    // A copy of the template references, since the original belongs to a scene that the solver may
    // leave.
    const auto controls = *refs;
    // The solver must win by playing. A click on the pass popup's confirm button is recorded here
    // and fails the test further down, even if the game then counts as won.
    if (controls.passConfirm) controls.passConfirm->onClick.AddListener([&] { passed = true; });
    auto solve = AllGames().SolverFor(GetParam());
    ASSERT_TRUE(solve);
    EXPECT_TRUE(solve(h));
    EXPECT_FALSE(passed);
    // Games with a win popup must reach WIN or raise their win event. The others must end with the
    // loading screen showing and the game not lost.
    if (game->winPopup) {
        EXPECT_TRUE(reached == GameState::WIN || announced) << Orvik::MiniGames::GameStateName(reached);
    } else {
        EXPECT_TRUE(controls.loading && controls.loading->ActiveSelf()) << "the story ends by leaving its scene";
        EXPECT_FALSE(played && played->IsGameLost());
    }
}

// Test names may hold only letters, digits and underscores, so other characters are replaced:
// "a-b" becomes "a_b". Two types that differ only in such characters would get the same name,
// which the test library refuses. The cast is needed because isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Registry, EveryGame, testing::ValuesIn(AllTypes()), [](const auto& p) {
    std::string name = p.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(GameRegistry, TheBuildListsAtLeastTheLanternGameAndEveryTypeOnce) {
    std::set<std::string> seen;
    for (const auto& t : AllGames().SceneTypes()) {
        // insert() reports false for a type already in the set, so a type listed twice fails here
        // under its own name.
        EXPECT_TRUE(seen.insert(t.type).second) << t.type;
        // Orientation is given in two places, the registry and IsLandscapeType(), and they have to
        // agree.
        EXPECT_EQ(t.landscape, Rovanter::IsLandscapeType(t.type)) << t.type;
    }
    EXPECT_TRUE(seen.contains("Lantern"));
}

// The path of an #include line ("a/b.h" or <a/b.h>), or none.
std::optional<std::string> IncludedPath(std::string_view line) {
    // Works on the local view and shortens it from the front. The text itself is not changed.
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return std::nullopt;
    // Seven is the length of "include". For a line like #include_next the next character is an
    // underscore, neither quote nor bracket, so the result is none.
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
    // The closing sign must match the opening one. With #  include "a/b.h" // x the blanks are
    // skipped, the quote is found and a/b.h is returned without the trailing comment.
    const char close = line.front() == '"' ? '"' : '>';
    line.remove_prefix(1);
    const auto end = line.find(close);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, end));
}

// The game folders as the build collects them (cmake/games.cmake).
std::vector<std::filesystem::path> GameFolders(const std::filesystem::path& root) {
    // A folder counts as a game when it has its own CMakeLists.txt. The map is a single game
    // directly under the root, so it is checked by itself instead of being searched for
    // subfolders.
    std::vector<std::filesystem::path> out;
    for (const char* family : {"minigames/puzzles", "minigames/action", "narrative", "media"})
        if (std::filesystem::is_directory(root / family))
            for (const auto& entry : std::filesystem::directory_iterator(root / family))
                if (entry.is_directory() && std::filesystem::exists(entry.path() / "CMakeLists.txt")) out.push_back(entry.path());
    if (std::filesystem::exists(root / "map" / "CMakeLists.txt")) out.push_back(root / "map");
    return out;
}

TEST(GameFolders, NoGameIncludesAnotherGamesFolder) {
    // The test needs the source tree and finds it through this variable. Without it the test
    // fails, and the same goes for an empty folder list below, because a run that reads no files
    // would pass without proving anything.
    const char* source = std::getenv("ROVANTER_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path root(source);
    const auto folders = GameFolders(root);
    ASSERT_FALSE(folders.empty());
    std::vector<std::string> prefixes;
    // The closing slash stops a folder from matching a longer name: "media/a/" does not match
    // "media/ab/x.h". The generic form uses forward slashes on every platform, as include lines
    // do.
    for (const auto& f : folders) prefixes.push_back(std::filesystem::relative(f, root).generic_string() + "/");
    for (size_t i = 0; i < folders.size(); ++i) {
        // The game's sources and its tests, which mirror the source tree.
        for (const auto& dir : {folders[i], root / "tests" / std::filesystem::relative(folders[i], root)}) {
            // A game without a mirrored test folder is fine, and its sources are still read.
            if (!std::filesystem::is_directory(dir)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
                if (!entry.is_regular_file()) continue;
                const auto ext = entry.path().extension();
                if (ext != ".h" && ext != ".cpp" && ext != ".in") continue;
                std::ifstream in(entry.path());
                std::string line;
                for (int number = 1; std::getline(in, line); ++number) {
                    const auto included = IncludedPath(line);
                    if (!included) continue;
                    // prefixes and folders share their indexes, so j == i is the game's own
                    // folder, which it may include from.
                    for (size_t j = 0; j < prefixes.size(); ++j)
                        if (j != i && included->starts_with(prefixes[j]))
                            ADD_FAILURE() << entry.path().string() << ":" << number << " includes " << *included << " of another game";
                }
            }
        }
    }
}

}  // namespace
