// What the author's check finds in a scenario's document without playing it, and that the real
// command reads the demo and says nothing would stop a player.
#include "app/scenario_check.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/support/temp_dir.h"

using namespace Rovanter;
using namespace Rovanter::App;

namespace {

// One scene of a test scenario in short form, so that a case fits on one line. An empty success or
// failure key means the scene has none.
struct Spec {
    Spec(std::string k, std::string t, std::string s = "", std::string f = "")
        : key(std::move(k)), type(std::move(t)), success(std::move(s)), failure(std::move(f)) {}
    std::string key, type, success, failure;
};

// Builds the document from nested lists, one inner list for each stage. Orders count from 1 and
// restart in each stage, so the second list becomes "stage2" with order 2 and its first scene has
// order 1. An empty inner list gives a stage without scenes, which the NoScene case relies on.
Scenario Make(bool mapBased, const std::vector<std::vector<Spec>>& stages) {
    Scenario scenario;
    scenario.isMapBased = mapBased;
    int stageOrder = 0;
    for (const auto& specs : stages) {
        Stage stage;
        stage.order = ++stageOrder;
        stage.key = "stage" + std::to_string(stageOrder);
        int order = 0;
        for (const Spec& spec : specs) {
            Scene scene;
            scene.key = spec.key;
            scene.type = spec.type;
            scene.order = ++order;
            // An empty string is not assigned, so the scene keeps its default instead of a key
            // that is present but blank.
            if (!spec.success.empty()) scene.successSceneKey = spec.success;
            if (!spec.failure.empty()) scene.failureSceneKey = spec.failure;
            stage.scenes.push_back(scene);
        }
        scenario.stages.push_back(stage);
    }
    return scenario;
}

// "kind@scene" for each finding, "!" after the blocking ones.
std::vector<std::string> Found(const Scenario& scenario) {
    std::vector<std::string> out;
    // Only the type "Game" counts as playable here, which is why a scene of type "Quiz" yields
    // no-game.
    for (const CheckFinding& f : CheckScenarioDocument(scenario, [](std::string_view type) { return type == "Game"; }))
        out.push_back(f.kind + "@" + f.scene + (f.blocking ? "!" : ""));
    // Sorting frees the expected lists from the order in which the check reports, but they must be
    // written sorted themselves. Duplicates stay: a scene with two dangling keys gives two equal
    // entries.
    std::ranges::sort(out);
    return out;
}

struct CheckCase {
    const char* name;
    bool mapBased;
    std::vector<std::vector<Spec>> stages;
    std::vector<std::string> expected;
};

class DocumentCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DocumentCheck, FindsWhatWouldHurtAPlayer) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(Found(Make(c.mapBased, c.stages)), c.expected);
}

// In SuccessCycle the keys run a, b, c and back to b: one finding is expected, at b where the loop
// closes, and none at a, which only leads into it. NoScene expects "no-scene@!" because that
// finding names no scene and is blocking.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentCheck,
    ::testing::Values(
        CheckCase{"Sound", true, {{{"a", "Game", "b"}, {"b", "Game"}}, {{"c", "Game"}}}, {}},
        CheckCase{"TypeWithoutGame", true, {{{"a", "Quiz"}}}, {"no-game@a"}},
        CheckCase{"DanglingKeys", true, {{{"a", "Game", "nowhere", "gone"}}}, {"dangling-key@a", "dangling-key@a"}},
        // Without a map only the first scene is an entry; with one, every stage's first scene.
        CheckCase{"UnreachedWithoutMap", false, {{{"a", "Game"}, {"b", "Game"}}, {{"c", "Game"}}}, {"unreached@b", "unreached@c"}},
        CheckCase{"StagesReachedFromTheMap", true, {{{"a", "Game"}, {"b", "Game"}}, {{"c", "Game"}}}, {"unreached@b"}},
        CheckCase{"FailureKeyReaches", false, {{{"a", "Game", "", "b"}, {"b", "Game"}}}, {}},
        CheckCase{"SuccessCycle", true, {{{"a", "Game", "b"}, {"b", "Game", "c"}, {"c", "Game", "b"}}}, {"success-cycle@b!"}},
        CheckCase{"SelfCycle", false, {{{"a", "Game", "a"}}}, {"success-cycle@a!"}},
        CheckCase{"NoScene", true, {{}}, {"no-scene@!"}}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

TEST(DocumentCheck, TextsNeedOneInTheScenariosLanguage) {
    Scenario scenario = Make(true, {{{"a", "Game"}}});
    scenario.language = "fr";
    auto text = [](std::string key, std::string language, std::string value) {
        Asset asset;
        asset.key = std::move(key);
        asset.SetType("Text");
        // A text without a language leaves the field unset; "title" below is such a text and is
        // expected to raise no finding.
        if (!language.empty()) asset.language = std::move(language);
        asset.value = std::move(value);
        return asset;
    };
    auto& assets = scenario.stages[0].scenes[0].assets;
    // With the scenario in "fr", "question" passes through its second entry. "hint" exists only in
    // "en" and "answer" has the right language but an empty value, so these two are the missing
    // ones.
    assets = {text("question", "en", "Where?"), text("question", "fr", "Où ?"), text("hint", "en", "Look up"),
              text("title", "", "Le kiosque"), text("answer", "fr", "")};
    EXPECT_EQ(Found(scenario), (std::vector<std::string>{"missing-text@a", "missing-text@a"}));
    // Found drops the messages, so the check runs again to see which key each finding names.
    // "answer" is expected before "hint" although it comes later in the assets.
    const auto findings = CheckScenarioDocument(scenario, [](std::string_view) { return true; });
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_NE(findings[0].message.find("\"answer\""), std::string::npos) << findings[0].message;
    EXPECT_NE(findings[1].message.find("\"hint\""), std::string::npos) << findings[1].message;
}

TEST(FileCheck, MissingAndUndecodableFilesWouldStopAPlayer) {
    RovanterTest::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the check opens it.
    std::ofstream(dir / "broken.png") << "not a picture";
    Scenario scenario = Make(true, {{{"a", "Game"}}});
    auto file = [](std::string key, std::string type, std::string local) {
        Asset asset;
        asset.key = std::move(key);
        asset.SetType(std::move(type));
        // The parameter was moved from above, so the key has to be read back from the asset.
        asset.value = "/files/" + *asset.key;
        // Without a local path the field stays unset, the state of the "never" asset. It is
        // expected to count as missing-file, just like "gone", whose path is set but leads to no
        // file.
        if (!local.empty()) asset.localPath = std::move(local);
        return asset;
    };
    scenario.stages[0].scenes[0].assets = {file("gone", "Image", dir / "gone.png"), file("broken", "Image", dir / "broken.png"),
                                           file("never", "Audio", "")};
    std::vector<std::string> kinds;
    for (const CheckFinding& f : CheckScenarioFiles(scenario)) {
        EXPECT_TRUE(f.blocking) << f.message;
        kinds.push_back(f.kind);
    }
    // The kinds are compared unsorted, so the findings must also come in the order of the assets.
    EXPECT_EQ(kinds, (std::vector<std::string>{"missing-file", "bad-file", "missing-file"}));
}

TEST(CheckReport, TextAndJsonSayTheSame) {
    CheckReport report;
    report.scenarioId = 7;
    report.title = "Le \"parc\"";
    // One finding of each severity: the blocking one is counted as an error and the other as a
    // warning, and a single error is enough for the verdict that a player would be stopped. The
    // quotes in the title and message exercise the JSON escaping.
    report.findings = {{"s1", "a", "no-game", "the type \"Quiz\" has no game", false},
                       {"s1", "b", "success-cycle", "b -> b", true}};
    const std::string text = ReportText(report);
    EXPECT_NE(text.find("warning no-game scene=a stage=s1: the type \"Quiz\" has no game"), std::string::npos) << text;
    EXPECT_NE(text.find("1 error(s), 1 warning(s): a player would be stopped"), std::string::npos) << text;
    // The whole string is compared, so the order of the fields, the escaping and the final newline
    // are all part of what is held fixed.
    EXPECT_EQ(ReportJson(report),
              "{\"scenario\":7,\"title\":\"Le \\\"parc\\\"\",\"blocking\":true,\"findings\":["
              "{\"kind\":\"no-game\",\"stage\":\"s1\",\"scene\":\"a\",\"blocking\":false,\"message\":\"the type \\\"Quiz\\\" has no game\"},"
              "{\"kind\":\"success-cycle\",\"stage\":\"s1\",\"scene\":\"b\",\"blocking\":true,\"message\":\"b -> b\"}]}\n");
}

// Runs the real binary through the shell and returns what it wrote to stdout; stderr goes to
// err.log in the same folder. Both logs are overwritten by the next call with the same home.
std::string RunPlayer(const RovanterTest::TempDir& home, const std::string& arguments, int* code) {
    // The platform variable is removed and the config folder is a private one, so the settings of
    // the machine running the tests do not change the result. The arguments are pasted in as they
    // are, so the shell splits them at spaces.
    const std::string command = "env -u ROVANTER_PLATFORM XDG_CONFIG_HOME=" + (home / "config") + " " ROVANTER_BINARY " " + arguments +
                                " 2>" + (home / "err.log") + " >" + (home / "out.log");
    // The result is a wait status, not an exit code, and has to be decoded; a run that did not
    // exit normally is given as -1.
    const int status = std::system(command.c_str());
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(home / "out.log");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(CheckCommand, TheDemoWouldStopNoPlayer) {
    RovanterTest::TempDir home;
    int code = -1;
    const std::string text = RunPlayer(home, "check --scenario 1 --data-dir " + (home / "data"), &code);
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find("nothing would stop a player"), std::string::npos) << text;
    const std::string json = RunPlayer(home, "check --json --scenario 2 --data-dir " + (home / "data"), &code);
    EXPECT_EQ(code, 0) << json;
    // Searching backwards from position 0 can match only at the very start, so this also proves
    // that nothing is printed before the JSON.
    EXPECT_EQ(json.rfind("{\"scenario\":2,", 0), 0u) << json;
    EXPECT_NE(json.find("\"blocking\":false"), std::string::npos) << json;
    // Without a scenario the command is expected to exit with 2, which keeps a usage error apart
    // from the 0 of a check that found nothing blocking.
    RunPlayer(home, "check", &code);
    EXPECT_EQ(code, 2) << "check needs a scenario";
}

}  // namespace
