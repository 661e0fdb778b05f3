// The in-scene menu over a scene's canvas, through taps: the "Down" flag, the map button of
// map-based scenarios, the bag, the sound volume kept across scenes, and the return to the menu.
#include <gtest/gtest.h>

#include <fstream>

#include "app/menu/end_screen.h"
#include "app/menu/in_scene_menu.h"
#include "content/scenario_database.h"
#include "engine/app/harness.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/factory.h"
#include "inventory/inventory_displayer.h"
#include "minigames/framework/mini_game.h"
#include "tests/support/temp_dir.h"

namespace RovanterTest {
namespace {

using namespace Engine;

// Drives the in-scene menu as a player would, by taps on a canvas in a harness world, and checks
// the effects on the panel, the sound volume, a running game, the inventory and the scene. A test
// usually calls Build, presses the toggle, waits for the slide and then taps a tile, which closes
// the panel and acts or opens a window. Build routes the return to the menu into a counter. The
// volume is kept in the fixture's data folder, so it outlives a menu that is destroyed and built
// again.
class InSceneMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& services = h.world().AddSystem<PlatformServices>();
        services.persistentData = std::make_shared<DesktopPersistentDataFolder>(data.Path());
        services.reachability = std::make_shared<TestReachability>(true);
        audio = &h.world().AddSystem<AudioDevice>();
        // The canvas is created in the active scene, so the scene has to exist first.
        h.world().CreateScene("Game");
        canvas = &UI::CreateCanvas(*h.world().ActiveScene(), "Canvas").GetGameObject();
    }
    // Replaces any onReturnToMenu the caller has set, so a test of the default return must call
    // BuildInSceneMenu itself. The two frames let the new components run before the test reads
    // them.
    Rovanter::InSceneMenu Build(Rovanter::InSceneMenuOptions options = {}) {
        options.onReturnToMenu = [this] { ++returns; };
        auto menu = Rovanter::BuildInSceneMenu(*canvas, options);
        h.Frames(2);
        return menu;
    }
    bool Shown(const std::string& path) const {
        GameObject* o = h.Find(path);
        // A missing object counts as not shown, and so does one whose parent is inactive.
        return o && o->ActiveInHierarchy();
    }
    // The panel is on screen and fully opaque.
    bool PanelOpen() const {
        auto* rt = h.Find("Canvas/InSceneMenu/Panel")->GetComponent<RectTransform>();
        auto* group = rt->GetComponent<CanvasGroup>();
        // A panel still fading counts as closed, so callers let the animation finish before
        // asking.
        return group->alpha > 0.99f && rt->anchoredPosition.y < 0;
    }

    TempDir data;
    Harness h;
    AudioDevice* audio = nullptr;
    GameObject* canvas = nullptr;
    int returns = 0;
};

// The direct calls run no frames, so the flag must flip at once. The taps then check the panel
// itself, which needs time to move.
TEST_F(InSceneMenuTest, DisplayMenuTwiceReturnsDownToFalse) {
    auto menu = Build();
    Animator* animator = menu.ui->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->GetBool("Down"));
    menu.ui->DisplayMenu();
    EXPECT_TRUE(animator->GetBool("Down"));
    menu.ui->DisplayMenu();
    EXPECT_FALSE(animator->GetBool("Down"));
    EXPECT_FALSE(menu.ui->displayValue);

    // The same through the tab: the panel slides down, then back up out of reach.
    ASSERT_TRUE(h.Tap("Canvas/InSceneMenu/MenuToggle"));
    h.Seconds(0.4f);
    EXPECT_TRUE(animator->GetBool("Down"));
    EXPECT_TRUE(PanelOpen());
    ASSERT_TRUE(h.Tap("Canvas/InSceneMenu/MenuToggle"));
    h.Seconds(0.4f);
    EXPECT_FALSE(animator->GetBool("Down"));
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(menu.stage->GetGameObject().Find("Caption")->GetComponent<Text>()->text, "Étape");
}

// Both kinds of scenario are built in turn on the same canvas, and the button is then switched the
// other way on the finished menu.
TEST_F(InSceneMenuTest, MapButtonOnlyForMapBasedScenarios) {
    for (bool mapBased : {false, true}) {
        SCOPED_TRACE(mapBased);
        Rovanter::InSceneMenuOptions options;
        options.mapBased = mapBased;
        int maps = 0;
        options.onMap = [&] { ++maps; };
        auto menu = Build(options);
        EXPECT_EQ(menu.map->GetGameObject().ActiveSelf(), mapBased);
        if (mapBased) {
            menu.toggle->Press();
            h.Seconds(0.4f);
            ASSERT_TRUE(h.Tap(menu.map->GetGameObject()));
            EXPECT_EQ(maps, 1);
            EXPECT_FALSE(menu.ui->displayValue) << "a choice closes the menu";
        }
        Rovanter::SetMapAvailable(menu, !mapBased);
        EXPECT_EQ(menu.map->GetGameObject().ActiveSelf(), !mapBased);
        // Removed at once, so that the next round's menu is the only one under the canvas.
        h.world().DestroyImmediate(menu.root.Get());
    }
}

TEST_F(InSceneMenuTest, StageLogsAndBagOpensTheInventory) {
    int stages = 0;
    Rovanter::InSceneMenuOptions options;
    options.onStage = [&] { ++stages; };
    auto menu = Build(options);
    menu.toggle->Press();
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(menu.stage->GetGameObject()));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Return to stage"));
    EXPECT_EQ(stages, 1);
    // The tap on the stage tile has closed the panel, so this press opens it again. Had the panel
    // stayed down, the press would close it and the bag could not be tapped.
    menu.toggle->Press();
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(menu.bag->GetGameObject()));
    EXPECT_TRUE(menu.inventory->IsInventoryShowing());
    EXPECT_TRUE(menu.inventory->inventoryView->ActiveInHierarchy());
}

TEST_F(InSceneMenuTest, VolumeDrivesTheMasterVolumeAndIsKeptForTheNextScene) {
    auto menu = Build();
    EXPECT_FLOAT_EQ(menu.volume->value(), 1.0f);
    menu.toggle->Press();
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(menu.settings->GetGameObject()));
    ASSERT_TRUE(Shown("Canvas/InSceneMenu/SettingsPopup"));
    // A touch at the quarter of the bar.
    auto* track = h.Find("Canvas/InSceneMenu/SettingsPopup/Window/VolumeSlider/Track")->GetComponent<RectTransform>();
    auto corners = track->GetWorldCorners();
    // Corners 0 and 2 are opposite ones. For a track from x 100 to x 300 the touch falls at 100 +
    // 200 * 0.25 = 150, halfway up the bar.
    const Vector2 quarter{corners[0].x + (corners[2].x - corners[0].x) * 0.25f, (corners[0].y + corners[2].y) / 2};
    h.Tap(quarter);
    // The touch may land slightly off the quarter, so the later checks compare with the slider's
    // actual value instead of 0.25.
    EXPECT_NEAR(menu.volume->value(), 0.25f, 0.03f);
    EXPECT_NEAR(audio->MasterVolume(), menu.volume->value(), 1e-6f);
    // The label is the value rounded to a whole percent: 0.254 would read "25 %".
    EXPECT_EQ(h.Find("Canvas/InSceneMenu/SettingsPopup/Window/VolumePercent")->GetComponent<Text>()->text,
              std::to_string(static_cast<int>(std::lround(menu.volume->value() * 100))) + " %");
    ASSERT_TRUE(h.Tap("Canvas/InSceneMenu/SettingsPopup/Window/CloseButton"));
    EXPECT_FALSE(Shown("Canvas/InSceneMenu/SettingsPopup"));

    // The next scene's menu starts from the kept value.
    const float kept = menu.volume->value();
    // Puts the device back to full, so that the kept volume found below must have been loaded by
    // the new menu and is not left over from the old one.
    audio->SetMasterVolume(1);
    h.world().DestroyImmediate(menu.root.Get());
    auto next = Build();
    EXPECT_NEAR(next.volume->value(), kept, 1e-6f);
    EXPECT_NEAR(audio->MasterVolume(), kept, 1e-6f);
}

// While the menu or one of its windows is up the game is held in pause (its clock stops, the
// finger does not reach it) and it plays on once everything is closed; a game the player had
// paused (its tutorial open) is not started by closing the menu.
TEST_F(InSceneMenuTest, TheGameIsPausedWhileTheMenuOrItsWindowsAreUp) {
    auto& game = canvas->AddComponent<Orvik::MiniGames::MiniGame>();
    // The game is already playing when the menu is built, so each PAUSE below comes from the menu
    // or its windows.
    game.StartGame();
    auto menu = Build();
    using Orvik::MiniGames::GameState;
    // The press is a toggle: a second call in a row closes the panel.
    auto open = [&] {
        menu.toggle->Press();
        h.Seconds(0.4f);
    };
    open();
    EXPECT_EQ(game.State(), GameState::PAUSE) << "the panel is down";
    open();
    EXPECT_EQ(game.State(), GameState::PLAY) << "the panel is up again";

    struct Window {
        const char* what;
        Engine::Ref<Button> tile;
        std::string close;  // the button that closes the window
    } windows[] = {
        {"settings", menu.settings, "Canvas/InSceneMenu/SettingsPopup/Window/CloseButton"},
        {"return confirmation", menu.back, "Canvas/InSceneMenu/ReturnPopup/Window/CancelButton"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        open();
        ASSERT_TRUE(h.Tap(w.tile->GetGameObject()));
        // Time for the panel to go up completely, which leaves the window alone to hold the pause.
        h.Seconds(0.4f);
        EXPECT_FALSE(menu.ui->displayValue) << "the panel went up for the window";
        EXPECT_EQ(game.State(), GameState::PAUSE);
        ASSERT_TRUE(h.Tap(w.close));
        // The game resumes within these frames, not necessarily in the tap itself.
        h.Frames(2);
        EXPECT_EQ(game.State(), GameState::PLAY);
    }
    open();
    ASSERT_TRUE(h.Tap(menu.bag->GetGameObject()));
    h.Frames(2);
    EXPECT_EQ(game.State(), GameState::PAUSE) << "the bag is open";
    // Closed through the inventory itself and not through a menu button, so the menu has to notice
    // that the bag is gone.
    menu.inventory->CloseInventory();
    h.Frames(2);
    EXPECT_EQ(game.State(), GameState::PLAY);

    // The pause now comes from outside the menu. Opening and closing the panel must leave it as it
    // was found.
    game.PauseGame();
    open();
    open();
    EXPECT_EQ(game.State(), GameState::PAUSE) << "the player's own pause stays";
}

// Text that is no number, a value outside 0 to 1 and "nan" all fall back to 1. A value in range
// that was saved by the program comes back unchanged, even over a bad file.
TEST_F(InSceneMenuTest, AnUnreadableVolumeFileMeansFullVolume) {
    for (const char* text : {"loud", "1.5", "-0.2", "nan", ""}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load on the next line.
        std::ofstream(data.Path() / "sound_volume") << text;
        EXPECT_FLOAT_EQ(Rovanter::LoadSoundVolume(h.world()), 1.0f);
    }
    ASSERT_TRUE(Rovanter::SaveSoundVolume(h.world(), 0.4f));
    EXPECT_FLOAT_EQ(Rovanter::LoadSoundVolume(h.world()), 0.4f);
}

// Cancel comes first and the count is read after both answers, so a total of 1 means that only the
// confirmation left. Either answer closes the popup.
TEST_F(InSceneMenuTest, ReturnAsksFirstAndOnlyAConfirmationLeaves) {
    auto menu = Build();
    for (const char* answer : {"CancelButton", "ValidateButton"}) {
        SCOPED_TRACE(answer);
        menu.toggle->Press();
        h.Seconds(0.4f);
        ASSERT_TRUE(h.Tap(menu.back->GetGameObject()));
        ASSERT_TRUE(Shown("Canvas/InSceneMenu/ReturnPopup"));
        EXPECT_EQ(h.Find("Canvas/InSceneMenu/ReturnPopup/Window/Title")->GetComponent<Text>()->text, "Retour au menu ?");
        ASSERT_TRUE(h.Tap(std::string("Canvas/InSceneMenu/ReturnPopup/Window/") + answer));
        EXPECT_FALSE(Shown("Canvas/InSceneMenu/ReturnPopup"));
    }
    EXPECT_EQ(returns, 1);
}

TEST_F(InSceneMenuTest, WithoutAFlowTheReturnEndsTheScenarioAndLoadsTheMenu) {
    bool menuBuilt = false;
    // Stands for the real menu scene; the flag shows that the scene was built and not just named
    // as active.
    h.world().RegisterScene({Rovanter::kMenuSceneName, "Scenes/Menu.scene", [&](Scene&) { menuBuilt = true; }});
    auto* db = Rovanter::ScenarioDataBase::Instance();
    ASSERT_NE(db, nullptr);
    // A Ref turns false once its object is destroyed, whereas the plain pointer could not be
    // tested after the return.
    Ref<Rovanter::ScenarioDataBase> dbRef(db);
    // Built without options and not through Build, whose callback would take the place of the
    // default return tested here.
    auto menu = Rovanter::BuildInSceneMenu(*canvas);
    h.Frames(2);
    menu.toggle->Press();
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap(menu.back->GetGameObject()));
    ASSERT_TRUE(h.Tap("Canvas/InSceneMenu/ReturnPopup/Window/ValidateButton"));
    h.Frames(1);
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(h.world().ActiveSceneName(), Rovanter::kMenuSceneName);
    EXPECT_FALSE(dbRef) << "the database survives scene loads; the return must end it";
}

// Seconds are rounded first, so 59.6 becomes 60 and reads "1 min". From a minute up the remaining
// seconds are dropped: 779 s is 12 min 59 s and reads "12 min". From an hour up the minutes take
// two digits, and hours go on past 24. A negative time reads as zero.
TEST(EndScreen, PlayTimeReadsAsAPlayerSaysIt) {
    const std::pair<double, const char*> cases[] = {{0, "0 s"},          {-3, "0 s"},          {42.4, "42 s"},
                                                    {59.6, "1 min"},     {12 * 60 + 59, "12 min"}, {3600, "1 h 00"},
                                                    {3600 + 5 * 60, "1 h 05"}, {26 * 3600 + 42 * 60, "26 h 42"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Rovanter::FormatPlayTime(seconds), text) << seconds;
}

TEST_F(InSceneMenuTest, EndScreenShowsTheScenarioResultAndGoesBack) {
    Rovanter::EndScreenValues values;
    values.scenarioTitle = "Le cabinet";
    values.coins = 35;
    // Seven items without a picture, so a medallion shows the first letter of the name.
    for (const char* name : {"Boussole", "Éventail", "Clé", "Loupe", "Plume", "Dé", "Sceau"}) values.items.push_back({name, nullptr});
    values.secondsPlayed = 754;
    int back = 0;
    values.onBackToMenu = [&] { ++back; };
    Button& button = Rovanter::BuildEndScreen(*canvas, values);
    h.Frames(1);
    auto text = [&](const std::string& path) { return h.Find("Canvas/EndScreen/Window/" + path)->GetComponent<Text>()->text; };
    EXPECT_EQ(text("Title"), "Parcours terminé !");
    EXPECT_EQ(text("Scenario"), "Le cabinet");
    EXPECT_EQ(text("Coins/Value"), "35");
    EXPECT_EQ(text("Items/Value"), "7");
    // 754 s is 12 min 34 s, and the seconds are dropped.
    EXPECT_EQ(text("Time/Value"), "12 min");
    // Four medallions, then the rest as a count; a name starting with an accent keeps it whole.
    EXPECT_EQ(text("ItemShelf/More"), "+3");
    // Item1 is the second item, "Éventail", as numbering starts at 0. Its first letter takes two
    // bytes in UTF-8, so cutting the name after one byte would break it.
    EXPECT_EQ(h.Find("Canvas/EndScreen/Window/ItemShelf/Item1/Letter")->GetComponent<Text>()->text, "É");
    // The medallions are Item0 to Item3; the other 7 - 4 = 3 items appear only in the "+3".
    EXPECT_EQ(h.Find("Canvas/EndScreen/Window/ItemShelf/Item4"), nullptr);
    ASSERT_TRUE(h.Tap(button.GetGameObject()));
    EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace RovanterTest
