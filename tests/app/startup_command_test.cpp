// The player's headless start-up as a command, run as its own process against the in-process
// test platform (and a folder platform): exit status, log lines, the cache on disk, and that
// the token never reaches the output.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "minigames/framework/template_keys.h"
#include "progress/stage_save_file.h"
#include "tests/support/scenario_server.h"
#include "tests/support/scenario_tree.h"
#include "tests/support/temp_dir.h"

using namespace RovanterTest;

namespace {

struct PlayerRun {
    int exitCode = -1;
    std::string log;
    std::string out;
};

const std::string kToken = "secret-token-7f3a";

PlayerRun Player(const TempDir& home, const std::string& arguments) {
    const std::string logFile = home / "stderr.log";
    // A private config folder: no settings file of the machine running the tests is read.
    std::string command =
        "env -u ROVANTER_PLATFORM -u ROVANTER_DATA_DIR XDG_CONFIG_HOME=" + (home / "config") +
        " ROVANTER_TOKEN=" + kToken + " " ROVANTER_BINARY " --headless " + arguments + " 2>" + logFile +
        " >" + (home / "stdout.log");
    PlayerRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(logFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    std::ifstream outFile(home / "stdout.log");
    std::ostringstream out;
    out << outFile.rdbuf();
    run.out = out.str();
    return run;
}

class StartupCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [path, body] : ScenarioTree()) server.Put(path, body);
        server.Put("/api/date/scenario/42", "1");
    }
    std::string Arguments(const std::string& extra = "", std::string platform = "") const {
        if (platform.empty()) platform = server.Base();
        return "--platform " + platform + " --scenario 42 --data-dir " + (home / "data") +
               " --until Running " + "--low-speed-time-s 1 " + extra;
    }
    ScenarioServer server;
    TempDir home;
};

TEST_F(StartupCommand, DownloadsThenTakesTheCachePathOnTheSecondRun) {
    PlayerRun first = Player(home, Arguments());
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("[info] [OnCheckForUpdatesRequestDone] Not up to date\n"), std::string::npos);
    EXPECT_NE(first.log.find("[info] [DownloadAllAssets] Download done\n"), std::string::npos);
    EXPECT_EQ(first.log.find(kToken), std::string::npos) << "the token is never logged";
    const auto folder = home.Path() / "data" / "42";
    for (const char* file :
         {"usersData.orvik", "downloadTime.orvik", "scenario/icon-currency", "s1/image-card", "s1/loot/gem",
          "commonassets/shared", "commonassets/TemplateCommonAssetSaveFile"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
    int withToken = 0;
    for (const auto& r : server.Requests()) withToken += r.authorization == "Bearer " + kToken;
    EXPECT_EQ(withToken, 3);

    server.ClearRequests();
    PlayerRun second = Player(home, Arguments());
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("[info] [OnCheckForUpdatesRequestDone] Up to date\n"), std::string::npos);
    EXPECT_NE(second.log.find("[info] LoadScenarios @ path : " + (folder / "usersData.orvik").string()),
              std::string::npos);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(StartupCommand, StopsWithANonZeroExitAndTheReason) {
    struct Case {
        std::string extra;
        std::string platform;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"--offline", "", "internet required"},
        {"", "http://127.0.0.1:1", "scenario document: network error: http://127.0.0.1:1/api/scenario/42: "},
    };
    for (const Case& c : cases) {
        PlayerRun run = Player(home, Arguments(c.extra, c.platform));
        EXPECT_EQ(run.exitCode, 1) << c.extra;
        EXPECT_NE(run.log.rfind("[error] " + c.reason), std::string::npos) << run.log;
    }
    server.Put("/api/scenario/42", "{ not json");
    PlayerRun bad = Player(home, Arguments());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.log.find("[error] bad scenario document"), std::string::npos) << bad.log;
}

TEST_F(StartupCommand, AFolderPlatformTakesTheSameCodePath) {
    WriteTreeToFolder(home.Path() / "platform");
    std::filesystem::create_directories(home.Path() / "platform/api/date/scenario");
    std::ofstream(home.Path() / "platform/api/date/scenario/42") << "1";
    const std::string args =
        "--platform file://" + (home / "platform") + " --scenario 42 --data-dir " + (home / "data");
    PlayerRun first = Player(home, args);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    PlayerRun second = Player(home, args);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("Up to date"), std::string::npos);
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What failed is named (the scenario the platform lacks, the missing file), once.
TEST_F(StartupCommand, NamesWhatFailedOnce) {
    WriteTreeToFolder(home.Path() / "platform");
    std::filesystem::remove(home.Path() / "platform/files/icon.png");
    struct Case {
        std::string arguments;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"--platform " + server.Base() + " --scenario 99 --data-dir " + (home / "data") + " --until Running",
         "[error] scenario 99 is not on the platform (the platform answered HTTP 404 for " + server.Base() +
             "/api/scenario/99)\n"},
        {"--platform file://" + (home / "platform") + " --scenario 42 --data-dir " + (home / "data2") + " --until Running",
         "[error] asset icon-currency: cannot read the file " + (home / "platform") + "/files/icon.png: "},
    };
    for (const Case& c : cases) {
        PlayerRun run = Player(home, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.log;
        EXPECT_EQ(Occurrences(run.log, c.line), 1) << run.log;
        EXPECT_EQ(run.log.find("network error"), std::string::npos) << run.log;
    }
}

TEST(StartupCommandHelp, DocumentsEveryFlag) {
    TempDir home;
    std::string out = home / "help.txt";
    ASSERT_EQ(std::system((std::string(ROVANTER_BINARY " --help >") + out).c_str()), 0);
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    for (const char* flag :
         {"--headless", "--platform", "--scenario", "--data-dir", "--until", "--token-file", "--offline",
          "--ca-file", "--connect-timeout-ms", "--low-speed-time-s", "--max-file-bytes", "--log-level", "--tile-url", "--gpsd",
          "--location", "--location-speed"})
        EXPECT_NE(text.str().find(flag), std::string::npos) << flag;
}

}  // namespace

namespace {
// The bundled demo platform is the default: start-up reaches Running on it, twice (the second
// from the cache), and its common assets cover every picture and caption of the scene template.
TEST(DemoPlatform, StartsOfflineReadyWithEveryTemplateKey) {
    TempDir home;
    const std::string data = home / "data";
    PlayerRun first = Player(home, "--scenario 1 --data-dir " + data + " --until Running");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_EQ(first.log.find("templateAssets not found"), std::string::npos) << first.log;
    EXPECT_EQ(first.log.find("[error]"), std::string::npos) << first.log;
    for (auto key : Orvik::MiniGames::TemplateKeys::kCaptions)
        EXPECT_NE(first.log.find("Add(text): " + std::string(key)), std::string::npos) << key;
    for (auto key : Orvik::MiniGames::TemplateKeys::kPictures)
        EXPECT_NE(first.log.find("Add(sprite): " + std::string(key)), std::string::npos) << key;
    PlayerRun second = Player(home, "--scenario 1 --data-dir " + data + " --until Running --offline");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("[OnCheckForUpdatesRequestDone] Up to date"), std::string::npos);
}

// The bundled demo served over loopback HTTP, file for file.
void ServeDemo(ScenarioServer& server) {
    const std::filesystem::path demo = ROVANTER_DEMO_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demo)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        server.Put("/" + std::filesystem::relative(entry.path(), demo).generic_string(), body.str());
    }
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The demo's walk downloaded over HTTP, played to its end by the solvers through the real
// command line (every stage solved in the saved record), then started again offline: the cache
// path, no request, and the coins and loot of the first run all there.
TEST(DemoPlatform, ScenarioOneIsRehearsedToItsEndAndKeepsItsProgressOffline) {
    ScenarioServer server;
    ServeDemo(server);
    TempDir home;
    const std::string data = home / "data";
    const std::string platform = " --platform " + server.Base() + " --data-dir " + data;
    PlayerRun first = Player(home, "--rehearse --scenario 1" + platform);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.log;
    for (const char* scene : {"scene-lanternes-mur", "scene-ombres-mur", "scene-lanternes-echiquier", "scene-lanternes-kiosque"})
        EXPECT_NE(first.out.find(std::string("scene=") + scene + " type=Lantern outcome=won"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("[rehearse] scenario=1 finished=yes scenes=4 coins=60 items=3\n"), std::string::npos) << first.out;
    EXPECT_GT(server.Requests().size(), 3u);
    const std::string stageMap = home / "data/1/Les secrets du parc des Bastions_StageMap";
    PlayerRun inspect = Player(home, "inspect \"" + stageMap + "\"");
    ASSERT_EQ(inspect.exitCode, 0) << inspect.log;
    // The save file keeps the statuses as numbers: 3 is Solved.
    EXPECT_EQ(Count(inspect.out, "\"value__\": " + std::to_string(static_cast<int>(StageStatus::Solved)) + "\n"), 3)
        << inspect.out;

    server.ClearRequests();
    PlayerRun second = Player(home, "--rehearse --scenario 1 --offline" + platform);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.log;
    EXPECT_TRUE(server.Requests().empty()) << server.Requests().front().path;
    EXPECT_NE(second.log.find("[OnCheckForUpdatesRequestDone] Up to date"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("[LoadAllLocalAssets] Local update done"), std::string::npos) << second.log;
    // Every stage is solved: the player is back on the map, with all of it.
    EXPECT_NE(second.log.find("[ScenarioFlow] resumed on the map"), std::string::npos) << second.log;
    EXPECT_NE(second.out.find("finished=yes scenes=0 coins=60 items=3\n"), std::string::npos) << second.out;
}

// The player killed in the middle of the second stage's scene starts again in that stage, with
// the first stage solved and its coins kept: the rest of the walk brings the same total.
TEST(DemoPlatform, AKilledPlayerResumesInTheStageItWasIn) {
    TempDir home;
    const std::string data = home / "data";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::unsetenv("ROVANTER_PLATFORM");
        ::execl(ROVANTER_BINARY, ROVANTER_BINARY, "--headless", "--rehearse", "--scenario", "1", "--data-dir", data.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* stream = ::fdopen(out[0], "r");
    ASSERT_NE(stream, nullptr);
    std::string seen;
    char buffer[4096];
    bool killed = false;
    while (std::fgets(buffer, sizeof buffer, stream) != nullptr) {
        const std::string line = buffer;
        seen += line;
        if (line.find("Loading scene") != std::string::npos && line.find("scene-lanternes-echiquier") != std::string::npos) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
    }
    std::fclose(stream);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(killed) << seen;
    ASSERT_TRUE(WIFSIGNALED(status)) << seen;
    EXPECT_EQ(seen.find("scene=scene-lanternes-echiquier"), std::string::npos) << "killed before that scene was played";

    PlayerRun again = Player(home, "--rehearse --scenario 1 --data-dir " + data);
    ASSERT_EQ(again.exitCode, 0) << again.out << again.log;
    EXPECT_NE(again.log.find("[ScenarioFlow] resumed at the stage of scene-lanternes-echiquier"), std::string::npos) << again.log;
    EXPECT_EQ(again.out.find("scene=scene-lanternes-mur"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.rfind("[rehearse] stage=stage-echiquier scene=scene-lanternes-echiquier type=Lantern outcome=won", 0), 0u)
        << again.out;
    EXPECT_NE(again.out.find("[rehearse] scenario=1 finished=yes scenes=2 coins=60 items=3\n"), std::string::npos) << again.out;
}

// A scene whose record its game refuses (the blowing game's tag is neither true nor false) is
// passed with a notice, as one of a type no game plays: the rehearsal names it refused and fails,
// the rest of the scenario is still played, and the author's check calls it blocking.
TEST(DemoPlatform, ARefusedSceneIsPassedAndReportedAsRefused) {
    ScenarioServer server;
    ServeDemo(server);
    std::ifstream in(std::filesystem::path(ROVANTER_DEMO_DIR) / "api/scenario/2");
    std::ostringstream document;
    document << in.rdbuf();
    std::string changed = document.str();
    const std::string herbier = "\"key\": \"scene-herbier\",\n          \"type\": \"Lantern\",";
    const auto at = changed.find(herbier);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, herbier.size(), "\"key\": \"scene-herbier\", \"type\": \"BlowGameMove\", \"tag\": \"peut-être\",");
    server.Put("/api/scenario/2", changed);
    TempDir home;
    const std::string platform = " --platform " + server.Base() + " --data-dir " + (home / "data");
    PlayerRun run = Player(home, "--rehearse --scenario 2" + platform);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.log;
    const auto vitrine = run.out.find("scene=scene-vitrine type=Lantern outcome=won");
    const auto refused = run.out.find("stage=stage-vitrine scene=scene-herbier type=BlowGameMove outcome=refused");
    ASSERT_NE(refused, std::string::npos) << run.out;
    EXPECT_LT(vitrine, refused) << "in the order of play\n" << run.out;
    EXPECT_NE(run.out.find("scene=scene-astrolabe type=Lantern outcome=won"), std::string::npos) << "the flow goes on\n" << run.out;
    EXPECT_NE(run.out.find("[rehearse] scenario=2 finished=yes"), std::string::npos) << run.out;
    EXPECT_NE(run.log.find("[error] [ScenarioUpdater] the Blow step refuses scene \"scene-herbier\": tag: \"peut-être\" is not true or false"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("[ScenarioFlow] the scene \"scene-herbier\" cannot be played (tag: \"peut-être\" is not true or false); it is passed"),
              std::string::npos)
        << run.log;

    PlayerRun check = Player(home, "check --scenario 2" + platform);
    EXPECT_EQ(check.exitCode, 1) << check.out << check.log;
    EXPECT_NE(check.out.find("refused scene=scene-herbier"), std::string::npos) << check.out;
}

// The cabinet has no map: its scenes follow their success keys across stages, and it ends when
// the last one succeeds without a key.
TEST(DemoPlatform, ScenarioTwoEndsAfterItsLastScene) {
    TempDir home;
    PlayerRun run = Player(home, "--rehearse --scenario 2 --data-dir " + (home / "data"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_NE(run.out.find("stage=stage-vitrine scene=scene-herbier type=Lantern outcome=won"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stage=stage-observatoire scene=scene-astrolabe type=Lantern outcome=won"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[rehearse] scenario=2 finished=yes scenes=3 coins=40 items=2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.log.find("[ScenarioFlow] the scenario is finished"), std::string::npos);
    EXPECT_NE(run.log.find("[ScenarioPresenter] end screen: 40 coins, 2 items"), std::string::npos) << run.log;
}
}  // namespace

namespace {

// `--rehearse` alone walks the menu's list, each scenario from an empty data folder of its own,
// and fails when one of them is not played through (here one the platform does not have).
TEST(DemoPlatform, ARehearsalWithoutScenarioPlaysEveryScenarioOfTheMenu) {
    TempDir home;
    std::filesystem::create_directories(home.Path() / "config/rovanter");
    std::ofstream(home.Path() / "config/rovanter/settings") << "scenario = 2 | Le cabinet\nscenario = 1 | Le parc\n";
    PlayerRun run = Player(home, "--rehearse");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    const auto second = run.out.find("[rehearse] scenario=1 finished=yes scenes=4 coins=60 items=3\n");
    const auto first = run.out.find("[rehearse] scenario=2 finished=yes scenes=3 coins=40 items=2\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_LT(first, second) << "in the menu's order";
    EXPECT_EQ(Count(run.log, "from the clean data folder"), 2) << run.log;

    std::ofstream(home.Path() / "config/rovanter/settings") << "scenario = 2 | Le cabinet\nscenario = 99 | Absent\n";
    PlayerRun failing = Player(home, "--rehearse");
    EXPECT_EQ(failing.exitCode, 1) << failing.out << failing.log;
    EXPECT_NE(failing.out.find("[rehearse] scenario=2 finished=yes"), std::string::npos) << failing.out;
    EXPECT_NE(failing.log.find("[rehearse] not played through: scenario 99"), std::string::npos) << failing.log;
}

// The bundled demo as a player gets it: every scenario of the default menu played to its end by
// the solvers, every scene won (or, for an AR scene without AR, passed).
TEST(DemoPlatform, EveryDemoScenarioIsPlayedThroughAndEverySceneWon) {
    TempDir home;
    PlayerRun run = Player(home, "--rehearse");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    const std::vector<Engine::ScenarioListing> demo = Engine::DefaultScenarioListings();
    for (const Engine::ScenarioListing& listing : demo)
        EXPECT_NE(run.out.find("[rehearse] scenario=" + std::to_string(listing.id) + " finished=yes"), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    int scenes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("[rehearse] stage=")) continue;
        ++scenes;
        const bool won = line.find(" outcome=won ") != std::string::npos;
        const bool arType = line.find(" type=DialogAR ") != std::string::npos || line.find(" type=VideoAR ") != std::string::npos ||
                            line.find(" type=ScanAR ") != std::string::npos;
        const bool arPassed = arType && line.find(" outcome=passed ") != std::string::npos;
        EXPECT_TRUE(won || arPassed) << line;
    }
    EXPECT_GE(scenes, static_cast<int>(demo.size()));
}

}  // namespace

namespace {

// The AR demo with a film as the camera, in which the poster is held up: each AR scene is
// played (not passed) and won, the poster found by the tracker in the film's pictures.
TEST(DemoPlatform, TheArDemoIsPlayedWithAFilmAsTheCamera) {
    TempDir home;
    PlayerRun run = Player(home, "--rehearse --scenario 11 --camera demo/files/ar/camera.mp4");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    for (const char* type : {"ScanAR", "VideoAR", "DialogAR"})
        EXPECT_NE(run.out.find(std::string(" type=") + type + " outcome=won "), std::string::npos) << type << "\n" << run.out;
    EXPECT_NE(run.out.find("[rehearse] scenario=11 finished=yes scenes=3"), std::string::npos) << run.out;
    EXPECT_NE(run.log.find("[ScenarioFlow] a camera is there: AR scenes are played"), std::string::npos) << run.log;
}

}  // namespace
