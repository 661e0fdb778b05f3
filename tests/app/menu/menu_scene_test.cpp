// The scenario menu driven through taps: the list from the settings, the cached and
// not-downloaded entries, starting a scenario (the loading panel first, then the start-up's
// state on it, or the internet-required notice over it), and the uninstall confirmation.
#include "app/menu/database_state.h"
#include "content/download_parts.h"
#include "tests/app/menu/menu_fixture.h"

namespace RovanterTest {
namespace {

using State = Rovanter::ScenarioDataBase::State;

// The table pins the rounding: units are decimal (1'000'000 bytes is "1 Mo"), anything under a
// thousand bytes still reads "1 Ko", 4.25 goes up to "4,3", a whole number drops its decimal, and
// 12.4 Mo loses it too. Go is the last unit, so five million million bytes read "5000 Go".
TEST(MenuDownloadSize, ReadsInFrenchUnits) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {1, "1 Ko"},          {999, "1 Ko"},          {850'000, "850 Ko"},  {1'000'000, "1 Mo"},
        {12'400'000, "12 Mo"}, {4'250'000, "4,3 Mo"}, {120'000'000, "120 Mo"}, {1'200'000'000, "1,2 Go"},
        {5'000'000'000'000, "5000 Go"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Rovanter::FormatDownloadSize(bytes), text) << bytes;
}

TEST(MenuDownloadSize, ReadsInTheWordsOfTheInterfacesLanguage) {
    // The three units come first, smallest to largest, then the decimal separator; the numbers are
    // rounded as in the French table.
    const Rovanter::DownloadSizeWords english{"kB", "MB", "GB", "."};
    const std::pair<std::uint64_t, const char*> cases[] = {{850'000, "850 kB"}, {4'250'000, "4.3 MB"}, {1'200'000'000, "1.2 GB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Rovanter::FormatDownloadSize(bytes, english), text) << bytes;
}

TEST_F(MenuWorld, ListsTheSettingsScenariosAndOffersPlayOnlyForACompleteCache) {
    Cache(kCached);
    Cache(kOther, /*both=*/false);  // a download cut before its end
    Load();
    EXPECT_EQ(TextOf(Row(kCached) + "/Title"), "Le port");
    EXPECT_EQ(TextOf(Row(kCached) + "/Subtitle"), "Harbour walk");
    // Only the word is searched for, so the label may hold other text around it.
    EXPECT_NE(TextOf(Row(kCached) + "/PlayButton/Text").find("Jouer"), std::string::npos);
    EXPECT_EQ(TextOf(Row(kOther) + "/Title"), "Les remparts");
    EXPECT_NE(TextOf(Row(kOther) + "/PlayButton/Text").find("Télécharger"), std::string::npos);
    EXPECT_NE(TextOf(Row(kOther) + "/Status/Text").find("12 Mo"), std::string::npos);
    // An exact count, so a missing entry fails and so does an extra child of the list.
    EXPECT_EQ(h.Find("Canvas/List/Viewport/Content")->Children().size(), 2u);

    // The description is behind the info button.
    ASSERT_TRUE(h.Tap(Row(kCached) + "/InfoButton"));
    EXPECT_TRUE(Shown("Canvas/InfoPopup"));
    EXPECT_EQ(TextOf("Canvas/InfoPopup/Window/Title"), "Le port");
    EXPECT_EQ(TextOf("Canvas/InfoPopup/Window/Description"), "Une visite du port en quatre étapes.");
    ASSERT_TRUE(h.Tap("Canvas/InfoPopup/Window/OkButton"));
    EXPECT_FALSE(Shown("Canvas/InfoPopup"));
}

TEST_F(MenuWorld, APressShowsTheLoadingPanelBeforeAnyRequestThenFollowsTheStartUp) {
    Load();
    ASSERT_FALSE(Shown("Canvas/LoadPanel"));
    bool panelFirst = false;
    // A value the listener has to overwrite: if WaitingForSession were never entered, the check
    // for zero requests below would fail instead of passing unnoticed.
    std::size_t requestsBefore = 99;
    // The listener samples the scene at the very moment of the change; looking after the tap could
    // not tell whether the panel or the first request came first.
    Database()->onStateChanged.AddListener([&](State, State next) {
        if (next != State::WaitingForSession) return;
        panelFirst = Shown("Canvas/LoadPanel");
        requestsBefore = server.Requests().size();
    });
    ASSERT_TRUE(h.Tap(Row(kCached) + "/PlayButton"));
    // Read before RunUntil, so the change to WaitingForSession has to happen within the tap
    // itself.
    EXPECT_TRUE(panelFirst);
    EXPECT_EQ(requestsBefore, 0u);
    EXPECT_EQ(TextOf("Canvas/LoadPanel/Window/ScenarioTitle"), "Le port");
    EXPECT_EQ(Database()->scenarioId, kCached);
    // The same number names the scenario's folder under the data path, as the uninstall tests
    // below show.
    EXPECT_EQ(Database()->ScenarioIdWithoutLanguage, "42");

    // A stopped start-up ends the wait too, so the next assertion can print its reason rather than
    // report a bare time-out.
    ASSERT_TRUE(RunUntil([&] { return Database()->state() == State::Running || Database()->StartupStopped(); }));
    ASSERT_EQ(Database()->state(), State::Running) << Database()->StartupStopReason();
    EXPECT_EQ(TextOf("Canvas/LoadPanel/Window/State/Text"), "Prêt ! Bonne aventure");
    auto* pill = h.Find("Canvas/LoadPanel/Window/State")->GetComponent<Engine::Image>();
    EXPECT_EQ(pill->color, (Engine::Color{0.5f, 1, 0.5f, 1}));
    auto* bar = h.Find("Canvas/LoadPanel/Window/LoadingBar")->GetComponent<Engine::Slider>();
    EXPECT_GT(bar->value(), 0.0f);
    EXPECT_NE(TextOf("Canvas/LoadPanel/Window/Percent"), "0 %");
    // The scenario was not cached when this test began; reaching Running has to leave a complete
    // cache behind.
    EXPECT_TRUE(Rovanter::IsScenarioCached(data.Path(), kCached));
}

TEST_F(MenuWorld, OfflineWithoutCacheShowsTheInternetNoticeOverThePanelAndAllowsAnotherTry) {
    reachability->reachable = false;
    Load();
    ASSERT_TRUE(h.Tap(Row(kCached) + "/PlayButton"));
    // Gives the start-up game time to find that there is no connection and to raise the notice.
    h.Seconds(0.5f);
    EXPECT_TRUE(Shown("Canvas/LoadPanel"));
    ASSERT_TRUE(Shown("Canvas/InfoPopup"));
    EXPECT_EQ(TextOf("Canvas/InfoPopup/Window/Title"), "Connexion requise");
    EXPECT_NE(TextOf("Canvas/InfoPopup/Window/Description").find("internet"), std::string::npos);
    // Over it: drawn later, and the one a tap in the middle reaches.
    const auto& children = h.Find("Canvas")->Children();
    // Returns the position among the canvas's children, or their number when the name is absent; a
    // missing LoadPanel therefore fails the comparison below.
    auto index = [&](const char* name) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]->name == name) return i;
        return children.size();
    };
    EXPECT_LT(index("LoadPanel"), index("InfoPopup"));
    EXPECT_TRUE(server.Requests().empty());

    // Closing the notice gives the list back; a second press starts over.
    ASSERT_TRUE(h.Tap("Canvas/InfoPopup/Window/OkButton"));
    // The notice's button closes the loading panel as well, otherwise the panel would still cover
    // the rows and the second tap.
    EXPECT_FALSE(Shown("Canvas/LoadPanel"));
    reachability->reachable = true;
    ASSERT_TRUE(h.Tap(Row(kCached) + "/PlayButton"));
    // The comparison relies on the order of the State enumerators: LoadingAssets or whatever comes
    // after it counts as having got past the connection check.
    ASSERT_TRUE(RunUntil([&] { return Database()->state() >= State::LoadingAssets || Database()->StartupStopped(); }));
    EXPECT_FALSE(Database()->StartupStopped()) << Database()->StartupStopReason();
    EXPECT_FALSE(server.Requests().empty());
    EXPECT_NE(TextOf("Canvas/LoadPanel/Window/State/Text"), "Préparation...");
}

TEST_F(MenuWorld, UninstallAsksFirstAndOnlyAConfirmationRemovesTheFolder) {
    // One answer to the confirmation; folderRemains drives each expectation that differs between
    // the two answers.
    struct Case {
        const char* name;
        const char* answer;
        bool folderRemains;
    };
    const Case cases[] = {{"cancel", "CancelButton", true}, {"confirm", "ValidateButton", false}};
    // What else came with the download (the map's tiles) is let go with the folder.
    struct RecordingPart final : Rovanter::DownloadPart {
        // The ids passed to Uninstall, in order, so a call too many shows as well as a missing
        // one.
        std::vector<int> uninstalled;
        // No steps here and a Fetch that ends at once: the part adds nothing to a download and
        // only listens for the uninstall.
        std::size_t Steps(Engine::World&, const Rovanter::Scenario&) override { return 0; }
        Engine::Routine Fetch(Engine::World&, std::shared_ptr<const Rovanter::Scenario>, int, std::function<void()>) override { co_return; }
        void Uninstall(Engine::World&, int scenarioId) override { uninstalled.push_back(scenarioId); }
    };
    // Shared with the world's list, so the test can still read the record after the menu has
    // called the part.
    auto part = std::make_shared<RecordingPart>();
    h.world().Service<Rovanter::DownloadParts>().parts.push_back(part);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same part serves both cases; without this the second would also see the ids of the
        // first.
        part->uninstalled.clear();
        Cache(kCached);
        // A link inside the folder: removing the folder must leave what it points to.
        TempDir outside;
        std::ofstream(outside.Path() / "keep.txt") << "keep";
        std::filesystem::create_directory_symlink(outside.Path(), data.Path() / "42" / "link");
        // The scene is loaded in the first case only; the second goes on with the same menu.
        if (!h.Find("Canvas")) Load();
        // In the second case the folder was deleted and written again without the menu's
        // knowledge, so its rows have to be brought up to date before the button is checked.
        h.world().FindObjectOfType<Rovanter::ScenarioMenu>()->Refresh();
        const std::string uninstall = Row(kCached) + "/UninstallButton";
        ASSERT_TRUE(h.Find(uninstall)->GetComponent<Engine::Button>()->IsInteractable());
        ASSERT_TRUE(h.Tap(uninstall));
        ASSERT_TRUE(Shown("Canvas/UninstallPopup"));
        EXPECT_EQ(TextOf("Canvas/UninstallPopup/Window/Title"), "Attention !");
        EXPECT_EQ(TextOf("Canvas/UninstallPopup/Window/Message"), "Désinstaller le parcours?");
        ASSERT_TRUE(h.Tap(std::string("Canvas/UninstallPopup/Window/") + c.answer));
        EXPECT_FALSE(Shown("Canvas/UninstallPopup"));
        // From here the folder, the uninstall button, the play label and the recorded ids must
        // agree: after "cancel" nothing has changed, after "confirm" the folder is gone, the
        // button is disabled, the label no longer says "Jouer" and the part was told 42 once.
        EXPECT_EQ(std::filesystem::exists(data.Path() / "42"), c.folderRemains);
        EXPECT_EQ(h.Find(uninstall)->GetComponent<Engine::Button>()->IsInteractable(), c.folderRemains);
        EXPECT_EQ(TextOf(Row(kCached) + "/PlayButton/Text").find("Jouer") != std::string::npos, c.folderRemains);
        EXPECT_TRUE(std::filesystem::exists(outside.Path() / "keep.txt"));
        EXPECT_EQ(part->uninstalled, c.folderRemains ? std::vector<int>{} : std::vector<int>{42});
        // Needed after "cancel": a folder left in place would still hold "link", and creating that
        // link again would throw. After "confirm" there is nothing left and the call does nothing.
        std::filesystem::remove_all(data.Path() / "42");
    }
}

TEST_F(MenuWorld, RemovingAScenarioWithoutFolderStillClosesAndDisables) {
    Cache(kCached);
    Load();
    // The menu never offers it (nothing to remove); a scene that does gets the same answer.
    auto* button = h.Find(Row(kOther))->GetComponent<Rovanter::ScenarioButton>();
    // Enabled by hand and called directly, since a tap on a disabled button would not open the
    // confirmation.
    button->UninstallButton->SetInteractable(true);
    button->UninstallButtonClicked();
    h.Frames(1);
    ASSERT_TRUE(h.Tap("Canvas/UninstallPopup/Window/ValidateButton"));
    EXPECT_FALSE(Shown("Canvas/UninstallPopup"));
    EXPECT_FALSE(button->UninstallButton->IsInteractable());
    // The other scenario's folder must survive: the removal aims at the chosen row only.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "42" / "usersData.orvik"));
    // A folder that is already absent counts as removed, not as a failure worth logging.
    EXPECT_FALSE(h.log().ContainsSubstring("could not remove"));
}

}  // namespace
}  // namespace RovanterTest
