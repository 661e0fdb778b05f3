/*
 * Exercises ScenarioUpdater, which takes a scene and its scenario, runs the configuration step
 * chosen by the scene's type, applies texts and images to the listed targets and initialises the
 * assigned game again. The fixture wires one counting game to one updater, and the tests change
 * the scene, the registry or the items before calling LaunchScene. Effects are read back from the
 * game, the targets and the log. A refusal breaks the usual path: the game is not initialised
 * again and cannot start until a later launch succeeds. The last test covers the updater's single
 * instance across scene loads.
 */
#include "configuration/scenario_updater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/framework/game_registry.h"

namespace {
using namespace Rovanter;
using Orvik::MiniGames::MiniGame;

// Counts initialisations and then forwards to the base, so it otherwise behaves as an ordinary
// MiniGame. The count shows whether a launch reached the game: it is 1 after creation and grows by
// one with each launch that is not refused.
class CountingGame : public Engine::Cloneable<CountingGame, MiniGame> {
public:
    int initializations = 0;

protected:
    void InitGameBase() override {
        ++initializations;
        MiniGame::InitGameBase();
    }
};
// A second game type that is never assigned to the updater, so asking for it must fail.
class OtherGame : public Engine::Cloneable<OtherGame, MiniGame> {};

// The default language equals the fixture scenario's, so an asset is applied unless a test passes
// another one.
Asset TextAsset(std::string key, std::string value, std::string language = "fr") {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType("Text");
    a.language = std::move(language);
    return a;
}

// Member order matters: the harness has to exist before objects are created in its world, and the
// game before the updater whose initialiser assigns it. Both references point to components that
// live in that world.
struct UpdaterFixture : testing::Test {
    Engine::Harness h;
    CountingGame& game = h.world().CreateObject("game").AddComponent<CountingGame>();
    ScenarioUpdater& updater = h.world().CreateObject("updater").AddComponentWith<ScenarioUpdater>(
        [this](ScenarioUpdater& u) { u.game = game; });
    Scenario scenario;
    Scene scene;
    UpdaterFixture() {
        scenario.language = "fr";
        scene.type = "Photobooth";
    }
};

struct AttemptsCase {
    int attempts;
    bool canHaveError;
    int maximumErrors;
};

class AttemptsTable : public UpdaterFixture, public testing::WithParamInterface<AttemptsCase> {};

TEST_P(AttemptsTable, AllowedAttemptsSetTheErrorAllowanceAndTheGameIsInitialisedAgain) {
    // Starting from 9 tells a written allowance from an untouched one: 3 attempts give 3, while 0
    // and -1 switch errors off and leave the 9 in place.
    game.maximumErrors = 9;
    scene.authorizedAttempt = GetParam().attempts;
    updater.LaunchScene(scene, scenario);
    EXPECT_EQ(game.canHaveError, GetParam().canHaveError);
    EXPECT_EQ(game.maximumErrors, GetParam().maximumErrors);
    EXPECT_EQ(game.initializations, 2) << "once when created, once by the configurator";
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Info, "[LaunchScene]"));
}

INSTANTIATE_TEST_SUITE_P(Configuration, AttemptsTable,
                         testing::Values(AttemptsCase{3, true, 3}, AttemptsCase{0, false, 9}, AttemptsCase{-1, false, 9}));

TEST_F(UpdaterFixture, WrongKindWarnsWithTheStepsWordAndChangesNothing) {
    // The template argument alone decides the match; the text is only the word quoted in the
    // warning. That is why asking for CountingGame under the word "Memory" further down still
    // returns the game.
    EXPECT_EQ(updater.GameAs<OtherGame>("SlidingPuzzle"), nullptr);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Warning,
                                 "[ScenarioUpdater] assigned game is not of type \"SlidingPuzzle\". Can not update game from JSon data."));
    EXPECT_EQ(updater.GameAs<CountingGame>("Memory"), &game);
}

TEST_F(UpdaterFixture, UnknownOrMissingTypesRunNoStep) {
    EXPECT_NE(ScenarioUpdater::FindStep(nullptr, "Photobooth"), nullptr);
    EXPECT_EQ(ScenarioUpdater::FindStep(nullptr, "photobooth"), nullptr) << "types match exactly";
    EXPECT_EQ(ScenarioUpdater::FindStep(nullptr, ""), nullptr);
    // A scene without a type is still launched, and the game gets its second initialisation
    // although no step was chosen.
    scene.type.reset();
    updater.LaunchScene(scene, scenario);
    EXPECT_EQ(game.initializations, 2);
}

TEST_F(UpdaterFixture, TheRegistryHandedOverSuppliesTheStepsAndTakesPrecedence) {
    GameRegistry games;
    std::vector<std::string> ran;
    GameDescriptor counting;
    counting.name = "Counting";
    counting.sceneTypes = {"Counting", "Photobooth"};
    // The step captures the local list by reference and records the scene type it ran for, which
    // shows both that the row was picked and that SceneData gives the scene being launched.
    counting.configure = [&](ScenarioUpdater& u) {
        if (u.GameAs<CountingGame>("Counting")) ran.push_back(*u.SceneData().type);
    };
    games.Add(counting);
    // The updater is given the address of a local registry, so the registry has to stay alive for
    // as long as scenes are launched through it.
    updater.games = &games;
    // "counting" differs from a registered type only in case and "Unknown" has no row, so two of
    // the four launches run the step.
    for (const char* type : {"Counting", "Photobooth", "counting", "Unknown"}) {
        scene.type = type;
        updater.LaunchScene(scene, scenario);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"Counting", "Photobooth"})) << "a game's own row replaces a row without a step";
    // One initialisation from creation plus four launches makes 5.
    EXPECT_EQ(game.initializations, 5) << "every type initialises the game, with a step or without";
    updater.games = nullptr;
    scene.type = "Counting";
    updater.LaunchScene(scene, scenario);
    EXPECT_EQ(ran.size(), 2u) << "without the registry no game's step runs";
}

// A refusal is an Error naming the step, the scene and the reason; the game is kept from
// starting and not initialised again, and the next configuration starts without it.
TEST_F(UpdaterFixture, ARefusedSceneKeepsItsGameFromStartingUntilTheNextConfiguration) {
    GameRegistry games;
    GameDescriptor refusing;
    refusing.name = "Counting";
    refusing.sceneTypes = {"Counting"};
    refusing.configure = [](ScenarioUpdater& u) {
        // The step refuses only for this tag, so the same registry and scene type serve both the
        // refused launch and the later good one.
        if (u.SceneData().tag == "none") {
            u.RefuseScene("nothing to find");
            u.RefuseScene("a second reason");
        }
    };
    games.Add(refusing);
    updater.games = &games;
    scene.type = "Counting";
    scene.key = "scene-x";
    scene.tag = "none";
    updater.LaunchScene(scene, scenario);
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Error, "[ScenarioUpdater] the Counting step refuses scene \"scene-x\": nothing to find"));
    ASSERT_TRUE(updater.Refused());
    EXPECT_EQ(*updater.Refusal(), "nothing to find") << "the first reason is kept";
    EXPECT_TRUE(game.IsRefused());
    EXPECT_EQ(game.initializations, 1) << "a refused game is not initialised again";
    // Starting a refused game must do nothing, so the state stays PREGAME. The same call after the
    // second launch reaches PLAY.
    game.StartGame();
    EXPECT_EQ(game.State(), Orvik::MiniGames::GameState::PREGAME);

    scene.tag = "fine";
    // The updater and game are reused on purpose: the launch has to clear the refusal on both
    // before the game is initialised, taking the count from 1 to 2.
    updater.LaunchScene(scene, scenario);
    EXPECT_FALSE(updater.Refused());
    EXPECT_FALSE(game.IsRefused());
    EXPECT_EQ(game.initializations, 2);
    game.StartGame();
    EXPECT_EQ(game.State(), Orvik::MiniGames::GameState::PLAY);
}

TEST_F(UpdaterFixture, HistoryTextsApplyOnlyInTheScenariosLanguage) {
    auto& title = h.world().CreateObject("title").AddComponent<Engine::Text>();
    auto& other = h.world().CreateObject("other").AddComponent<Engine::Text>();
    title.text = other.text = "authored";
    // The "#absent" row also points at the title but has no asset in the scene, so it must leave
    // the title's text alone.
    updater.items = {{"#title", title, 0}, {"#other", other, 0}, {"#absent", title, 0}};
    scene.assets = {TextAsset("#title", "Bienvenue"), TextAsset("#other", "Welcome", "en")};
    updater.LaunchScene(scene, scenario);
    EXPECT_EQ(title.text, "Bienvenue");
    EXPECT_EQ(other.text, "authored");
    EXPECT_EQ(updater.GetTextFromKey("#other"), "Welcome") << "text by key ignores the language";
    EXPECT_EQ(updater.GetTextFromKey("#nothing"), std::nullopt);
}

TEST_F(UpdaterFixture, HistoryImagesFillTheSpriteOrOneButtonState) {
    // The process id in the folder name keeps test runs going on at the same time from sharing
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("updater_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Texture picture(3, 2);
    picture.Fill(Engine::Color::Rgba8(10, 20, 30));
    const auto png = picture.EncodeToPNG();
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the launch reads the file. The name has no extension, so the picture has to be recognised
    // without one.
    std::ofstream(dir / "pic", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(dir / "bad", std::ios::binary) << "not a picture";

    Engine::Scene& s = h.world().CreateScene("ui");
    auto& canvas = Engine::UI::CreateCanvas(s, "Canvas");
    auto& plain = Engine::UI::AddImage(Engine::UI::CreateRect(canvas.GetGameObject(), "plain"));
    auto& button = Engine::UI::CreateButton(canvas.GetGameObject(), "button", "ok", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The unusual pivot makes this sprite recognisable. It goes into two button states, so the
    // test can see one replaced with the pivot carried over and the other untouched.
    auto keep = Engine::Sprite::Create(std::make_shared<Engine::Texture>(1, 1), {0, 0, 1, 1}, {0.2f, 0.8f});
    button.spriteState.pressedSprite = keep;
    button.spriteState.highlightedSprite = keep;
    // One key may feed several targets, and for a button the number selects the state, 2 being the
    // pressed sprite. "#bad" also aims at the plain image, so the width check below shows that a
    // failed picture does not cost the image its good sprite.
    updater.items = {{"#pic", plain, 0}, {"#pic", button, 2}, {"#bad", plain, 0}};
    Asset pic, bad;
    pic.key = "#pic", pic.SetType("Image"), pic.localPath = (dir / "pic").string();
    bad.key = "#bad", bad.SetType("Image"), bad.localPath = (dir / "bad").string();
    scene.assets = {pic, bad};
    updater.LaunchScene(scene, scenario);
    ASSERT_TRUE(plain.sprite);
    EXPECT_EQ(plain.sprite->texture->Width(), 3);
    EXPECT_EQ(plain.sprite->pixelsPerUnit, 100);
    EXPECT_NE(button.spriteState.pressedSprite, keep);
    EXPECT_EQ(button.spriteState.pressedSprite->pivot, (Engine::Vector2{0.2f, 0.8f})) << "keeps the replaced pivot";
    EXPECT_EQ(button.spriteState.highlightedSprite, keep) << "only the pressed state changes";
    EXPECT_TRUE(h.log().Contains(Engine::LogLevel::Error, "Cant update Image asset : #bad texture is null"));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {
// Scene A creates two updaters: the one created first must stay the instance, and the second must
// remove itself with a log line. Loading B must give an instance again without a DontDestroyOnLoad
// object, so the updater is not carried from scene to scene.
TEST(ScenarioUpdaterSingleton, EachSceneBringsItsOwnAndASecondOneGoes) {
    Engine::Harness h;
    h.world().RegisterScene({"A", "", [](Engine::Scene& s) {
                                 s.CreateObject("updater").AddComponent<Rovanter::ScenarioUpdater>();
                                 s.CreateObject("duplicate").AddComponent<Rovanter::ScenarioUpdater>();
                             }});
    h.world().RegisterScene({"B", "", [](Engine::Scene& s) { s.CreateObject("updater").AddComponent<Rovanter::ScenarioUpdater>(); }});
    ASSERT_TRUE(h.world().LoadSceneNow("A"));
    Rovanter::ScenarioUpdater* first = Rovanter::ScenarioUpdater::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetGameObject(), h.Find("updater"));
    // The duplicate is looked for only after a frame has run, which gives its destruction time to
    // take effect.
    h.Frames(1);
    EXPECT_EQ(h.Find("duplicate"), nullptr) << "the second one destroyed itself";
    EXPECT_TRUE(h.log().ContainsSubstring("duplicate Awake, _instance NOT null and NOT as T type Rovanter.ScenarioUpdater"));
    ASSERT_TRUE(h.world().LoadSceneNow("B"));
    EXPECT_NE(Rovanter::ScenarioUpdater::Instance(), nullptr);
    EXPECT_EQ(h.world().FindObject("DontDestroyOnLoad"), nullptr);
}
}  // namespace
