/*
 * Loads a one-canvas scene holding the shared template and checks what the initializer makes of
 * the pictures, captions, language and scene record it is offered. A fake source, registered as a
 * world service, stands in for the platform, so a test fills it first and loads the scene
 * afterwards. The load builds the template, keeps the references to its parts and runs some
 * frames. The checks then read the finished objects by path or through those references. The
 * language test drives its own worlds, because it needs a fresh one for each pairing of interface
 * and scenario language.
 */
#include "minigames/framework/template_initializer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_keys.h"
#include "narrative/localisation/content_manager.h"

namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

// The template needs a game to attach to, and one without rules of its own keeps the outcome down
// to the template and the base class.
class PlainGame : public Cloneable<PlainGame, MiniGame> {};

// Each optional tells "nothing was given" from "given but empty": an unset one is returned as a
// null pointer, an empty map as a valid pointer to no entries. Tests rely on that difference,
// since captions are applied when a picture dictionary exists, even an empty one.
struct FakeSource : TemplateSource {
    std::optional<std::map<std::string, SpritePtr>> sprites;
    std::optional<std::map<std::string, std::string>> texts;
    std::optional<Rovanter::Scene> scene;
    const std::map<std::string, SpritePtr>* TemplateSprites() const override { return sprites ? &*sprites : nullptr; }
    const std::map<std::string, std::string>* TemplateTexts() const override { return texts ? &*texts : nullptr; }
    Rovanter::Scene* CurrentTemplateScene() override { return scene ? &*scene : nullptr; }
    std::string language;
    std::string ScenarioLanguage() const override { return language; }
};

// The source is registered in the constructor, but the world is handed its address, so a test can
// still fill it in its body as long as it does so before Load().
struct InitializerFixture : testing::Test {
    Harness h;
    FakeSource source;
    PlainGame* game = nullptr;
    SceneTemplate parts;
    InitializerFixture() { h.world().SetService<TemplateSource>(&source); }
    // Call it once the source is filled. The half second afterwards lets the initializer run, and
    // it counts as game time: a timer that starts by itself has already used 0.5 s when Load()
    // returns.
    void Load() {
        h.world().RegisterScene({"Game", "", [&](Engine::Scene& s) {
                                     Canvas& canvas = UI::CreateCanvas(s, "Canvas");
                                     game = &canvas.GetGameObject().AddComponent<PlainGame>();
                                     parts = BuildSceneTemplate(canvas.GetGameObject(), *game);
                                 }});
        ASSERT_TRUE(h.world().LoadSceneNow("Game"));
        h.Seconds(0.5f);
    }
    // The first call creates the record, and from then on the source reports a current scene. A
    // test that doesn't call it runs with no scene record at all.
    Rovanter::Scene& SceneRecord() {
        if (!source.scene) source.scene.emplace();
        return *source.scene;
    }
    GameObject* Find(const std::string& path) { return h.Find("Canvas/SceneTemplate/" + path); }
};

TEST_F(InitializerFixture, DownloadedPicturesAndCaptionsReplaceTheAuthoredOnesByKey) {
    auto coin = Sprite::FromTexture(std::make_shared<Texture>(8, 8));
    source.sprites = std::map<std::string, SpritePtr>{{std::string(TemplateKeys::ErrorMarker), coin}};
    // Only the win title gets a caption. The lose title has no entry on purpose, so the test can
    // see that a missing key leaves the authored words alone.
    source.texts = std::map<std::string, std::string>{{std::string(TemplateKeys::WinTitle), "Victoire !"}};
    Load();
    EXPECT_EQ(Find("WinPopup/Window/Title")->GetComponent<Text>()->text, "Victoire !");
    EXPECT_EQ(Find("LosePopup/Window/Title")->GetComponent<Text>()->text, "Perdu...") << "a missing key keeps the authored text";
    // One key used by the five error markers: all five show the same picture.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Find("ErrorPanel/Slot" + std::to_string(i) + "/Error")->GetComponent<Image>()->sprite, coin) << i;
    // The key list keeps duplicates: the error marker's key is expected five times, once for each
    // slot, so this can't be turned into a set without changing the count.
    auto keys = parts.initializer->GetAllTemplatesAssetsKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(TemplateKeys::ErrorMarker)), 5);
    for (auto key : TemplateKeys::kCaptions) EXPECT_NE(std::find(keys.begin(), keys.end(), std::string(key)), keys.end()) << key;
}

// The platform's captions are written in the scenario's language: a player who reads another
// gets the interface's own words in theirs, and a language chosen later switches them at once.
TEST(TemplateLanguage, ThePlatformsCaptionsShowInTheScenariosLanguageAndTheTablesInAnother) {
    // The process id in the folder name keeps test processes running at the same time from writing
    // or deleting each other's tables.
    const auto dir = std::filesystem::temp_directory_path() / ("template-l10n-" + std::to_string(::getpid()));
    for (const auto& [language, text] : {std::pair{"fr", "Bravo !"}, std::pair{"en", "Well done!"}}) {
        std::filesystem::create_directories(dir / "L10n" / language);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any manager reads it.
        std::ofstream(dir / "L10n" / language / "QLOR_DEMO.xml") << "<t><s id=\"text-win-title\" text=\"" << text << "\"/></t>";
    }
    // With fr read on both sides the platform's "Victoire !" wins, although the French table has
    // "Bravo !" for the same key. With an English reader of a French scenario the English table's
    // "Well done!" wins.
    struct Case {
        const char* interface;  // none: no tables loaded
        const char* scenario;
        const char* shown;
    };
    for (const Case c : {Case{"", "fr", "Victoire !"}, Case{"fr", "fr", "Victoire !"}, Case{"en", "fr", "Well done!"},
                         Case{"en", "", "Victoire !"}}) {
        SCOPED_TRACE(std::string(c.interface) + " / " + c.scenario);
        Harness world;
        FakeSource platform;
        // An empty picture dictionary is still a dictionary. Without it the platform's captions
        // would not be applied and every row would test the wrong thing.
        platform.sprites.emplace();
        platform.texts = std::map<std::string, std::string>{{std::string(TemplateKeys::WinTitle), "Victoire !"}};
        platform.language = c.scenario;
        world.world().SetService<TemplateSource>(&platform);
        Orvik::Utility::ContentManager* manager = nullptr;
        if (*c.interface) {
            manager = Orvik::Utility::ContentManager::Instance(world.world());
            ASSERT_NE(manager, nullptr);
            // Folder and language are set before LoadNow(), which reads the tables they point to.
            // All of this comes before the scene loads, so the template finds the tables ready.
            manager->dataFolder = dir;
            manager->SetActualLanguage(c.interface);
            ASSERT_TRUE(manager->LoadNow());
        }
        world.world().RegisterScene({"Game", "", [&](Engine::Scene& sc) {
                                         Canvas& canvas = UI::CreateCanvas(sc, "Canvas");
                                         auto& g = canvas.GetGameObject().AddComponent<PlainGame>();
                                         BuildSceneTemplate(canvas.GetGameObject(), g);
                                     }});
        ASSERT_TRUE(world.world().LoadSceneNow("Game"));
        world.Frames(2);
        // The same component is read again after the language change below, so the check covers a
        // caption updated in place and not a rebuilt scene.
        Text* title = world.Find("Canvas/SceneTemplate/WinPopup/Window/Title")->GetComponent<Text>();
        EXPECT_EQ(title->text, c.shown);
        if (manager && std::string(c.interface) == "en" && std::string(c.scenario) == "fr") {
            // No frame runs between this change and the check, so the caption has to switch during
            // these calls and not at some later update.
            manager->SetActualLanguage("fr");
            ASSERT_TRUE(manager->LoadNow());
            EXPECT_EQ(title->text, "Victoire !") << "the player now reads the scenario's language";
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(InitializerFixture, NoDictionariesLeaveTheAuthoredLook) {
    // A caption is offered but the sprites stay unset, so the source returns null for them and the
    // title keeps its authored "Bravo !".
    source.texts = std::map<std::string, std::string>{{std::string(TemplateKeys::WinTitle), "Victoire !"}};
    Load();  // texts are only applied once pictures exist
    EXPECT_EQ(Find("WinPopup/Window/Title")->GetComponent<Text>()->text, "Bravo !");
}

TEST_F(InitializerFixture, SceneWithTimerAndAutoStartCountsAtOnceWithoutTutorial) {
    // Load() runs 0.5 s and the test 1.2 s more, 1.7 s in all. One whole second has passed, so 90
    // s shows as 01:30 after loading and 01:29 at the end.
    SceneRecord().timer = 90;
    SceneRecord().autoStart = true;
    Load();
    EXPECT_FALSE(parts.controls.tutorialPopup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(parts.timer->timerBackground->ActiveSelf());
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:30");
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Timer: 90"));
    h.Seconds(1.2f);
    EXPECT_EQ(parts.timer->timeDisplayText->text, "01:29");
}

TEST_F(InitializerFixture, SceneWithoutTimerHidesItAndNeverLosesByTime) {
    // Zero means no limit for both the time and the attempts: the timer and the error panel are
    // hidden instead of showing a zero.
    SceneRecord().timer = 0;
    SceneRecord().autoStart = false;
    SceneRecord().authorizedAttempt = 0;
    SceneRecord().isSkippable = false;
    Load();
    EXPECT_FALSE(parts.timer->timerBackground->ActiveSelf());
    EXPECT_TRUE(parts.controls.tutorialPopup->GetGameObject().ActiveSelf());
    EXPECT_EQ(game->State(), GameState::PAUSE) << "the tutorial pauses the game";
    EXPECT_FALSE(parts.controls.errorPanel->ActiveSelf());
    EXPECT_FALSE(parts.controls.passButton->GetGameObject().ActiveSelf());
    // Starting directly takes the game out of the tutorial's pause. Five seconds later it must
    // still be in PLAY, which shows that the zero timer did not end it.
    game->StartGame();
    h.Seconds(5);
    EXPECT_EQ(game->State(), GameState::PLAY);
}

TEST_F(InitializerFixture, AttemptsAndSkippingShowThePanelAndThePassButton) {
    SceneRecord().authorizedAttempt = 3;
    SceneRecord().isSkippable = true;
    Load();
    EXPECT_TRUE(parts.controls.errorPanel->ActiveSelf());
    EXPECT_TRUE(parts.controls.passButton->GetGameObject().ActiveSelf());
}

TEST_F(InitializerFixture, SetReferencesRebuildsTheListsFromACommonAssetsDocument) {
    Load();
    auto& init = *parts.initializer;
    // The title is given the document's key as its text before the lists are rebuilt. The document
    // has one entry, of type Text, so one text reference is expected and no image reference.
    Find("WinPopup/Window/Title")->GetComponent<Text>()->text = "text-win-title";
    init.CommonAssetJson = R"([{"key": "text-win-title", "type": "Text", "value": "Bravo"}])";
    init.SetReferences();
    ASSERT_EQ(init.ListOfTextReference.size(), 1u);
    EXPECT_EQ(init.ListOfTextReference[0].Key, "text-win-title");
    EXPECT_TRUE(init.ListOfImageReference.empty());
}

}  // namespace
