/*
 * Plays the map scenes in a harness: stages are put into a stage map, the scene is built and
 * initialised as in the game, then touches, reported positions and frames move it on. Stage
 * statuses decide a marker's picture and whether a touch enters it, and entering wins the map and
 * marks the stage as being visited. With geofencing, positions reported to the location service
 * first have to bring a stage in range. The later cases cover the contents shown between stages,
 * their file, and the plain list of stages used without a map.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "content/scene.h"
#include "engine/app/harness.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/factory.h"
#include "map/location_service.h"
#include "minigames/all_games.h"
#include "map/between_stages.h"
#include "map/map_controller.h"
#include "map/route_waypoints.h"
#include "progress/stage_map.h"

namespace {
using namespace Rovanter::Map;
using Orvik::MiniGames::GameState;
using Rovanter::LocalizedStage;
using ::StageStatus;

// Longitude comes first, as in GeoPosition's constructor.
struct StageSpec {
    double lon, lat;
    StageStatus status;
};

struct MapFixture : testing::Test {
    // The screen size matters: the expected map size and camera values further down belong to 1080
    // by 2340.
    Engine::Harness h{1080, 2340};
    // The world gets a pointer to this one, so a test can change its flags after Load and the
    // controller sees them.
    Rovanter::StageMap stageMap;
    Rovanter::Scene scene;
    Rovanter::Scenario scenario;
    MapController* map = nullptr;

    void Load(const std::vector<StageSpec>& stages, bool inOrder, bool geofenced, bool replayable = false) {
        // Starts a new list, so a test that loads twice doesn't keep the stages of its first
        // round.
        auto& list = stageMap.Stages.emplace();
        int i = 0;
        for (const StageSpec& s : stages) {
            auto stage = std::make_shared<LocalizedStage>();
            stage->Name = "Stage " + std::to_string(++i);
            stage->SceneToLoad = "scene-" + std::to_string(i);
            stage->Status = s.status;
            stage->GeoPosition = ::GeoPosition(s.lon, s.lat);
            list.push_back(stage);
        }
        stageMap.MustBeCompletedInOrder = inOrder;
        stageMap.LockedByGeofencing = geofenced;
        stageMap.Replayable = replayable;
        h.world().SetService<Rovanter::StageMap>(&stageMap);
        h.world().RegisterScene({"LocalizedMap", "", [](Engine::Scene& s) { BuildScene(s, {"LocalizedMap", false}); }});
        ASSERT_TRUE(h.world().LoadSceneNow("LocalizedMap"));
        map = h.world().FindObjectOfType<MapController>();
        ASSERT_NE(map, nullptr);
        // In kilometres: stages come in range at 50 m, the distance the track tests are laid out
        // around.
        map->distanceDetection = 0.05f;
        // Has to be set before Initialize, which takes the scene and puts this text in the
        // caption.
        scene.nextMapText = "Vers la suite";
        map->Initialize(scenario, scene);
        map->Initialize();  // the base, as the configurator does
        h.Frames(2);
        ASSERT_EQ(map->State(), GameState::PLAY);
    }
    LocalizedStage& Stage(int index) { return *(*stageMap.Stages)[static_cast<std::size_t>(index)]; }
    // True says only that the tap reached a marker, not that the stage was entered; a locked
    // marker can be tapped with no effect. It is false when the stage has no marker or the marker
    // has no object.
    bool TapStage(int index) {
        MarkerPtr marker = map->MarkerOf(Stage(index));
        return marker && marker->object && h.Tap(*marker->object);
    }
};

TEST_F(MapFixture, InitializeLimitsTheViewFromTheSecondStageOnAndZoomsToTheFit) {
    Load({{4.0, 49.0, StageStatus::Solved}, {4.0, 50.0, StageStatus::NotSolved}, {4.1, 50.05, StageStatus::NotSolved},
          {4.05, 50.1, StageStatus::NotSolved}},
         false, false);
    // The first stage, at 49.0, is left out, so latitudes run from 50.0 to 50.1. The numbers fit a
    // fifth of the span added above, 50.1 + 0.02 = 50.12, and then a fifth of the widened span
    // taken off below, 50.0 - 0.024 = 49.976. Longitudes work out the same way. In these ranges x
    // is the lower end and y the upper.
    EXPECT_NEAR(map->MapZoom->LatitudeLimitRange.y, 50.12f, 1e-4);
    EXPECT_NEAR(map->MapZoom->LatitudeLimitRange.x, 49.976f, 1e-4);
    EXPECT_NEAR(map->MapZoom->LongitudeLimitRange.y, 4.12f, 1e-4);
    EXPECT_NEAR(map->MapZoom->LongitudeLimitRange.x, 3.976f, 1e-4);
    const auto fit = map->map->FitMarkers();
    ASSERT_TRUE(fit);
    // The fit is also the lower zoom limit, so the player can't zoom out beyond the view that
    // shows the markers.
    EXPECT_EQ(map->map->MinZoom(), fit->zoom);
    EXPECT_EQ(map->map->MaxZoom(), 20);
    EXPECT_DOUBLE_EQ(map->map->Zoom(), fit->zoom);
    EXPECT_EQ(map->caption->text, "Vers la suite");
    auto& adjust = *map->AdjustTilesetMapToScreen;
    // 1280 and 2560 are the smallest multiples of 256 that cover 1080 and 2340, and the
    // orthographic size 1170 is half the screen height.
    EXPECT_EQ(adjust.mapWidth, 1280);
    EXPECT_EQ(adjust.mapHeight, 2560);
    EXPECT_FLOAT_EQ(adjust.cameraDistance, 2106);
    EXPECT_FLOAT_EQ(adjust.orthographicSize, 1170);
}

TEST_F(MapFixture, MarkerPicturesAndTouchesFollowStatusAndFlags) {
    struct Case {
        StageStatus status;
        bool geofenced, replayable;
        PinKind picture;
        bool enters;
    };
    // With geofencing, a stage still to do shows its usual picture but can't be entered until it
    // is in range. A stage already being visited stays enterable, and a solved one needs the
    // replayable flag.
    const Case cases[] = {
        {StageStatus::Locked, false, false, PinKind::Locked, false},
        {StageStatus::NotSolved, false, false, PinKind::ToDo, true},
        {StageStatus::NextToSolve, true, false, PinKind::ToDo, false},
        {StageStatus::Solved, false, false, PinKind::Solved, false},
        {StageStatus::Solved, false, true, PinKind::Solved, true},
        {StageStatus::CurrentlyVisitedNotSolvedYet, true, false, PinKind::Visiting, true},
        {StageStatus::CurrentlyVisitesAlreadySolved, false, false, PinKind::Visiting, true},
        {StageStatus::InRange, true, false, PinKind::InRange, true},
    };
    Load({{6.14, 46.20, StageStatus::NotSolved}, {6.15, 46.21, StageStatus::NotSolved}}, false, false);
    for (const Case& c : cases) {
        stageMap.LockedByGeofencing = c.geofenced;
        stageMap.Replayable = c.replayable;
        Stage(1).Status = c.status;
        // The status is changed behind the controller's back, so the marker has to be refreshed
        // explicitly.
        map->UpdateStageMarker(Stage(1));
        EXPECT_EQ(map->MarkerOf(Stage(1))->texture, PinPicture(c.picture)) << static_cast<int>(c.status);
        // The last four cases all enter, one after another on the same marker, so a count of 1
        // also shows that a refresh replaces the touch action instead of adding another.
        EXPECT_EQ(map->ActionsOf(Stage(1)), c.enters ? 1 : 0) << static_cast<int>(c.status);
    }
}

TEST_F(MapFixture, InOrderOnlyTheNextStageEntersAndTheTouchWinsIntoItsScene) {
    Load({{6.1437, 46.2009, StageStatus::Solved}, {6.1461, 46.2001, StageStatus::Locked}, {6.1448, 46.1991, StageStatus::Locked}}, true, false);
    EXPECT_EQ(Stage(1).Status, StageStatus::NextToSolve) << "the first locked stage becomes the next one";
    EXPECT_EQ(Stage(2).Status, StageStatus::Locked);
    // The touches without effect come first, because the one that enters ends the PLAY state.
    ASSERT_TRUE(TapStage(2));
    EXPECT_EQ(map->State(), GameState::PLAY) << "a locked marker does nothing";
    ASSERT_TRUE(TapStage(0));
    EXPECT_EQ(map->State(), GameState::PLAY) << "a solved one neither, unless replayable";
    ASSERT_TRUE(TapStage(1));
    EXPECT_EQ(map->State(), GameState::WIN);
    EXPECT_EQ(Stage(1).Status, StageStatus::CurrentlyVisitedNotSolvedYet);
}

TEST_F(MapFixture, FreeOrderEntersTheStageTouchedNotAnother) {
    Load({{6.1437, 46.2009, StageStatus::NotSolved}, {6.1461, 46.2001, StageStatus::NotSolved}, {6.1448, 46.1991, StageStatus::NotSolved}}, false, false);
    EXPECT_EQ(map->EnterableStages().size(), 3u);
    // The last of three open stages is touched, so a controller that simply took the first
    // enterable one would fail here.
    ASSERT_TRUE(TapStage(2));
    EXPECT_EQ(map->State(), GameState::WIN);
    EXPECT_EQ(Stage(2).Status, StageStatus::CurrentlyVisitedNotSolvedYet);
    EXPECT_EQ(Stage(0).Status, StageStatus::NotSolved);
}

TEST_F(MapFixture, AGeofencedStageOpensOnceThePlayerIsWithinFiftyMetres) {
    Load({{6.1437, 46.2009, StageStatus::NotSolved}, {6.1461, 46.2001, StageStatus::NotSolved}}, false, true);
    LocationService& location = LocationService::Of(h.world());
    const LonLat stage{6.1461, 46.2001};
    // 80 m away at a bearing of 200 degrees, outside the 50 m range. The frame that follows lets
    // the controller act on the report.
    location.Report({Offset(stage, 80, 200), 5, 45.0});
    h.Frames(1);
    ASSERT_TRUE(map->PlayerMarker());
    // The marker turns in degrees, unlike the service's compass, which is a fraction of a turn.
    EXPECT_FLOAT_EQ(map->PlayerMarker()->rotation, 45);
    EXPECT_EQ(Stage(1).Status, StageStatus::NotSolved);
    ASSERT_TRUE(TapStage(1));
    EXPECT_EQ(map->State(), GameState::PLAY) << "out of range, the marker does nothing";
    location.Report({Offset(stage, 40, 200), 5, std::nullopt});
    h.Frames(1);
    EXPECT_EQ(Stage(1).Status, StageStatus::InRange);
    EXPECT_EQ(map->MarkerOf(Stage(1))->texture, PinPicture(PinKind::InRange));
    // The other stage is about 200 m from this one, so the same position leaves it out of range.
    EXPECT_EQ(Stage(0).Status, StageStatus::NotSolved);
    ASSERT_TRUE(TapStage(1));
    EXPECT_EQ(map->State(), GameState::WIN);
}

TEST_F(MapFixture, AJitteryApproachOpensAStageAtItsFirstNearFixPlainlyAndOnlyOnceSettledWhenSteady) {
    // Fixes from 80 m away: one wild fix (bad accuracy) within range, then a player standing at
    // the 50 m edge, the fixes a few metres either side of it.
    const LonLat stage{6.1461, 46.2001};
    struct Fix {
        double metres, accuracy;
    };
    // Distance from the stage, then accuracy, both in metres. For the steady rule the fix at 20 m
    // is too inaccurate to count; 47, 48 and 46 are the three that do, the last at index 7, while
    // 53 and 56 between them neither count nor reset.
    const std::vector<Fix> track{{80, 5}, {20, 90}, {80, 5}, {47, 8}, {53, 8}, {48, 8}, {56, 8}, {46, 8}, {49, 8}};
    struct Case {
        bool steady;
        int opensAtFix;  // the index of the fix that brings the stage in range
    } const cases[] = {
        {false, 1},  // the wild fix unlocks it
        {true, 7},   // three good fixes inside; those in the margin band keep the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steady ? "steady" : "plain");
        // The plain round ends with the player 20 m from the stage. Without this report the steady
        // round's map would open with that position.
        LocationService::Of(h.world()).Report({Offset(stage, 500, 200), 5, std::nullopt});  // far away as the map opens
        Load({{6.1437, 46.2009, StageStatus::Solved}, {stage.longitude, stage.latitude, StageStatus::NextToSolve}}, true, true);
        // Set after Load, on the controller that Load has just found, since each round gets a new
        // one.
        map->steadyRange = c.steady;
        LocationService& location = LocationService::Of(h.world());
        int opened = -1;
        // Stops at the first fix that opens the stage, so opened holds its index, or -1 if none
        // did.
        for (std::size_t i = 0; i < track.size() && opened < 0; ++i) {
            location.Report({Offset(stage, track[i].metres, 200), track[i].accuracy, std::nullopt});
            h.Frames(1);
            if (Stage(1).Status == StageStatus::InRange) opened = static_cast<int>(i);
        }
        EXPECT_EQ(opened, c.opensAtFix);
    }
}

TEST_F(MapFixture, AFarFixStartsTheSteadyCountAgain) {
    const LonLat stage{6.1461, 46.2001};
    Load({{6.1437, 46.2009, StageStatus::Solved}, {stage.longitude, stage.latitude, StageStatus::NextToSolve}}, true, true);
    map->steadyRange = true;
    LocationService& location = LocationService::Of(h.world());
    // Two near fixes, one at 90 m, two more near: four in all but never three since the last
    // reset, so the stage stays closed. The sixth report below is the third in a row.
    for (double metres : {40.0, 40.0, 90.0, 40.0, 40.0}) {  // the walk away beyond the margin resets
        location.Report({Offset(stage, metres, 200), 5, std::nullopt});
        h.Frames(1);
    }
    EXPECT_EQ(Stage(1).Status, StageStatus::NextToSolve);
    location.Report({Offset(stage, 40, 200), 5, std::nullopt});
    h.Frames(1);
    EXPECT_EQ(Stage(1).Status, StageStatus::InRange);
}

TEST_F(MapFixture, TheSolverWalksToTheNextGeofencedStageAndEntersIt) {
    Load({{6.1437, 46.2009, StageStatus::Solved}, {6.1461, 46.2001, StageStatus::Locked}, {6.1448, 46.1991, StageStatus::Locked}}, true, true);
    LocationService::Of(h.world()).Report({{6.1437, 46.2009}, 5, std::nullopt});
    // Solvers are looked up by the scene's name, so this must match the name Load registers.
    auto solve = Rovanter::AllGames().SolverFor("LocalizedMap");
    ASSERT_TRUE(solve);
    EXPECT_TRUE(solve(h));
    EXPECT_EQ(map->State(), GameState::WIN);
    EXPECT_EQ(Stage(1).Status, StageStatus::CurrentlyVisitedNotSolvedYet);
    // The solver has to move the player for real: the position ends within the 50 m that open the
    // stage.
    EXPECT_LT(HaversineKm(LocationService::Of(h.world()).Position(), {6.1461, 46.2001}), 0.05);
}

// NMEA of a walk north along a line of fixes, one a second (RMC and GGA per instant).
std::string WalkNmea(LonLat from, double metres, int fixes) {
    auto sentence = [](const std::string& body) {
        unsigned sum = 0;
        // The NMEA checksum is the XOR of the characters between the dollar sign and the asterisk,
        // so the body is passed without either.
        for (char c : body) sum ^= static_cast<unsigned char>(c);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
        return "$" + body + tail;
    };
    std::string out;
    for (int i = 0; i < fixes; ++i) {
        const LonLat p = Offset(from, metres * i / (fixes - 1), 0);
        char lat[48], lon[48], time[32];
        // Degrees and minutes are run together: 46.2001 gives 46 and 0.2001 * 60 = 12.0060,
        // written 4612.0060. The zero padding keeps minutes below ten at two digits, and longitude
        // has three digits of degrees.
        std::snprintf(lat, sizeof lat, "%02d%07.4f", static_cast<int>(p.latitude), (p.latitude - static_cast<int>(p.latitude)) * 60);
        std::snprintf(lon, sizeof lon, "%03d%07.4f", static_cast<int>(p.longitude), (p.longitude - static_cast<int>(p.longitude)) * 60);
        std::snprintf(time, sizeof time, "1000%02d.00", i);
        out += sentence(std::string("GPRMC,") + time + ",A," + lat + ",N," + lon + ",E,2.0,0.0,241226,,,A");
        out += sentence(std::string("GPGGA,") + time + "," + lat + ",N," + lon + ",E,1,08,0.9,380.0,M,48.0,M,,");
    }
    return out;
}

TEST_F(MapFixture, ATrackReplayedByGpsdMovesThePlayerAndOpensTheStageItReaches) {
    const char* gpsfake = "/usr/bin/gpsfake";
    // Both programs are needed, since gpsfake starts the daemon itself; without them the test is
    // skipped, not failed.
    if (::access(gpsfake, X_OK) != 0 || ::access("/usr/sbin/gpsd", X_OK) != 0) GTEST_SKIP() << "gpsd and gpsfake are not installed";
    const LonLat stage{6.1461, 46.2001};
    Load({{6.1437, 46.2009, StageStatus::Solved}, {stage.longitude, stage.latitude, StageStatus::NotSolved}}, false, true);
    const auto track = std::filesystem::temp_directory_path() / ("map-walk-" + std::to_string(::getpid()) + ".nmea");
    // Starts 120 m south and walks north in 15 steps of 8 m. The tenth fix, 48 m short of the
    // stage, is the first within 50 m. The unnamed stream closes at the end of this statement, so
    // the file is complete before it is played.
    std::ofstream(track) << WalkNmea(Offset(stage, 120, 180), 120, 16);
    // Between 20000 and 39999, taken from the process id so that test processes running side by
    // side seldom pick the same port.
    const std::string port = std::to_string(20000 + ::getpid() % 20000);
    // gpsfake runs its own gpsd on a loopback port of ours, in a process group of its own, so
    // both end together by our pid.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which is what lets the negative pid below
    // address it and its daemon together.
    posix_spawnattr_setpgroup(&attr, 0);
    std::string trackText = track.string();
    // -1 plays the track once instead of looping, and -c sets the pace. The strings must stay
    // alive and unmoved until the spawn, because argv only points into them.
    std::vector<std::string> args{"gpsfake", "-1", "-q", "-c", "0.25", "-P", port, trackText};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number directly, so 0 is success.
    ASSERT_EQ(posix_spawn(&pid, gpsfake, nullptr, &attr, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attr);
    LocationService& location = LocationService::Of(h.world());
    location.SetSource(std::make_unique<GpsdLocationSource>("127.0.0.1", port));
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> latitudes;
    // The limit is in real time, so a daemon that never answers ends the loop after 40 s instead
    // of hanging it.
    while (Stage(1).Status != StageStatus::InRange && std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) {
        h.Frames(1);
        // Records a latitude only when it changes, so the length counts moves rather than frames.
        if (location.HasPosition() && (latitudes.empty() || latitudes.back() != location.Position().latitude))
            latitudes.push_back(location.Position().latitude);
        // The daemon sends in real time while frames run as fast as they can; the pause keeps the
        // loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Drops the connection before its daemon is stopped. The last position is still read in the
    // checks below.
    location.SetSource(nullptr);
    // gpsfake may be caught between starting its gpsd and handling the signal; a busy machine
    // has seen it ignore the request, so it gets a few seconds and then the group is killed.
    ::kill(-pid, SIGTERM);
    const auto asked = std::chrono::steady_clock::now();
    // With WNOHANG a result of 0 means the child is still running; its pid means it has ended and
    // been collected.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - asked > std::chrono::seconds(5)) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-pid, SIGKILL);  // its gpsd, should it outlive gpsfake
    std::filesystem::remove(track);
    // The checks wait until the processes and the track file are gone, so a failing one leaves
    // nothing behind.
    EXPECT_EQ(Stage(1).Status, StageStatus::InRange);
    ASSERT_GE(latitudes.size(), 3u) << "the player marker followed the track";
    // The track runs north, so latitude has to have grown from the first recorded position to the
    // last.
    EXPECT_LT(latitudes.front(), latitudes.back());
    ASSERT_TRUE(map->PlayerMarker());
    EXPECT_NEAR(map->PlayerMarker()->position.latitude, location.Position().latitude, 1e-9);
    EXPECT_LT(DistancesKm(map->PlayerMarker()->position, stage).Length(), 0.05);
}

TEST_F(MapFixture, TheFingerSequenceOpensTheTestModeAndAWrongCountStartsOver) {
    Load({{6.1437, 46.2009, StageStatus::Solved}, {6.1461, 46.2001, StageStatus::Locked}, {6.1448, 46.1991, StageStatus::Locked}}, true, true);
    map->godModSequence = {1, 2, 3, 2, 1, 2};
    // Fingers land and lift together, as a hand does, in one frame.
    int down = 0;
    // Takes the number of fingers that should be down and presses or lifts only the difference
    // from before, all ahead of the next frame. Going from 3 to 1 thus never shows the controller
    // a count of 2.
    auto hold = [&](int fingers) {
        for (int f = down; f < fingers; ++f) h.world().input.PointerDown(f, {200.0f + 100 * f, 1200});
        for (int f = fingers; f < down; ++f) h.world().input.PointerUp(f, {200.0f + 100 * f, 1200});
        down = fingers;
        h.Frames(2);
    };
    for (int n : {1, 2, 3, 1, 2}) hold(n);  // 3 -> 1 breaks the sequence
    // Lifts all fingers, so the second attempt starts from an empty screen.
    hold(0);
    EXPECT_FALSE(map->GodMod());
    for (int n : {1, 2, 3, 2, 1, 2}) hold(n);
    hold(0);
    h.Frames(2);
    EXPECT_TRUE(map->GodMod());
    EXPECT_EQ(map->MarkerOf(Stage(0))->texture, PinPicture(PinKind::Solved));
    EXPECT_EQ(map->MarkerOf(Stage(2))->texture, PinPicture(PinKind::InRange));
    // The test mode sets aside the order, the geofence and the replay rule at once: three stages
    // are enterable although one is solved, two are not yet open and no position was reported.
    EXPECT_EQ(map->EnterableStages().size(), 3u) << "solved and locked stages alike";
    EXPECT_EQ(Stage(2).Status, StageStatus::Locked) << "statuses are not changed";
}

}  // namespace

namespace {

// Between-stage content: markers for the next stage of an in-order scenario only; a touch on one
// shows its picture.
TEST(BetweenStages, MarkersLeadToTheNextStageInOrderOnlyAndATouchShowsThePicture) {
    // The contents belong to the second stage, so its status and the order flag decide between its
    // three markers and none.
    struct Case {
        const char* name;
        bool inOrder;
        StageStatus second;
        std::size_t markers;
    } const cases[] = {
        {"in order, the second stage next", true, StageStatus::NextToSolve, 3},
        {"in order, nothing next", true, StageStatus::Solved, 0},
        {"free order", false, StageStatus::NextToSolve, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Harness h{1080, 2340};
        Rovanter::StageMap stageMap;
        auto& stages = stageMap.Stages.emplace();
        for (auto [name, status] : {std::pair{"Le mur", StageStatus::Solved}, std::pair{"Le kiosque", c.second}}) {
            auto stage = std::make_shared<LocalizedStage>();
            stage->Name = name;
            stage->Status = status;
            stages.push_back(stage);
        }
        stageMap.MustBeCompletedInOrder = c.inOrder;
        h.world().SetService<Rovanter::StageMap>(&stageMap);
        Engine::Scene& scene = h.world().CreateScene("map");
        Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
        auto& map = Engine::UI::CreateFill(canvas.GetGameObject(), "Map").GetGameObject().AddComponent<TiledMap>();
        // Centres the view among the contents, so that their markers are on screen and can be
        // tapped.
        map.SetPositionAndZoom({6.1450, 46.2000}, 18);
        Engine::RectTransform& panelRect = Engine::UI::CreateFill(canvas.GetGameObject(), "Panel");
        auto& panel = panelRect.GetGameObject().AddComponent<DisplayBetweenPOIContent>();
        panel.Image = Engine::UI::AddImage(Engine::UI::CreateFill(panelRect.GetGameObject(), "Picture"));
        // Hidden at first, so finding it active later proves that the touch opened it.
        panelRect.GetGameObject().SetActive(false);
        auto& between = canvas.GetGameObject().AddComponent<BetweenPOI>();
        between.map = map;
        between.DisplayBetweenPOIContent = panel;
        between.scenarioName = "Le parc";
        ScenarioSubPOI& entry = between.ListOfScenarioSubPOI.emplace_back();
        entry.name = "Le parc";
        // A content for the stage already solved; it must not add a fourth marker.
        entry.ListOfSubPOI.push_back({"Le mur", {{nullptr, {6.1452f, 46.2004f}}}});
        // This reference is still used after the frames run, so it is taken once the entry before
        // it is in place: another element added to the list could move them.
        SubPOI& toKiosk = entry.ListOfSubPOI.emplace_back();
        toKiosk.name = "Le kiosque";
        // Longitudes 6.1446, 6.1450 and 6.1454 keep the markers apart, and each sprite is an
        // object of its own, so the pointer comparison below can tell them apart.
        for (int i = 0; i < 3; ++i)
            toKiosk.ListOfSubPOIContent.push_back({Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(8, 8)),
                                                   {6.1446f + 0.0004f * static_cast<float>(i), 46.1998f}});
        h.Frames(2);
        ASSERT_EQ(between.Markers().size(), c.markers);
        if (c.markers == 0) continue;
        // The middle marker, so that showing the first or the last content would be noticed.
        const MarkerPtr& second = between.Markers()[1];
        ASSERT_TRUE(second->object);
        ASSERT_TRUE(h.Tap(*second->object));
        EXPECT_TRUE(panelRect.GetGameObject().ActiveSelf());
        EXPECT_EQ(panel.Image->sprite, toKiosk.ListOfSubPOIContent[1].Image) << "the picture of the content touched";
    }
}

TEST(BetweenStages, TheFileGivesPicturesInsideItsFolderAndPlacesOnTheEarth) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rovanter-between-stages";
    std::filesystem::create_directories(folder / "pictures");
    // Sixteen bytes are 2 by 2 pixels of four channels.
    auto png = Engine::EncodePNG(2, 2, std::vector<std::uint8_t>(16, 200));
    std::ofstream(folder / "pictures" / "view.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A real picture one level above the list's folder, so its refusal can't be put down to a
    // missing or broken file.
    std::ofstream(folder / "secret.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder / "pictures" / "list.json") << R"({"scenarios": [{"name": "Le parc", "stages": [{"name": "Le kiosque", "contents": [
        {"picture": "view.png", "longitude": 6.1446, "latitude": 46.1998},
        {"picture": "../secret.png", "longitude": 6.1447, "latitude": 46.1998},
        {"picture": "view.png", "longitude": 600, "latitude": 46.1998}]}]}]})";
    // Has to exist before the load, as it collects what is logged from here on.
    Engine::LogCapture log;
    const auto list = LoadBetweenStages(folder / "pictures" / "list.json");
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].ListOfSubPOI.size(), 1u);
    const auto& contents = list[0].ListOfSubPOI[0].ListOfSubPOIContent;
    // The two refusals differ: a position off the earth drops the whole content, while a refused
    // picture keeps the content and leaves its image empty.
    ASSERT_EQ(contents.size(), 2u) << "a content off the earth is left out";
    EXPECT_TRUE(contents[0].Image);
    EXPECT_FALSE(contents[1].Image) << "a picture outside the file's folder is refused";
    EXPECT_TRUE(log.ContainsSubstring("picture refused"));
    // A file that is missing or is not JSON gives an empty list rather than an error to the
    // caller.
    EXPECT_TRUE(LoadBetweenStages(folder / "absent.json").empty());
    std::ofstream(folder / "bad.json") << "{ not json";
    EXPECT_TRUE(LoadBetweenStages(folder / "bad.json").empty());
    std::filesystem::remove_all(folder);

    // The player's own file: the park demo's contents, every picture there.
    const auto demo = LoadBetweenStages(BetweenStagesFile());
    ASSERT_EQ(demo.size(), 1u);
    EXPECT_EQ(demo[0].name, "Les secrets du parc des Bastions");
    EXPECT_EQ(demo[0].ListOfSubPOI.size(), 3u);
    for (const SubPOI& sub : demo[0].ListOfSubPOI)
        for (const SubPOIContent& content : sub.ListOfSubPOIContent) EXPECT_TRUE(content.Image) << sub.name;
}

TEST(StageList, EachStageShowsTheButtonOfItsStatusAndASolvedOneEntersOnlyWhenReplayable) {
    Engine::Harness h;
    Rovanter::StageMap stageMap;
    auto& list = stageMap.Stages.emplace();
    for (StageStatus status : {StageStatus::Solved, StageStatus::Locked, StageStatus::Locked}) {
        auto stage = std::make_shared<LocalizedStage>();
        // The size is read before the stage is added, so the names start at 1.
        stage->Name = "Stage " + std::to_string(list.size() + 1);
        stage->SceneToLoad = "scene-" + std::to_string(list.size() + 1);
        stage->Status = status;
        list.push_back(stage);
    }
    stageMap.MustBeCompletedInOrder = true;
    h.world().SetService<Rovanter::StageMap>(&stageMap);
    h.world().RegisterScene({"NotLocalizedMap", "", [](Engine::Scene& s) { BuildScene(s, {"NotLocalizedMap", false}); }});
    ASSERT_TRUE(h.world().LoadSceneNow("NotLocalizedMap"));
    auto* game = h.world().FindObjectOfType<StageListMap>();
    ASSERT_NE(game, nullptr);
    // The same order as for the map: first the overload that takes the scene, then the one without
    // arguments.
    game->Initialize(Rovanter::Scene{});
    game->Initialize();
    h.Frames(2);
    ASSERT_EQ(game->Buttons().size(), 3u);
    auto shown = [](int, const Engine::Ref<Engine::Button>& button) { return button->GetGameObject().ActiveSelf(); };
    EXPECT_TRUE(shown(0, game->Buttons()[0]->SolvedButton));
    EXPECT_TRUE(shown(1, game->Buttons()[1]->NotSolvedButton)) << "the first locked stage is marked next";
    EXPECT_TRUE(shown(2, game->Buttons()[2]->LockedButton));
    // The third stage is locked too, but only the first locked one is opened, so its other button
    // must stay hidden.
    EXPECT_FALSE(shown(2, game->Buttons()[2]->NotSolvedButton));
    // The solved stage is tried first, while the state is still PLAY; the touch on the next stage
    // ends it.
    ASSERT_TRUE(h.Tap(game->Buttons()[0]->SolvedButton->GetGameObject()));
    EXPECT_EQ(game->State(), GameState::PLAY) << "not replayable";
    ASSERT_TRUE(h.Tap(game->Buttons()[1]->NotSolvedButton->GetGameObject()));
    EXPECT_EQ(game->State(), GameState::WIN);
    // list refers to the service's own stages, so the status set on entering can be read here
    // directly.
    EXPECT_EQ(list[1]->Status, StageStatus::CurrentlyVisitedNotSolvedYet);
}

}  // namespace
