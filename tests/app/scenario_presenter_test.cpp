// What the player shows around the flow's scenes, on the bundled demo: the in-scene menu over
// each scene (its map button only with a map), the notice of a problem over the scene the flow
// goes on to, the return to the menu through the database's destruction, the screen turned by
// the scene type before a scene is built, and ResetScenario's clean slate kept on disk.
#include "app/scenario_presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/menu/menu_scene.h"
#include "app/startup_world.h"
#include "engine/app/harness.h"
#include "engine/render/texture.h"
#include "minigames/framework/popup.h"
#include "narrative/localisation/language_choice.h"
#include "progress/scenario_events.h"
#include "tests/support/temp_dir.h"

using namespace Rovanter;
using namespace Rovanter::App;

namespace {

class Presented : public ::testing::Test {
  protected:
    // A start of the player on a demo scenario, until its first scene is configured.
    void Start(int scenarioId) {
        Make();
        ScenarioDataBase& db = world->Database(scenarioId);
        db.StartInit();
        ASSERT_TRUE(harness->Until([&] { return !launched.empty(); }, 60)) << "no first scene";
    }
    void Make() {
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::unsetenv("ROVANTER_PLATFORM");
        Engine::SettingsOverrides flags;
        flags.dataDir = home.Path() / "data";
        settings = Engine::LoadSettings(flags).settings;
        world.emplace(settings);
        RegisterMenuScenes(world->World(), settings);
        presenter.emplace(world->World(), world->Services());
        world->Services().onSceneLaunched = [this](const Scene& scene) { launched.push_back(scene.key.value_or("")); };
        harness.emplace(world->World());
    }
    void TearDown() override {
        harness.reset();
        presenter.reset();
        world.reset();
    }
    ScenarioDataBase* Database() { return world->Services().Database(); }

    RovanterTest::TempDir home;
    Engine::Settings settings;
    std::optional<StartupWorld> world;
    std::optional<ScenarioPresenter> presenter;
    std::optional<Engine::Harness> harness;
    std::vector<std::string> launched;
};

TEST_F(Presented, EveryScenePlayedHasTheInSceneMenuWithTheMapOnlyWithAMap) {
    for (const auto& [id, mapBased] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(id);
        TearDown();
        launched.clear();
        Start(id);
        const InSceneMenu& menu = presenter->Menu();
        ASSERT_TRUE(menu.root) << "a menu over " << launched.front();
        EXPECT_EQ(menu.root->GetScene(), world->World().ActiveScene());
        ASSERT_TRUE(menu.map);
        EXPECT_EQ(menu.map->GetGameObject().ActiveSelf(), mapBased);
        // The bag shows the running scenario's own inventory.
        ASSERT_TRUE(menu.toggle && menu.bag && menu.inventory);
        EXPECT_TRUE(harness->Tap(menu.toggle->GetGameObject()));
        harness->Seconds(0.5f);
        EXPECT_TRUE(harness->Tap(menu.bag->GetGameObject()));
        harness->Frames(2);
        EXPECT_TRUE(menu.inventory->IsInventoryShowing()) << "the bag opens the inventory screen";
    }
}

TEST_F(Presented, TheMenusPlayButtonStartsTheScenarioThroughTheFlow) {
    Make();
    ASSERT_TRUE(world->World().LoadSceneNow(kMenuSceneName));
    harness->Frames(2);
    auto* menu = world->World().FindObjectOfType<ScenarioMenu>();
    ASSERT_TRUE(menu && !menu->rows.empty() && menu->rows.front()->playButton);
    EXPECT_TRUE(harness->Tap(menu->rows.front()->playButton->GetGameObject()));
    ASSERT_TRUE(harness->Until([&] { return !launched.empty(); }, 60)) << "no first scene";
    EXPECT_EQ(launched.front(), "scene-lanternes-mur");
    EXPECT_EQ(world->World().ActiveSceneName(), "Lantern");
    EXPECT_TRUE(presenter->Menu().root);
}

// The pictures a scenario decodes (template, loot, icons, its scenes') are released once the
// player is back on the menu, and a second start decodes no more than the first.
TEST_F(Presented, PicturesAreReleasedOnTheMenuAndDoNotAccumulateOverStarts) {
    Make();
    auto playFromTheMenu = [&] {
        launched.clear();
        EXPECT_TRUE(world->World().LoadSceneNow(kMenuSceneName));
        harness->Frames(2);
        const std::uint64_t onTheMenu = Engine::DecodedPictureBytes();
        auto* menu = world->World().FindObjectOfType<ScenarioMenu>();
        EXPECT_TRUE(menu && harness->Tap(menu->rows.front()->playButton->GetGameObject()));
        EXPECT_TRUE(harness->Until([&] { return !launched.empty(); }, 60)) << "no first scene";
        harness->Frames(2);
        const std::uint64_t playing = Engine::DecodedPictureBytes();
        presenter->ReturnToMenu();
        harness->Frames(2);
        EXPECT_EQ(world->World().ActiveSceneName(), kMenuSceneName);
        EXPECT_EQ(Engine::DecodedPictureBytes(), onTheMenu) << "what the scenario decoded is released";
        return playing - onTheMenu;
    };
    const std::uint64_t first = playFromTheMenu();
    EXPECT_GT(first, 0u);
    EXPECT_EQ(playFromTheMenu(), first);
    EXPECT_EQ(playFromTheMenu(), first);
}

// Without a map, the stage record follows the scenes' keys: a player gone in the second stage
// (nothing is saved on the way out) comes back to it, and one who finished starts over.
TEST_F(Presented, AScenarioWithoutMapResumesInTheStageItsScenesLedTo) {
    Start(2);
    auto succeed = [&](const std::string& next) {
        const std::size_t before = launched.size();
        ScenarioEvents::Of(world->World()).OnSceneSucceeded.Raise();
        ASSERT_TRUE(harness->Until([&] { return launched.size() > before; }, 10)) << "no scene after a success";
        EXPECT_EQ(launched.back(), next);
    };
    EXPECT_EQ(launched.front(), "scene-vitrine");
    succeed("scene-herbier");
    succeed("scene-astrolabe");
    TearDown();
    launched.clear();
    Start(2);
    EXPECT_EQ(launched.front(), "scene-astrolabe") << "the second stage again";
    ScenarioEvents::Of(world->World()).OnSceneSucceeded.Raise();
    ASSERT_TRUE(harness->Until([&] { return Database()->Flow().Ended(); }, 10));
    TearDown();
    launched.clear();
    Start(2);
    EXPECT_EQ(launched.front(), "scene-vitrine") << "a finished scenario is played again from its start";
}

TEST_F(Presented, AProblemIsShownOverTheNextSceneAndTheScenarioGoesOn) {
    Start(1);
    FlowHooks* hooks = world->World().GetService<FlowHooks>();
    ASSERT_NE(hooks, nullptr);
    hooks->showProblem("the scene \"x\" has the type \"Quiz\", which this player cannot play; it is passed");
    // The flow goes on to another scene in the same frame: the notice survives the load.
    world->World().LoadScene(world->World().ActiveSceneName());
    harness->Frames(2);
    Engine::Button* ok = presenter->OpenNoticeButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(world->Services().Problems().size(), 1u);
    // The player reads what it means for the walk; the developer's detail is for the log.
    const auto* notice = world->World().FindObjectOfType<::InfoPopup>();
    ASSERT_TRUE(notice != nullptr && notice->Description);
    Engine::World& w = world->World();
    const std::string said = Orvik::Utility::InterfaceText(w, "problem-skipped", "Une partie de ce parcours n'a pas pu être jouée.") + "\n" +
                             Orvik::Utility::InterfaceText(w, "problem-goes-on", "Le parcours continue.");
    EXPECT_EQ(notice->Description->text, said);
    // A second problem while the notice is open says so once.
    hooks->showProblem("the scene \"y\" cannot be played (nothing to win); it is passed");
    harness->Frames(1);
    EXPECT_EQ(notice->Description->text, said);
    EXPECT_TRUE(harness->Tap(ok->GetGameObject()));
    harness->Frames(1);
    EXPECT_EQ(presenter->OpenNoticeButton(), nullptr);
    ASSERT_NE(Database(), nullptr);
    EXPECT_EQ(Database()->state(), ScenarioDataBase::State::Running);
}

// This device has no AR: the AR notice says so, and its button lets the flow go on without it.
TEST_F(Presented, TheArNoticesAnswerLetsTheFlowGoOn) {
    Start(1);
    FlowHooks* hooks = world->World().GetService<FlowHooks>();
    hooks->prepareArPopups("Réalité augmentée", "Installez le service", "Cet appareil ne le permet pas.");
    harness->Frames(1);
    Engine::Button* ok = presenter->OpenNoticeButton();
    ASSERT_NE(ok, nullptr);
    const std::size_t before = launched.size();
    EXPECT_TRUE(harness->Tap(ok->GetGameObject()));
    ASSERT_TRUE(harness->Until([&] { return launched.size() > before; }, 10)) << "the flow did not go on";
    EXPECT_EQ(launched.back(), "scene-lanternes-mur");
    EXPECT_FALSE(Database()->Flow().arAvailable);
}

TEST_F(Presented, ReturnToTheMenuEndsTheScenarioDatabase) {
    Start(1);
    const Engine::Ref<ScenarioDataBase> played(*Database());
    const InSceneMenu& menu = presenter->Menu();
    ASSERT_TRUE(menu.back && menu.returnConfirmation);
    EXPECT_TRUE(harness->Tap(menu.toggle->GetGameObject()));
    harness->Seconds(0.5f);
    EXPECT_TRUE(harness->Tap(menu.back->GetGameObject()));
    harness->Frames(2);
    ASSERT_TRUE(menu.returnConfirmation->ValidateButton);
    EXPECT_TRUE(harness->Tap(menu.returnConfirmation->ValidateButton->GetGameObject()));
    harness->Frames(3);
    EXPECT_EQ(world->World().ActiveSceneName(), kMenuSceneName);
    EXPECT_FALSE(played) << "the scenario's database is gone";
    // The menu has its own, not started, for the next press.
    ASSERT_NE(Database(), nullptr);
    EXPECT_EQ(Database()->state(), ScenarioDataBase::State::None);
}

TEST_F(Presented, TheScreenTurnsByTheSceneTypeBeforeTheSceneIsBuilt) {
    Start(1);
    FlowHooks* hooks = world->World().GetService<FlowHooks>();
    const Scene scene;
    hooks->sceneLoading(scene, {"Puzzle_Landscape", "Scenes/Puzzle_Landscape.scene", false});
    EXPECT_EQ(world->World().screen.orientation, Engine::ScreenOrientation::Landscape);
    hooks->sceneLoading(scene, {"Lantern", "Scenes/Lantern.scene", false});
    EXPECT_EQ(world->World().screen.orientation, Engine::ScreenOrientation::Portrait);
}

TEST_F(Presented, ResetScenarioClearsHistoryInventoryAndMoneyOnDisk) {
    Start(1);
    ScenarioServices& services = world->Services();
    services.money->ChangeMoneyValue(35);
    services.sceneHistory->CurrentScene = "Scenes/Lantern.scene";
    services.sceneHistory->Save();
    ASSERT_FALSE(services.inventory->ListOfItemInfos.ListOfInfos.empty());
    auto& first = services.inventory->ListOfItemInfos.ListOfInfos.front()->ListOfItems.front();
    first->ItemQuantity = 1;
    services.inventory->Save();
    ASSERT_EQ(services.ItemsOwned(), 1);
    const auto historyFile = SceneHistory::SaveFilePath();
    ASSERT_TRUE(historyFile && std::filesystem::exists(*historyFile));

    services.ResetScenario();
    EXPECT_EQ(services.money->MoneyValue, 0);
    EXPECT_EQ(services.ItemsOwned(), 0);
    EXPECT_TRUE(services.sceneHistory->CurrentScene.empty());
    EXPECT_FALSE(std::filesystem::exists(*historyFile));

    // A new start reads the same clean slate.
    TearDown();
    launched.clear();
    Start(1);
    EXPECT_EQ(world->Services().money->MoneyValue, 0);
    EXPECT_EQ(world->Services().ItemsOwned(), 0);
}

}  // namespace
