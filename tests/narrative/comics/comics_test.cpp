/*
 * Checks the comic reader: pages of a picture and a caption, buttons to turn them, a field for the
 * page number and a finish control on the last page. Load builds a fresh scene and attaches
 * counters to the game's events; Launch turns a list of assets into pages and initialises the
 * game. The tests then turn pages by touch or typing and compare the visible page, the caption and
 * the counters. Indexes in the code start at 0 while the page field shows numbers from 1.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "engine/render/texture.h"
#include "minigames/framework/scene_template.h"
#include "narrative/comics/comic_controller.h"

namespace {
using Orvik::MiniGames::ComicController;

// Builds a text asset under any key, so it also serves for settings such as #freenavigation and
// for keys that must not be taken for captions.
Rovanter::Asset Caption(std::string key, std::string value, std::string language = "fr") {
    Rovanter::Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType("Text");
    a.language = std::move(language);
    return a;
}

// A small picture written to a file, as the cache holds a page.
struct PictureFiles {
    // The folder is named after the process alone, so parallel test processes stay apart. Fixtures
    // that follow one another in a process use the same path, each creating it and removing it at
    // its end.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("comics-test-" + std::to_string(::getpid()));
    PictureFiles() { std::filesystem::create_directories(dir); }
    ~PictureFiles() { std::filesystem::remove_all(dir); }
    // The file is named after the key, so two pages with one key would share a file. With
    // `decodable` false the file exists and has a picture's name but holds plain text, so what
    // fails is decoding and not finding it.
    Rovanter::Asset Page(std::string key, bool decodable = true) {
        Rovanter::Asset a;
        a.key = key;
        a.SetType("Image");
        const auto path = dir / (key + ".png");
        if (decodable) {
            const auto png = Engine::Texture(8, 6).EncodeToPNG();
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // on disk before the path is handed on.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        } else {
            std::ofstream(path) << "not a picture";
        }
        a.localPath = path.string();
        return a;
    }
};

// Holds one comic at a time. `game` and `finish` point into the loaded scene, so they are valid
// until the next Load replaces it.
struct ComicFixture : testing::Test {
    Engine::Harness h;
    PictureFiles files;
    ComicController* game = nullptr;
    Engine::GameObject* finish = nullptr;
    int reached = 0, left = 0, won = 0;

    void SetUp() override {
        h.world().RegisterScene({"ComicController", "", [](Engine::Scene& s) {
                                     Rovanter::Comics::BuildScene(s, {"ComicController", false});
                                 }});
        Load();
    }
    // A fresh scene, as the flow loads one for each comic.
    void Load() {
        ASSERT_TRUE(h.world().LoadSceneNow("ComicController"));
        h.Frames(2);
        game = h.world().FindObjectOfType<ComicController>();
        ASSERT_NE(game, nullptr);
        finish = h.Find("Canvas/Finish");
        ASSERT_NE(finish, nullptr);
        // The listeners belong to this scene's game, so every Load has to attach them again; the
        // counters themselves live in the fixture.
        game->onEndReachedEvent.AddListener([&] { ++reached; });
        game->onEndLeftEvent.AddListener([&] { ++left; });
        game->onGameWinEvent.AddListener([&] { ++won; });
    }
    // Plays the part of the flow: it fills a record, launches it, runs the comic step and then
    // initialises the game. It works on the scene loaded last, so a test that launches several
    // comics calls Load before each.
    void Launch(std::vector<Rovanter::Asset> assets) {
        Rovanter::Scene record;
        record.key = "comic-1";
        record.type = "ComicController";
        record.assets = std::move(assets);
        auto& updater = h.world().CreateObject("updater").AddComponentWith<Rovanter::ScenarioUpdater>(
            [&](Rovanter::ScenarioUpdater& u) { u.game = game; });
        updater.LaunchScene(record, {});
        Rovanter::Comics::Configure(updater);
        // Reset after the configuration and before Initialize, so the counters include the events
        // that initialisation itself raises. A comic of one page relies on this: it reaches its
        // end right there.
        reached = left = won = 0;
        game->Initialize();  // the dispatcher initialises the game after its step
        h.Frames(2);
    }
    std::vector<Rovanter::Asset> ThreePages() {
        return {files.Page("comic-1"), Caption("text-1", "Un"), files.Page("comic-2"), Caption("text-2", "Deux"),
                files.Page("comic-3"), Caption("text-3", "Trois")};
    }
    bool Shown(const Engine::Ref<Engine::GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    // Returns the index of the one active page, -1 when none is active and -2 when several are, so
    // a page left on by mistake cannot pass for the right one.
    int VisiblePage() const {
        int shown = -1;
        for (size_t i = 0; i < game->pages.size(); ++i)
            if (game->pages[i] && game->pages[i]->GetGameObject().ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // Enters a page number as a user would: touch the field, delete, type, submit. Four backspaces
    // are enough for the short numbers used here. False means that the field is missing or could
    // not be touched; what the game makes of the text is left to the caller.
    bool Type(const std::string& text) {
        auto* field = game->pageNumberField.Get();
        if (field == nullptr || !h.Tap(field->GetGameObject())) return false;
        for (size_t i = 0; i < 4; ++i) h.world().input.Backspace();
        h.Frames(1);
        h.world().input.TextEntered(text);
        h.Frames(1);
        h.world().input.SubmitPressed();
        h.Frames(2);
        return true;
    }
};

TEST_F(ComicFixture, ThreePagesButtonsAndEvents) {
    Launch(ThreePages());
    ASSERT_EQ(game->PageCount(), 3);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_FALSE(Shown(game->previousPageButton)) << "no previous on page 1";
    EXPECT_TRUE(Shown(game->nextPageButton));
    EXPECT_EQ(game->textBanner->text, "Un");
    ASSERT_TRUE(h.Tap(*game->nextPageButton));
    ASSERT_TRUE(h.Tap(*game->nextPageButton));
    EXPECT_EQ(VisiblePage(), 2);
    EXPECT_EQ(game->textBanner->text, "Trois");
    EXPECT_FALSE(Shown(game->nextPageButton));
    EXPECT_TRUE(Shown(game->previousPageButton));
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(finish->ActiveInHierarchy()) << "the finish control shows on the last page";
    EXPECT_EQ(game->pageNumberField->text(), "3");
    // The event was already raised while the comic started, so the test compares with the count
    // before the tap and not with zero.
    const int leftBefore = left;
    ASSERT_TRUE(h.Tap(*game->previousPageButton));
    EXPECT_EQ(left, leftBefore + 1) << "going back from the last page";
    EXPECT_FALSE(finish->ActiveInHierarchy());
    EXPECT_EQ(won, 0);
    ASSERT_TRUE(h.Tap(*game->nextPageButton));
    // The finish control acts as one more step forward. There is no page after the third, so the
    // win event is raised and the index stays at 2.
    ASSERT_TRUE(h.Tap(*finish));
    EXPECT_EQ(won, 1) << "forward past the last page finishes the comic";
    EXPECT_EQ(game->actualPageIndex, 2) << "and stays on the last page";
    EXPECT_EQ(game->State(), Orvik::MiniGames::GameState::PLAY) << "the base state does not change";
}

TEST_F(ComicFixture, AOnePageComicStartsAtItsEnd) {
    Launch({files.Page("comic-1"), Caption("text-1", "Seule page")});
    EXPECT_FALSE(Shown(game->previousPageButton));
    EXPECT_FALSE(Shown(game->nextPageButton));
    // The only page is also the last, so the end is reached during initialisation without a touch.
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(left, 1) << "raised once at initialisation";
    ASSERT_TRUE(h.Tap(*finish));
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(Shown(game->previousPageButton)) << "nothing to go back to";
}

TEST_F(ComicFixture, TypedPageNumbersAreClampedAndNeverFinish) {
    Launch(ThreePages());
    struct Case {
        const char* typed;
        int page;
    };
    // The cases run on one game, so their order matters: the empty text must leave the page where
    // "99" put it, at index 2. Numbers out of range go to the nearest page, so -5 gives the first
    // page and 99 the third.
    const Case cases[] = {{"2", 1}, {"0", 0}, {"3", 2}, {"-5", 0}, {"99", 2}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Type(c.typed));
        EXPECT_EQ(game->actualPageIndex, c.page);
        EXPECT_EQ(VisiblePage(), c.page);
        EXPECT_EQ(game->pageNumberField->text(), std::to_string(c.page + 1)) << "the field shows the page";
    }
    // Even 99 only goes to the last page; unlike a step forward from there, typing does not finish
    // the comic.
    EXPECT_EQ(won, 0);
    Engine::InputField& field = *game->pageNumberField;
    // Sets the text and calls the handler directly, so what the field accepts while typing plays
    // no part. Reading just the leading 2 would move to index 1, so staying at 2 shows that the
    // whole text is rejected.
    field.SetTextWithoutNotify("2x");
    game->ChangePageFromUserInput(field);
    EXPECT_EQ(game->actualPageIndex, 2) << "not a whole number: nothing changes";
}

TEST_F(ComicFixture, CaptionsPairByOrderNotByTheirKeys) {
    // The assets are listed against their numbers: comic-7 is the first picture and text-2 the
    // first caption, so together they make page 1. The navigation setting is a text as well but
    // must not become a caption.
    Launch({Caption("text-2", "Deuxième légende"), files.Page("comic-7"), Caption("text-1", "Première", "en"),
            files.Page("comic-1"), Caption("#freenavigation", "true")});
    ASSERT_EQ(game->PageCount(), 2);
    EXPECT_EQ(game->textBanner->text, "Deuxième légende") << "page 1 shows the caption keyed text-2";
    EXPECT_EQ(game->textsList, (std::vector<std::string>{"Deuxième légende", "Première"})) << "whatever the language";
    EXPECT_FALSE(Shown(game->navigationButton)) << "free navigation hides the navigation control";
}

TEST_F(ComicFixture, OnlyNumberedKeysArePagesAndCaptions) {
    // A key counts only when digits, and nothing else, follow the full prefix. So text-02 and
    // comic-10 are taken, while comic- has no digits, text-2b has a letter after them and xcomic-3
    // has one in front.
    Launch({files.Page("comic-1"), Caption("text-1", "oui"), files.Page("comic-"), Caption("text-", "non"), files.Page("comic-2b"),
            Caption("text-2b", "non"), Caption("title-1", "non"), files.Page("xcomic-3"), Caption("text-02", "oui aussi"),
            files.Page("comic-10")});
    EXPECT_EQ(game->textsList, (std::vector<std::string>{"oui", "oui aussi"}));
    EXPECT_EQ(game->PageCount(), 2);
}

// The shorter list sets the number of pages: one picture with three captions gives one page, and
// so do two pictures with one caption. Without any caption the pictures alone count, and an
// undecodable picture still counts as a page, so later captions stay with their pictures.
TEST_F(ComicFixture, MissingPicturesAndCaptionsLeaveAComicThatCanBeFinished) {
    struct Case {
        const char* name;
        std::vector<Rovanter::Asset> assets;
        int pages;
        const char* log;
    };
    std::vector<Case> cases;
    cases.push_back({"fewer pictures than captions",
                     {files.Page("comic-1"), Caption("text-1", "a"), Caption("text-2", "b"), Caption("text-3", "c")},
                     1,
                     "3 captions but 1 comic-N pictures"});
    cases.push_back({"more pictures than captions", {files.Page("comic-1"), files.Page("comic-2"), Caption("text-1", "a")}, 1, ""});
    cases.push_back({"pictures without captions", {files.Page("comic-1"), files.Page("comic-2")}, 2, "no text-N caption"});
    cases.push_back({"an undecodable picture keeps its place",
                     {files.Page("comic-1", false), Caption("text-1", "a"), files.Page("comic-2"), Caption("text-2", "b")},
                     2,
                     "the picture comic-1 cannot be shown"});
    cases.push_back({"nothing at all", {}, 0, "no page to show"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scene and an empty log, so pages or messages of the case before
        // cannot satisfy its checks.
        Load();
        h.log().Clear();
        Launch(c.assets);
        EXPECT_EQ(game->PageCount(), c.pages);
        if (*c.log) {
            EXPECT_TRUE(h.log().ContainsSubstring(c.log));
            EXPECT_TRUE(h.log().ContainsSubstring("comic-1")) << "the line names the scene";
        }
        // Turns pages until the finish control shows, and gives up after five taps so that a comic
        // without an end fails the next check instead of looping.
        for (int i = 0; i < 5 && !finish->ActiveInHierarchy(); ++i) h.Tap(*game->nextPageButton);
        ASSERT_TRUE(h.Tap(*finish));
        EXPECT_EQ(won, 1);
    }
}

TEST_F(ComicFixture, APageShownAgainComesBackWholeAndTheCaptionFromItsTop) {
    Launch(ThreePages());
    auto* picture = game->pages[0]->pageImage->rectTransform();
    // Stands in for a zoom made by the user; leaving the page and coming back must set the scale
    // to 1 again.
    picture->localScale = {3, 3, 1};
    ASSERT_TRUE(h.Tap(*game->nextPageButton));
    Engine::ScrollRect* captionScroll = game->textScrollViewHelper->scrollView.Get();
    ASSERT_NE(captionScroll, nullptr);
    // Replaced while page 2 is showing, so the long text is picked up when page 1 comes back. Its
    // 40 + 1 + 800 = 841 characters also test that the banner does not shorten a caption.
    game->textsList[0] = std::string(40, 'x') + " " + std::string(800, 'y');
    ASSERT_TRUE(h.Tap(*game->previousPageButton));
    EXPECT_EQ(picture->localScale.x, 1) << "the zoom is undone when the page comes back";
    h.Frames(3);
    // A normalised position of 0 is the bottom of the text and 1 is its top, so the caption is
    // scrolled fully down before the page is left.
    captionScroll->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(h.Tap(*game->nextPageButton));
    ASSERT_TRUE(h.Tap(*game->previousPageButton));
    h.Frames(3);
    EXPECT_NEAR(captionScroll->verticalNormalizedPosition(), 1, 1e-3) << "each page change scrolls the caption to its top";
    EXPECT_EQ(game->textBanner->text, game->textsList[0]) << "the banner holds the caption in full";
}

TEST_F(ComicFixture, TheWheelZoomsThePicture) {
    Launch(ThreePages());
    auto* picture = game->pages[0]->pageImage->rectTransform();
    // The wheel acts at a place on the screen, so the point is taken from the pages' own object to
    // make sure it lies over the picture.
    const auto point = h.ScreenPoint("Canvas/Pages");
    ASSERT_TRUE(point);
    h.world().input.Wheel(3, *point);
    h.Frames(2);
    EXPECT_GT(picture->localScale.x, 1);
}

}  // namespace
