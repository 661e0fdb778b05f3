/*
 * Plays the blowing game with its two sources of breath: a microphone, fed from a recorded file
 * through SDL's disk driver, and the space bar or the on-screen button when no microphone opens.
 * The sound driver is chosen through environment variables, which have to be set before a scene is
 * started. BlowScene then loads a scene from a list of assets, and the tests compare the items'
 * places before and after to tell whether something blew. The scene's tag selects the set-up:
 * "true" scatters items over a picture to touch, "false" places them one by one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "configuration/scenario_updater.h"
#include "engine/app/harness.h"
#include "minigames/action/blow/blow_game.h"
#include "minigames/action/blow/descriptor.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"
#include "tests/support/game_scene.h"

namespace {
using namespace Rovanter;
using Blow::BlowGame;
using Blow::Direction;
using Orvik::MiniGames::GameState;

// The reference key is set only when one is given, so an asset that belongs to no other keeps its
// default.
Asset A(std::string key, std::string value, std::string type = "Text", std::string refKey = "") {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.SetType(std::move(type));
    if (!refKey.empty()) a.refKey = std::move(refKey);
    return a;
}

// The process number keeps test runs going on at the same time apart. Calling this again is
// harmless: an existing folder is simply returned.
std::filesystem::path Dir() {
    auto d = std::filesystem::temp_directory_path() / ("rovanter_blow_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// A recording for the disk driver's microphone: 16-bit mono at 44.1 kHz.
std::filesystem::path Recording(const std::string& name, double seconds, double amplitude) {
    const auto file = Dir() / (name + ".raw");
    std::ofstream f(file, std::ios::binary);
    // A 20 second recording has 882000 samples of two bytes each.
    const auto n = static_cast<size_t>(seconds * 44100);
    for (size_t i = 0; i < n; ++i) {
        // A breath: a strong tone with noise; or the faint hum of a room.
        const double v = amplitude * std::sin(2 * 3.14159265358979 * 180 * static_cast<double>(i) / 44100) +
                         0.004 * static_cast<double>(static_cast<int>(i * 7919 % 200) - 100) / 100;
        // The hum alone stays within 0.004 of full scale, about 131 of 32767, while an amplitude
        // of 0.5 peaks above 16000. Clamping first keeps a larger amplitude from overflowing the
        // 16-bit sample.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        f.write(reinterpret_cast<const char*>(&s), 2);
    }
    return file;
}

// Has to be created before the scene that opens the microphone. Declared ahead of it, it also
// outlives it, so the driver setting stays in place until the scene is gone. The other variables
// may stay set, as the disk driver alone reads them.
struct Microphone {
    explicit Microphone(const std::filesystem::path& input) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", (Dir() / "unused.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "10", 1);
    }
    ~Microphone() { unsetenv("SDL_AUDIODRIVER"); }
};

struct BlowScene : RovanterTest::GameScene<BlowGame> {
    bool Start(const std::string& tag, std::vector<Asset> assets) {
        Scene scene;
        scene.key = "scene-blow";
        scene.tag = tag;
        scene.assets = std::move(assets);
        Load(Blow::Descriptor(), "BlowGameClick", scene);
        // A fatal assertion leaves just the function it stands in, so a failure while loading has
        // to be asked for here and passed on as false.
        return game != nullptr && !testing::Test::HasFatalFailure();
    }
    void Play() {
        ASSERT_TRUE(h.Tap(refs.play->GetGameObject()));
        ASSERT_TRUE(h.Until([&] { return game->State() == GameState::PLAY; }, 2));
    }
    // How far the items have moved from where they were, in all.
    float Moved(const std::vector<Engine::Vector2>& before) const {
        float d = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const auto p = game->ObjectsToMove[i]->RectTransform->anchoredPosition;
            d += std::hypot(p.x - before[i].x, p.y - before[i].y);
        }
        return d;
    }
    std::vector<Engine::Vector2> Places() const {
        std::vector<Engine::Vector2> out;
        for (const auto& o : game->ObjectsToMove) out.push_back(o->RectTransform->anchoredPosition);
        return out;
    }
    // Steps frames for `seconds` of wall time, so that the disk microphone delivers its sound.
    void Listen(double seconds) {
        // Measured in real time, unlike the harness's own seconds, because the driver hands over
        // its sound at its own pace.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
};

std::vector<Asset> Leaves(int count) {
    return {A("image-blowitem-a", "", "Image"), A("items-count", std::to_string(count)), A("size-blowitem", "[0.2,0.2]", "Size")};
}

TEST(BlowGame, ALoudRecordingBlowsTheLeavesAndASilentRoomDoesNot) {
    struct Case {
        const char* name;
        double amplitude;
        bool blows;
    };
    for (const Case c : {Case{"breath", 0.5, true}, Case{"quiet room", 0.0, false}}) {
        SCOPED_TRACE(c.name);
        // Twenty seconds outlast the loading and the listening, so the sound does not run out
        // while the items are watched.
        Microphone mic(Recording(c.name, 20, c.amplitude));
        BlowScene s;
        ASSERT_TRUE(s.Start("true", Leaves(6)));
        ASSERT_TRUE(s.game->Captor->IsInitialized) << "the disk driver's microphone opens";
        s.Play();
        const auto before = s.Places();
        s.Listen(0.6);
        // The limit is for the six leaves together. The quiet room must leave them exactly where
        // they were: its hum has to stay under the level that blows.
        if (c.blows) EXPECT_GT(s.Moved(before), 100.0f);
        else EXPECT_EQ(s.Moved(before), 0.0f);
        EXPECT_FALSE(s.game->blowButton->GetGameObject().ActiveSelf()) << "a microphone hides the blow button";
    }
}

TEST(BlowGame, WithoutAMicrophoneTheSpaceBarAndALongPressBlowButATapDoesNot) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // a machine without any sound
    BlowScene s;
    ASSERT_TRUE(s.Start("true", Leaves(5)));
    // The driver matters only while Start opens the sound, so it is reset at once and does not
    // reach later tests.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(s.game->Captor->IsInitialized);
    s.Play();
    s.h.Frames(1);
    ASSERT_TRUE(s.game->blowButton->GetGameObject().ActiveSelf()) << "the fallback button shows";
    auto before = s.Places();
    s.h.Seconds(1);
    EXPECT_EQ(s.Moved(before), 0.0f) << "nothing blows by itself";
    s.h.HoldKey(Engine::Key::Space, 0.5f);
    EXPECT_GT(s.Moved(before), 50.0f);

    // The leaves are still drifting from the space bar; two seconds let them calm down before new
    // starting places are noted.
    s.h.Seconds(2);
    before = s.Places();
    // The point is worked out once, while the button is known to show, and serves both the tap and
    // the long press.
    const auto button = *s.h.ScreenPoint(s.game->blowButton->GetGameObject());
    s.h.Tap(button);
    s.h.Seconds(0.5f);
    EXPECT_LT(s.Moved(before), 5.0f) << "a tap on the button is not a breath (the leaves only settle)";
    s.h.Press(button);
    s.h.Seconds(0.8f);
    s.h.Release();
    // Still measured from the places before the tap, so the little settling allowed above is part
    // of the total.
    EXPECT_GT(s.Moved(before), 50.0f);
}

TEST(BlowGame, ScatteredItemsUseTheirPicturesAndThePushIsClampedToTheMaximum) {
    BlowScene s;
    // Five items from three pictures: the count decides how many there are, and pictures have to
    // be used more than once.
    ASSERT_TRUE(s.Start("true", {A("image-blowitem-a", "", "Image"), A("image-blowitem-b", "", "Image"),
                                 A("image-blowitem-c", "", "Image"), A("items-count", "5")}));
    EXPECT_EQ(s.game->ObjectsToMove.size(), 5u);
    for (const auto& o : s.game->ObjectsToMove) EXPECT_EQ(o->MoveDirection, Direction::BOTH);

    BlowScene p;
    ASSERT_TRUE(p.Start("false", {A("forcetoadd", "300"), A("forcemax", "200"), A("image-blowitem-1", "", "Image"),
                                  A("anchor-blowitem-1", "[0.2,0.5]", "Anchor", "image-blowitem-1"),
                                  A("direction-blowitem-1", "horizontal", "Text", "image-blowitem-1")}));
    p.Play();
    auto& item = *p.game->ObjectsToMove[0];
    // The key is pressed and let go by hand so that exactly one frame sees it down, which makes
    // the speed the result of a single push.
    p.h.world().input.KeyDown(Engine::Key::Space);
    p.h.Frames(1);
    p.h.world().input.KeyUp(Engine::Key::Space);
    // One push adds the force times 0.05: the clamped 200 gives 10, where 300 would give 15. The
    // lower limit of 9 leaves room for some slowing within the frame.
    EXPECT_LE(item.velocity.x, 200 * 0.05f + 1e-3f) << "300 is clamped to 200";
    EXPECT_GT(item.velocity.x, 200 * 0.05f * 0.9f);
    EXPECT_EQ(item.velocity.y, 0.0f) << "a horizontal item only moves sideways";
    EXPECT_FALSE(p.game->Blowing(p.game->actualMinimumSoundLevel)) << "a level equal to the threshold does not blow";
    EXPECT_TRUE(p.game->Blowing(p.game->actualMinimumSoundLevel + 0.01f));
}

TEST(BlowGame, PlacedItemsBlownOntoTheirSpotsStayAndWin) {
    BlowScene s;
    // The item and its spot share the height 0.5, so a sideways push from 0.2 to 0.6 can bring it
    // there. The reference keys tie these settings to their picture.
    ASSERT_TRUE(s.Start("false", {A("image-blowitem-1", "", "Image"), A("anchor-blowitem-1", "[0.2,0.5]", "Anchor", "image-blowitem-1"),
                                  A("pointtoreach-blowitem-1", "[0.6,0.5]", "Anchor", "image-blowitem-1"),
                                  A("tolerance-blowitem-1", "60", "Text", "image-blowitem-1"),
                                  A("direction-blowitem-1", "horizontal", "Text", "image-blowitem-1")}));
    EXPECT_FALSE(s.game->ImageToClick->GetGameObject().ActiveSelf()) << "the placed set-up hides the picture to touch";
    s.Play();
    ASSERT_TRUE(Blow::Solve(s.h));
    EXPECT_EQ(s.game->State(), GameState::WIN);
    EXPECT_TRUE(s.game->ObjectsToMove[0]->IsInPlace);
}

TEST(BlowGame, TheSolverBlowsTheLeavesAwayAndTouchesThePicture) {
    BlowScene s;
    // Ten leaves lie in the way, and the win takes both steps: blowing them aside and touching
    // what they covered.
    ASSERT_TRUE(s.Start("true", Leaves(10)));
    s.Play();
    ASSERT_TRUE(Blow::Solve(s.h));
    EXPECT_EQ(s.game->State(), GameState::WIN);
}

TEST(BlowGame, ABadTagRefusesTheSceneAndTheWrongKindIsWarned) {
    BlowScene s;
    ASSERT_TRUE(s.Start("peut-être", Leaves(3)));
    EXPECT_TRUE(s.h.log().ContainsSubstring("the Blow step refuses scene \"scene-blow\": tag: \"peut-être\" is not true or false"));
    EXPECT_TRUE(s.game->IsRefused());

    // This scene is set up by hand, not through Start, because the updater must be given a game of
    // another kind before it launches the record.
    BlowScene other;
    other.registry.Add(Blow::Descriptor());
    other.registry.RegisterScenes(other.h.world());
    ASSERT_TRUE(other.h.world().LoadSceneNow("BlowGameMove"));
    ScenarioUpdater* u = ScenarioUpdater::Instance(other.h.world());
    u->games = &other.registry;
    // A plain mini-game stands where the blowing game is expected, so the step has to refuse it by
    // its type. The record needs no assets for that.
    u->game = &other.h.world().CreateObject("x").AddComponent<Orvik::MiniGames::MiniGame>();
    Scene scene;
    scene.type = "BlowGameMove";
    scene.tag = "true";
    u->LaunchScene(scene, {});
    EXPECT_TRUE(other.h.log().ContainsSubstring("[ScenarioUpdater] assigned game is not of type \"blowGame\"."));
}

}  // namespace
