/*
 * Checks the record of a scenario's stages: how it is built, how statuses change, and how they are
 * saved and restored. Building sorts the stages by their order, gives them their first statuses
 * and then applies a save file if there is one, without writing any. Visiting, leaving or solving
 * a stage changes statuses and writes the whole list. The tests therefore either put a file in
 * place before building, or build, set statuses by hand, make one call and compare both memory and
 * disk.
 */
#include "progress/stage_map.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "progress/initialize_stage_map.h"
#include "progress/save_file.h"
#include "tests/support/fake_scenario_context.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace Rovanter;
using S = StageStatus;

// Makes one stage per number and puts that number into the stage's name and scene key, so a test
// can tell where a stage ended up. Numbers may repeat, be negative or be out of sequence.
Scenario MakeScenario(std::vector<int> orders, bool freeOrder) {
    Scenario scenario;
    scenario.name = "Tour";
    scenario.isFreeOrder = freeOrder;
    scenario.isMapBased = true;
    for (int order : orders) {
        Stage stage;
        stage.name = "Stage " + std::to_string(order);
        stage.order = order;
        // Both coordinates are exact in binary, so they can be compared with == after going from
        // float to double. x is read as longitude and y as latitude.
        stage.x = 5.5f;
        stage.y = 43.25f;
        Scene entry;
        entry.order = 1;
        entry.key = "scene-" + std::to_string(order);
        stage.scenes.push_back(entry);
        scenario.stages.push_back(stage);
    }
    return scenario;
}

struct StageMapFixture : testing::Test {
    RovanterTest::TempDir dir;
    RovanterTest::FakeScenarioContext context{dir.Path()};
    std::shared_ptr<SceneHistory> history = std::make_shared<SceneHistory>();
    StageMap map;

    // Also loads an existing save file, so a test that wants one must write it first. Without a
    // file, free order makes all stages NotSolved; otherwise the first is NextToSolve and the
    // others are Locked.
    void Build(std::vector<int> orders, bool freeOrder) { InitializeStageMap(map, MakeScenario(std::move(orders), freeOrder), history); }
    LocalizedStage& At(size_t i) { return *map.Stages->at(i); }
    std::vector<S> Statuses() {
        std::vector<S> out;
        for (auto& s : *map.Stages) out.push_back(s->Status);
        return out;
    }
    // Writes to the stages directly and saves nothing, so a file found later comes from the call
    // under test. The list may be shorter than the stages but not longer.
    void SetStatuses(std::vector<S> statuses) {
        for (size_t i = 0; i < statuses.size(); ++i) At(i).Status = statuses[i];
    }
    // Uses EXPECT because ASSERT returns without a value and cannot be used in a function that
    // returns one. After a failed read the caller's size check stops the test.
    std::vector<StageSaveFile> Saved() {
        auto read = ReadSaveFile<std::vector<StageSaveFile>>(context.File("_StageMap"));
        EXPECT_EQ(read.status, SaveReadStatus::Read);
        return read.value;
    }
};

TEST_F(StageMapFixture, BuildsFromTheScenarioAndFirstStartSavesFourZeroZero) {
    Build({1, 2, 3}, false);
    EXPECT_EQ(map.SaveFileName, "Tour");
    EXPECT_TRUE(map.MustBeCompletedInOrder);
    EXPECT_EQ(At(1).SceneToLoad, "scene-2");
    EXPECT_EQ(At(0).GeoPosition.Longitude, 5.5);
    EXPECT_EQ(At(0).GeoPosition.Latitude, 43.25);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::NextToSolve, S::Locked, S::Locked}));
    EXPECT_FALSE(std::filesystem::exists(context.File("_StageMap"))) << "building saves nothing";

    map.GoToStage(At(0));
    EXPECT_EQ(Statuses(), (std::vector<S>{S::CurrentlyVisitedNotSolvedYet, S::Locked, S::Locked}));
    std::vector<StageSaveFile> saved = Saved();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].StageName, "Stage 1");
    // Compared as numbers on purpose: renumbering the enum must fail here, since the file would
    // then mean something else.
    EXPECT_EQ(static_cast<int>(saved[0].Status), 4);
    EXPECT_EQ(static_cast<int>(saved[1].Status), 0);
    EXPECT_EQ(static_cast<int>(saved[2].Status), 0);
}

// One row per trigger of the transition table: statuses before, the call, statuses after.
struct Transition {
    const char* name;
    bool inOrder;
    std::vector<S> before;
    // Holds any call on the map, so that methods with and without a stage argument fit in one
    // table.
    std::function<void(StageMap&)> call;
    std::vector<S> after;
};

class Transitions : public StageMapFixture, public testing::WithParamInterface<Transition> {};

// Statuses are set after building, because building assigns its own. Memory and file are both
// compared, so a change that is made but not saved fails.
TEST_P(Transitions, MovesAndSaves) {
    const Transition& t = GetParam();
    Build({1, 2, 3}, !t.inOrder);
    SetStatuses(t.before);
    t.call(map);
    EXPECT_EQ(Statuses(), t.after);
    std::vector<StageSaveFile> saved = Saved();
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(saved[i].Status, t.after[i]) << "entry " << i;
}

// Turns a method name and an index into a lambda that calls the method on that stage; at() throws
// if the index is wrong.
#define ON(op, i) [](StageMap& m) { m.op(*m.Stages->at(i)); }

// Entering a stage first ends the visit in progress. An unsolved visit falls back to NotSolved in
// free order but to NextToSolve in order: {visited, next, locked} and a move to index 1 give
// {next, visited, locked}. A replay falls back to Solved. A locked target is not entered, yet the
// old visit still ends. LeaveStage differs: it gives NotSolved in both modes. The last argument
// uses the row names as test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Transitions, testing::Values(
    Transition{"FreeOrderSwitchesTheVisit", false, {S::CurrentlyVisitedNotSolvedYet, S::NotSolved, S::NotSolved}, ON(GoToStage, 1),
               {S::NotSolved, S::CurrentlyVisitedNotSolvedYet, S::NotSolved}},
    Transition{"InOrderVisitFallsBackToNext", true, {S::CurrentlyVisitedNotSolvedYet, S::NextToSolve, S::Locked}, ON(GoToStage, 1),
               {S::NextToSolve, S::CurrentlyVisitedNotSolvedYet, S::Locked}},
    Transition{"ReplayingASolvedStage", true, {S::Solved, S::CurrentlyVisitesAlreadySolved, S::NextToSolve}, ON(GoToStage, 0),
               {S::CurrentlyVisitesAlreadySolved, S::Solved, S::NextToSolve}},
    Transition{"InRangeIsEntered", false, {S::InRange, S::NotSolved, S::NotSolved}, ON(GoToStage, 0),
               {S::CurrentlyVisitedNotSolvedYet, S::NotSolved, S::NotSolved}},
    Transition{"LockedStaysLockedButTheVisitEnds", true, {S::CurrentlyVisitedNotSolvedYet, S::Locked, S::Locked}, ON(GoToStage, 2),
               {S::NextToSolve, S::Locked, S::Locked}},
    Transition{"SetCurrentStageSolvedSolvesBothVisitKinds", true,
               {S::CurrentlyVisitedNotSolvedYet, S::CurrentlyVisitesAlreadySolved, S::Locked},
               [](StageMap& m) { m.SetCurrentStageSolved(); }, {S::Solved, S::Solved, S::Locked}},
    Transition{"LeaveUnsolvedGivesNotSolvedEvenInOrder", true, {S::CurrentlyVisitedNotSolvedYet, S::Locked, S::Locked}, ON(LeaveStage, 0),
               {S::NotSolved, S::Locked, S::Locked}},
    Transition{"LeaveSolvedGivesSolved", true, {S::Solved, S::CurrentlyVisitesAlreadySolved, S::Locked}, ON(LeaveStage, 1),
               {S::Solved, S::Solved, S::Locked}},
    Transition{"LeaveOtherStatusesStay", true, {S::InRange, S::Locked, S::Locked}, ON(LeaveStage, 0), {S::InRange, S::Locked, S::Locked}},
    Transition{"StageSolvedFromAnything", true, {S::Locked, S::Locked, S::Locked}, ON(StageSolved, 2), {S::Locked, S::Locked, S::Solved}},
    Transition{"SetAsNextFromAnything", true, {S::Solved, S::Solved, S::Locked}, ON(SetAsNextStageToSolve, 2),
               {S::Solved, S::Solved, S::NextToSolve}}),
    [](const testing::TestParamInfo<Transition>& row) { return std::string(row.param.name); });
#undef ON

TEST_F(StageMapFixture, ReplayThenSolveReturnsToSolved) {
    Build({1, 2}, true);
    SetStatuses({S::Solved, S::NotSolved});
    // Entering a solved stage gives it a visit status of its own, so leaving or solving it again
    // cannot lose the fact that it was solved.
    map.GoToStage(At(0));
    EXPECT_EQ(At(0).Status, S::CurrentlyVisitesAlreadySolved);
    map.SetCurrentStageSolved();
    EXPECT_EQ(At(0).Status, S::Solved);
}

TEST_F(StageMapFixture, IsScenarioFinished) {
    Build({1, 2, 3}, true);
    // A replayed stage still counts as solved, so revisiting one does not undo a finished
    // scenario. InRange, below, does not count.
    SetStatuses({S::Solved, S::CurrentlyVisitesAlreadySolved, S::Solved});
    EXPECT_TRUE(map.IsScenarioFinished());
    Build({1, 2}, true);
    SetStatuses({S::Solved, S::InRange});
    EXPECT_FALSE(map.IsScenarioFinished());
    map.Stages->clear();
    // With no stages there is nothing left to solve, so an empty list counts as finished.
    EXPECT_TRUE(map.IsScenarioFinished());
}

TEST_F(StageMapFixture, LoadRestoresByNameAndARenamedStageKeepsItsBuiltStatus) {
    // Records are matched by name, not by position: the second one fits no stage, so "Stage 2"
    // stays Locked. "Stage 1" occurs twice, and the Solved record beats the later Locked one.
    std::vector<StageSaveFile> earlier{{"Stage 1", S::Solved}, {"Old name", S::Solved}, {"Stage 3", S::InRange}, {"Stage 1", S::Locked}};
    ASSERT_TRUE(WriteSaveFile(context.File("_StageMap"), earlier));
    Build({1, 2, 3}, false);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::Solved, S::Locked, S::InRange})) << "first record of a name wins; unknown names ignored";
}

TEST_F(StageMapFixture, AnUnreadableFileIsLoggedIgnoredAndKeptUntilTheNextChange) {
    std::filesystem::create_directories(context.File("").parent_path());
    { std::ofstream(context.File("_StageMap"), std::ios::binary) << "not a save file"; }
    // Capturing starts before the build, since the file is read and reported there.
    Engine::LogCapture log;
    Build({1, 2}, true);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::NotSolved, S::NotSolved}));
    EXPECT_TRUE(log.ContainsSubstring("cannot be read"));
    // Building must leave the bad file as it was, so that its content is not lost before anything
    // new is worth saving.
    std::ifstream in(context.File("_StageMap"));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a save file");
    map.GoToStage(At(0));
    EXPECT_EQ(Saved().size(), 2u) << "the next change writes a readable file";
    // The old bytes move to a second file with ".unreadable" added to the name, while the normal
    // name now holds both stages.
    std::ifstream kept(context.File("_StageMap.unreadable"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "not a save file")
        << "what the next save replaced is kept aside";
}

// This file decodes without trouble but holds a number, so the stages keep the statuses they were
// built with.
TEST_F(StageMapFixture, AFileWhoseRootIsNotAListRestoresNothing) {
    ASSERT_TRUE(WriteSaveFile(context.File("_StageMap"), int32_t{3}));
    Build({1, 2}, false);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::NextToSolve, S::Locked}));
}

// Orders that cannot be inserted at order - 1 in sequence go to the nearest end, with a warning.
struct OrderCase {
    std::vector<int> orders;
    std::vector<std::string> names;
    // The number of stages whose order gave no usable position at the moment they were inserted.
    int warnings;
};

class Orders : public StageMapFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(Orders, EveryStageIsKeptAndNothingCrashes) {
    Engine::LogCapture log;
    Build(GetParam().orders, true);
    std::vector<std::string> names;
    for (auto& s : *map.Stages) names.push_back(s->Name);
    EXPECT_EQ(names, GetParam().names);
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (auto& line : log.Lines()) warnings += line.level == Engine::LogLevel::Warning;
    EXPECT_EQ(warnings, GetParam().warnings);
}

// A stage goes to index order - 1 if the list built so far has that position. For {3, 1, 2}, stage
// 3 wants index 2 of an empty list and lands at 0 with a warning, then 1 goes to index 0 and 2 to
// index 1, which gives 1, 2, 3. A repeated order is inserted in front of its twin without a
// warning. In the last row, order - 1 for the smallest int does not fit an int, so the position
// must not be computed in that type.
INSTANTIATE_TEST_SUITE_P(Table, Orders, testing::Values(
    OrderCase{{1, 2, 3}, {"Stage 1", "Stage 2", "Stage 3"}, 0},
    OrderCase{{2, 1}, {"Stage 1", "Stage 2"}, 1},
    OrderCase{{3, 1, 2}, {"Stage 1", "Stage 2", "Stage 3"}, 1},
    OrderCase{{1, 3, 5}, {"Stage 1", "Stage 3", "Stage 5"}, 2},
    OrderCase{{1, 0, -4}, {"Stage -4", "Stage 0", "Stage 1"}, 2},
    OrderCase{{1, 1}, {"Stage 1", "Stage 1"}, 0},
    OrderCase{{2147483647, -2147483647 - 1}, {"Stage -2147483648", "Stage 2147483647"}, 2}));

TEST_F(StageMapFixture, ResetEmptiesAndDeletesTheFileAndAnAbsentListDoesNothing) {
    ASSERT_TRUE(WriteSaveFile(context.File("_StageMap"), std::vector<StageSaveFile>{{"Stage 1", S::Solved}}));
    Engine::LogCapture log;
    // The map has not been built, so it has no list at all. The three calls must neither crash nor
    // touch the file.
    map.ResetStageMap();
    map.Load();
    map.SetCurrentStageSolved();
    EXPECT_FALSE(map.Stages.has_value());
    EXPECT_EQ(Saved().size(), 1u) << "a record not built yet neither deletes nor overwrites the saved progress";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Reset StageMap"));
    Build({1, 2}, false);
    // Set by hand so that the false read after the reset is the reset's doing.
    map.Initialized = true;
    map.GoToStage(At(0));
    ASSERT_TRUE(std::filesystem::exists(context.File("_StageMap")));
    map.ResetStageMap();
    // After a reset the list exists and is empty, unlike the absent list above.
    EXPECT_TRUE(map.Stages->empty());
    EXPECT_FALSE(map.Initialized);
    EXPECT_FALSE(std::filesystem::exists(context.File("_StageMap")));
}

TEST_F(StageMapFixture, SolvingAndLeavingGoBackToTheMapAndLogThePath) {
    Engine::LogCapture log;
    Build({1, 2}, false);
    map.GoToStage(At(0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "SaveFilePath: " + context.File("_StageMap").generic_string()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Load]SaveFilePath: " + context.File("_StageMap").generic_string()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "GoToScene scene-1"));
    // Set just before the calls that return to the map, which read it from the shared history.
    history->MapScene = "Map";
    map.StageSolved(At(0));
    EXPECT_EQ(history->CurrentScene, "Map");
    // Overwritten so that the "Map" expected next must come from LeaveStage and not from the
    // solved stage before it.
    history->CurrentScene = "Stage";
    map.GoToStage(At(1));
    map.LeaveStage(At(1));
    EXPECT_EQ(history->CurrentScene, "Map");
    SaveFileBytes file = ReadSaveFileBytes(context.File("_SceneHistory"));
    EXPECT_EQ(DeserializeStringRoot(file.bytes).text, "Map") << "going back to the map is remembered on disk";
}

// Cuts from the last dot alone, so "b.c.d" keeps "b.c", and leaves the folders in front unchanged.
TEST(StageMapPaths, FullPathWithoutExtension) {
    EXPECT_EQ(StageMap::GetFullPathWithoutExtension("/data/12/Tour_StageMap.orvik"), "/data/12/Tour_StageMap");
    EXPECT_EQ(StageMap::GetFullPathWithoutExtension("a/b.c.d"), "a/b.c");
}

}  // namespace
