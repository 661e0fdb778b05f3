/*
 * Loads settings from a settings file, an environment map and command-line overrides, and checks
 * which source wins, which defaults hold and which values are refused with which message. Most
 * tests write a small file into the fixture's temporary directory, pass it in a SettingsSources
 * and read the LoadedSettings that comes back. A refused value arrives as an entry in the errors
 * list, so the tests look at Ok() or the list's size before they trust the values. The camera test
 * at the end is a plain test with its own directory and needs no settings file.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <set>

#include <fstream>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace Engine {
namespace {

using RovanterTest::TempDir;

// GoogleTest builds a new fixture for each test, so each test starts with its own dir and sees no
// file from another. Within one test the two helpers write to fixed names, so a second call
// replaces the first file.
class SettingsTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned and LoadSettings opens it. Opening truncates, which the loops
    // over cases rely on: nothing of the previous case stays behind.
    std::filesystem::path WriteSettings(const std::string& text) {
        auto path = dir.Path() / "settings";
        std::ofstream(path) << text;
        return path;
    }
    // Binary mode keeps line ends exactly as given, since trailing newlines and a second line are
    // what the token cases are about.
    std::filesystem::path WriteToken(const std::string& text) {
        auto path = dir.Path() / "token";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir;
};

TEST_F(SettingsTest, DefaultsPointAtTheDemoPlatformWithSafeLimits) {
    // Nothing creates "absent". A settings file that does not exist is no error and leaves the
    // defaults, unlike a token file that cannot be read, which MissingTokenFileIsAnError covers.
    LoadedSettings loaded = LoadSettings(SettingsSources{dir.Path() / "absent", {}, {}});
    ASSERT_TRUE(loaded.Ok());
    const Settings& s = loaded.settings;
    // Only the two ends of the address are fixed here; the directory between them may differ from
    // one machine to the next.
    EXPECT_TRUE(s.platformBase.starts_with("file://")) << s.platformBase;
    EXPECT_TRUE(s.platformBase.ends_with("/demo")) << s.platformBase;
    EXPECT_TRUE(s.token.empty());
    EXPECT_EQ(s.maxFileBytes, 512ull * 1024 * 1024);
    EXPECT_EQ(s.maxPictureSide, 4096);
    EXPECT_EQ(s.pictureBudgetBytes, 256ull * 1024 * 1024);
    EXPECT_FALSE(s.offline);
}

// The sources overlap on purpose. The platform is set in all three, so the flag must win over both
// others; the picture side is 2048 in the file and 1024 in the environment, so 1024 must hold;
// data_dir stands in the file alone and must come through untouched.
TEST_F(SettingsTest, FlagsBeatEnvironmentWhichBeatsTheFile) {
    auto file = WriteSettings(
        "# platform settings\n"
        "platform = https://file.example/\n"
        "ca_file = /file/ca.pem\n"
        "data_dir = /file/data\n"
        "connect_timeout_ms = 1000\n"
        "low_speed_time_s = 10\n"
        "max_file_bytes = 1000000\n"
        "max_picture_side = 2048\n"
        "picture_budget_bytes = 5000000\n");
    Environment env = {{"ROVANTER_PLATFORM", "https://env.example"},
                       {"ROVANTER_MAX_PICTURE_SIDE", "1024"},
                       {"ROVANTER_CA_FILE", "/env/ca.pem"},
                       {"ROVANTER_CONNECT_TIMEOUT_MS", "2000"},
                       {"ROVANTER_TOKEN", "env-token"}};
    SettingsOverrides flags;
    flags.platformBase = "http://127.0.0.1:8080";
    flags.lowSpeedTimeSeconds = 3;
    flags.pictureBudgetBytes = 7000000;
    flags.offline = true;

    LoadedSettings loaded = LoadSettings(SettingsSources{file, env, flags});
    ASSERT_TRUE(loaded.Ok()) << loaded.errors.front();
    const Settings& s = loaded.settings;
    EXPECT_EQ(s.platformBase, "http://127.0.0.1:8080");  // flag
    EXPECT_EQ(s.caFile, "/env/ca.pem");                   // environment over file
    EXPECT_EQ(s.connectTimeoutMs, 2000);                  // environment over file
    EXPECT_EQ(s.lowSpeedTimeSeconds, 3);                  // flag over file
    EXPECT_EQ(s.dataDir, "/file/data");                   // file only
    EXPECT_EQ(s.maxFileBytes, 1000000u);                  // file only
    EXPECT_EQ(s.maxPictureSide, 1024);                    // environment over file
    EXPECT_EQ(s.pictureBudgetBytes, 7000000u);            // flag over file
    EXPECT_EQ(s.token, "env-token");
    EXPECT_TRUE(s.offline);

    // Http() hands on the merged values, not those of one source. The file limit changes its name
    // on the way: max_file_bytes = 1000000 becomes maxBodyBytes.
    HttpSettings http = s.Http();
    EXPECT_EQ(http.platformBase, s.platformBase);
    EXPECT_EQ(http.caFile, s.caFile);
    EXPECT_EQ(http.lowSpeedTimeSeconds, 3);
    EXPECT_EQ(http.maxBodyBytes, 1000000u);
}

TEST_F(SettingsTest, TokenComesFromTheEnvironmentOrATokenFileAndTheFileWins) {
    SettingsOverrides flags;
    // The newline at the end of the token file must not become part of the token, or it would end
    // up inside the header value: "file-token\n" gives "Bearer file-token".
    flags.tokenFile = WriteToken("file-token\n");
    LoadedSettings loaded = LoadSettings(SettingsSources{std::nullopt, {{"ROVANTER_TOKEN", "env-token"}}, flags});
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.settings.token, "file-token");
    EXPECT_EQ(loaded.settings.AuthorizationHeaderValue(), "Bearer file-token");
}

// Each row breaks one rule and must give exactly one error. The rows that hold a token spell it
// s3cret, so searching for that text shows whether a message or the log repeats it.
TEST_F(SettingsTest, RefusedValuesAreReportedWithoutTheToken) {
    struct Case {
        const char* name;
        std::string file;
        Environment env;
        // Without a value no token file is named at all; with one, even a blank text, the file is
        // written and passed as the flag.
        std::optional<std::string> tokenFileText;
        const char* errorPart;
    };
    // Rows put bad values in the file or in the environment, and both must be refused alike. Some
    // miss by one rule only: 1,2,3,4,3 has five counts instead of six, 1,2,2,4,3,2 has six but
    // repeats 2 next to itself, and port 99999 is above 65535, the highest TCP port.
    const Case cases[] = {
        {"token in the settings file", "token = s3cret-value\n", {}, std::nullopt, "ROVANTER_TOKEN or --token-file"},
        {"empty token file", "", {}, "\n  \n", "is empty"},
        {"token file of two lines", "", {}, "s3cret-value\nX-Other: 1\n", "more than one line"},
        {"bad number", "max_file_bytes = lots\n", {}, std::nullopt, "positive whole number"},
        {"negative timeout", "", {{"ROVANTER_CONNECT_TIMEOUT_MS", "-5"}}, std::nullopt, "positive whole number"},
        {"platform without scheme", "platform = evil.example\n", {}, std::nullopt, "http, https or file URL"},
        {"unknown key", "platfrom = https://p.example\n", {}, std::nullopt, "unknown setting"},
        {"tile address of another scheme", "tile_url = ftp://tiles.example/{z}/{x}/{y}.png\n", {}, std::nullopt, "tile address"},
        {"tile address without scheme", "", {{"ROVANTER_TILE_URL", "tiles.example/{z}/{x}/{y}"}}, std::nullopt, "tile address"},
        {"steady rule not a boolean", "steady_geofence = yes\n", {}, std::nullopt, "true or false"},
        {"gpsd with a path", "gpsd = localhost/../x:2947\n", {}, std::nullopt, "HOST:PORT"},
        {"gpsd port too large", "", {{"ROVANTER_GPSD", "localhost:99999"}}, std::nullopt, "HOST:PORT"},
        {"five finger counts", "test_mode_fingers = 1,2,3,4,3\n", {}, std::nullopt, "six finger counts"},
        {"the same count twice in a row", "test_mode_fingers = 1,2,2,4,3,2\n", {}, std::nullopt, "six finger counts"},
        {"eleven fingers", "test_mode_fingers = 1,2,11,4,3,2\n", {}, std::nullopt, "six finger counts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up before the load, so that lines logged while loading are there to be searched
        // afterwards.
        LogCapture log;
        SettingsOverrides flags;
        if (c.tokenFileText) flags.tokenFile = WriteToken(*c.tokenFileText);
        LoadedSettings loaded = LoadSettings(SettingsSources{WriteSettings(c.file), c.env, flags});
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].find(c.errorPart), std::string::npos) << loaded.errors[0];
        EXPECT_EQ(loaded.errors[0].find("s3cret"), std::string::npos) << loaded.errors[0];
        // A refused token must not be kept in part either: the first line of the two-line file
        // would look like a usable token by itself.
        EXPECT_TRUE(loaded.settings.token.empty());
        EXPECT_FALSE(log.ContainsSubstring("s3cret"));
    }
}

// Also pins how loosely values may be written: TRUE in capitals counts as true, and spaces after
// the commas of the finger counts are accepted. The counts 2, 4, 1, 3, 5, 1 hold 1 twice, which is
// allowed because the two are not neighbours.
TEST_F(SettingsTest, TheMapTakesItsTileAddressRuleAndPositionSourceFromEverySource) {
    auto file = WriteSettings(
        "tile_url = https://tiles.example/{z}/{x}/{y}.png\nsteady_geofence = TRUE\ngpsd = 127.0.0.1\ntest_mode_fingers = 2, 4, 1, 3, 5, 1\n");
    SettingsOverrides flags;
    flags.locationFile = "/walks/park.gpx";
    flags.locationSpeed = 8;
    LoadedSettings loaded = LoadSettings(SettingsSources{file, {{"ROVANTER_GPSD", "gps.local:3000"}}, flags});
    ASSERT_TRUE(loaded.Ok()) << loaded.errors.front();
    EXPECT_EQ(loaded.settings.tileUrl, "https://tiles.example/{z}/{x}/{y}.png");
    EXPECT_TRUE(loaded.settings.steadyGeofence);
    EXPECT_EQ(loaded.settings.gpsd, "gps.local:3000") << "the environment over the file";
    EXPECT_EQ(loaded.settings.locationFile, "/walks/park.gpx");
    EXPECT_EQ(loaded.settings.locationSpeed, 8);
    EXPECT_EQ(loaded.settings.testModeFingers, (std::array<int, 6>{2, 4, 1, 3, 5, 1}));
    // Clearing the flags also drops the location file and the speed of 8, so the second load
    // differs only by what is set next and by its empty environment.
    flags = {};
    flags.gpsd = "localhost";
    // A speed of 0 is refused, yet the same load still fills in the other settings: gpsd is read
    // from it below although errors holds one entry.
    flags.locationSpeed = 0;
    loaded = LoadSettings(SettingsSources{file, {}, flags});
    EXPECT_EQ(loaded.settings.gpsd, "localhost:2947") << "gpsd's own port by default";
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("--location-speed"), std::string::npos) << loaded.errors[0];
}

TEST_F(SettingsTest, TheMenuListsTheDemoScenariosUnlessTheFileListsOthers) {
    LoadedSettings defaults = LoadSettings(SettingsSources{dir.Path() / "absent", {}, {}});
    // The first two demos lead; each further demo is appended once.
    ASSERT_GE(defaults.settings.scenarios.size(), 2u);
    EXPECT_EQ(defaults.settings.scenarios[0].id, 1);
    EXPECT_EQ(defaults.settings.scenarios[1].id, 2);
    std::set<int> ids;
    for (const auto& s : defaults.settings.scenarios) {
        // insert() reports false in second when the id is already in the set, so a scenario listed
        // twice fails here.
        EXPECT_TRUE(ids.insert(s.id).second) << s.id;
        EXPECT_FALSE(s.title.empty()) << s.id;
    }

    // Fields are split at the bars and trimmed, in the order id, title, subtitle, description,
    // picture, download size. The key may repeat, one line for each scenario, and the list keeps
    // the file's order: 17 comes before 3.
    auto file = WriteSettings(
        "scenario = 17 | Les remparts | Walls tour | Une promenade | pictures/walls.png | 12400000\n"
        "scenario = 3 | Le port\n");
    LoadedSettings loaded = LoadSettings(SettingsSources{file, {}, {}});
    ASSERT_TRUE(loaded.Ok()) << loaded.errors.front();
    const auto& list = loaded.settings.scenarios;
    // Two entries, not more: a file that lists scenarios replaces the demos instead of adding to
    // them.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 17);
    EXPECT_EQ(list[0].title, "Les remparts");
    EXPECT_EQ(list[0].subtitle, "Walls tour");
    EXPECT_EQ(list[0].description, "Une promenade");
    EXPECT_EQ(list[0].picture, "pictures/walls.png");
    EXPECT_EQ(list[0].downloadBytes, 12400000u);
    EXPECT_EQ(list[1].id, 3);
    EXPECT_EQ(list[1].title, "Le port");
    EXPECT_TRUE(list[1].description.empty());
    // A size left out stays without a value, which keeps an unknown size apart from a size of 0.
    EXPECT_FALSE(list[1].downloadBytes.has_value());
}

// An id must be a positive number and a title must follow it. In the last row the first line is
// fine and only the repeated id 5 is refused, so that row gives one error as well.
TEST_F(SettingsTest, ScenarioLinesThatCannotBeListedAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"scenario = ../4 | Escape\n", "expected scenario = ID"},
        {"scenario = 0 | Zero\n", "expected scenario = ID"},
        {"scenario = 5\n", "expected scenario = ID"},
        {"scenario = 5 | Five | a | b | c | lots\n", "download size"},
        {"scenario = 5 | Five | a | b | c | 1 | extra\n", "at most six fields"},
        {"scenario = 5 | Five\nscenario = 5 | Again\n", "listed twice"},
    };
    for (const auto& [text, errorPart] : cases) {
        SCOPED_TRACE(text);
        LoadedSettings loaded = LoadSettings(SettingsSources{WriteSettings(text), {}, {}});
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].find(errorPart), std::string::npos) << loaded.errors[0];
        // Whatever is still listed after a refusal must have a usable id; neither "../4" nor 0 may
        // slip in.
        for (const auto& s : loaded.settings.scenarios) EXPECT_GT(s.id, 0);
    }
}

TEST_F(SettingsTest, MissingTokenFileIsAnError) {
    SettingsOverrides flags;
    flags.tokenFile = dir.Path() / "no-such-token";
    LoadedSettings loaded = LoadSettings(SettingsSources{std::nullopt, {}, flags});
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("cannot read the token file"), std::string::npos);
}

}  // namespace
}  // namespace Engine

namespace Engine::Testing {
namespace {

// --camera names a picture or video shown as the camera; a path that is no file is refused
// before anything starts, and without the flag the machine's cameras are used.
TEST(CameraSetting, AFileIsTakenAndAnythingElseRefused) {
    RovanterTest::TempDir dir;
    // The content is no real video. The setting is judged by whether the path is a file, not by
    // what the file holds.
    std::ofstream(dir.Path() / "walk.mp4") << "x";
    struct Case {
        std::optional<std::filesystem::path> flag;
        bool ok;
        std::filesystem::path expected;
    } cases[] = {
        {std::nullopt, true, {}},
        {dir.Path() / "walk.mp4", true, dir.Path() / "walk.mp4"},
        {dir.Path() / "absent.mp4", false, {}},
        {dir.Path(), false, {}},
    };
    for (const Case& c : cases) {
        SettingsOverrides flags;
        flags.cameraFile = c.flag;
        const LoadedSettings loaded = LoadSettings(SettingsSources{std::nullopt, {}, flags});
        EXPECT_EQ(loaded.Ok(), c.ok) << (c.flag ? c.flag->string() : "none");
        if (c.ok) {
            EXPECT_EQ(loaded.settings.cameraFile, c.expected);
        } else {
            // Fatal on purpose: front() on an empty vector is undefined.
            ASSERT_FALSE(loaded.errors.empty());
            EXPECT_NE(loaded.errors.front().find("--camera"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
