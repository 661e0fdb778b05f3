// A scene's sounds are decoded once while it is configured and played, and let go when the
// scene is left: a streamed clip holds its file and decoder open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "configuration/scenario_updater.h"
#include "content/scenario_database.h"
#include "content/scene_clips.h"
#include "engine/app/harness.h"
#include "engine/audio/audio_device.h"
#include "minigames/framework/game_registry.h"
#include "test_sound.h"

namespace {
using namespace Rovanter;

// The value and the file are given separately on purpose: the extension in the value selects the
// decoder, while localPath is the file that gets read. A test can therefore make the two disagree.
Asset Sound(std::string key, std::string value, const std::filesystem::path& file) {
    Asset a;
    a.key = std::move(key);
    a.value = std::move(value);
    a.localPath = file.string();
    return a;
}

struct SceneClipsFixture : testing::Test {
    // Declared before the two paths below, whose initialisers use it. The directory is named after
    // the process, so tests run in one process write the same files again.
    std::filesystem::path dir = Engine::Testing::TestDir();
    std::filesystem::path ogg = dir / "clips.ogg", mp3 = dir / "clips.mp3";

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto wav = dir / "clips.wav";
        Engine::Testing::WriteWav(wav, Engine::Testing::Tone(22050, 0.3, 0.5), 22050);
        ASSERT_TRUE(Engine::Testing::Encode(wav, ogg)) << "sox is needed";
        ASSERT_TRUE(Engine::Testing::Encode(wav, mp3)) << "sox is needed";
    }
};

TEST_F(SceneClipsFixture, AScenesClipsAreDecodedOnceAndReleasedWhenTheSceneIsLeft) {
    Engine::Harness h;
    ASSERT_TRUE(Engine::AudioDevice::Install(h.world()).IsOpen());
    // Weak pointers watch the clips without keeping them alive, so expiry shows that the other
    // owners let go. The three on the next line are owning pointers.
    std::weak_ptr<Engine::AudioClip> music, effect;
    Engine::AudioClipPtr again, silent, mislabelled;
    GameRegistry games;
    GameDescriptor sounds;
    sounds.name = "Sounds";
    sounds.sceneTypes = {"Sounds"};
    // Runs inside LaunchScene for a scene whose type is listed in sceneTypes. Item's result is
    // dereferenced unchecked, so every key asked for here must be among the scene's assets.
    sounds.configure = [&](ScenarioUpdater& u) {
        Scene& scene = u.SceneData();
        music = u.Clip(*scene.Item("audio-music"));
        effect = u.Clip(*scene.Item("audio-effect"));
        again = u.Clip(*scene.Item("audio-music"));
        silent = u.Clip(*scene.Item("audio-none"));
        mislabelled = u.Clip(*scene.Item("audio-wrong"));
    };
    games.Add(sounds);
    ScenarioUpdater& updater = h.world().CreateObject("updater").AddComponentWith<ScenarioUpdater>(
        [&](ScenarioUpdater& u) { u.games = &games; });
    EXPECT_EQ(updater.Clip(Sound("audio-music", "/files/music.ogg", ogg)), nullptr)
        << "no scene configured yet";

    Scene scene;
    scene.key = "scene-1";
    scene.type = "Sounds";
    // The last two assets differ from the good ones in their value alone: audio-none has a
    // readable file but an empty value, and audio-wrong puts an OGG file behind an .mp3 value.
    // Both must give null even though the file decodes elsewhere in this test.
    scene.assets = {Sound("audio-music", "/files/music.ogg", ogg),
                    Sound("audio-effect", "/files/hit.mp3", mp3), Sound("audio-none", "", ogg),
                    Sound("audio-wrong", "/files/fake.mp3", ogg)};
    updater.LaunchScene(scene, Scenario{});

    ASSERT_FALSE(music.expired());
    ASSERT_FALSE(effect.expired());
    EXPECT_EQ(again, music.lock()) << "asked twice, decoded once";
    EXPECT_EQ(music.lock()->Mode(), Engine::AudioClip::LoadMode::Streamed);
    EXPECT_EQ(silent, nullptr) << "an empty value has no sound";
    EXPECT_EQ(mislabelled, nullptr) << "the value's extension chooses the decoder";
    SceneClips* store = h.world().GetService<SceneClips>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->SceneKey(), "scene-1");
    EXPECT_EQ(store->Clip(scene.assets[1]), effect.lock()) << "the store hands out the scene's clip";

    // This is the test's own share of the music clip; while it is held, music could not expire
    // below.
    again.reset();
    h.world().Destroy(&updater.GetGameObject());
    // Destruction waits for the end of the frame, so one frame must run before the clips can be
    // seen to go.
    h.Frames(1);
    EXPECT_TRUE(music.expired()) << "the scene is left: its clips go";
    EXPECT_TRUE(effect.expired());
    EXPECT_EQ(store->Count(), 0u);
}

TEST_F(SceneClipsFixture, TheRunningScenarioKeepsTheClipsAndMayGoBeforeTheScene) {
    Engine::Harness h;
    ASSERT_TRUE(Engine::AudioDevice::Install(h.world()).IsOpen());
    auto& db = h.world().CreateObject("db").AddComponent<ScenarioDataBase>();
    ScenarioUpdater& updater = h.world().CreateObject("updater").AddComponent<ScenarioUpdater>();
    Scene scene;
    scene.key = "scene-1";
    scene.assets = {Sound("audio-music", "/files/music.ogg", ogg)};
    updater.LaunchScene(scene, Scenario{});
    Engine::AudioClipPtr clip = updater.Clip(scene.assets[0]);
    ASSERT_TRUE(clip);
    EXPECT_EQ(db.Content().sceneClips.Count(), 1u) << "held by the scenario's decoded content";
    // With a ScenarioDataBase in the world the clips live in its content and no separate
    // SceneClips service is made; the test above, which has no database, finds one.
    EXPECT_EQ(h.world().GetService<SceneClips>(), nullptr);
    // Back to the menu: the database goes first, then the scene.
    h.world().Destroy(&db.GetGameObject());
    h.Frames(1);
    // The updater outlives the database here, and asking it for a clip must give null although the
    // scene is still its own.
    EXPECT_EQ(updater.Clip(scene.assets[0]), nullptr);
    h.world().Destroy(&updater.GetGameObject());
    h.Frames(1);
    // One owner is left, the local pointer, so neither the database nor the updater kept a share.
    EXPECT_EQ(clip.use_count(), 1);
}

TEST_F(SceneClipsFixture, TheOldScenesLeavingKeepsTheNextScenesClips) {
    Engine::World world;
    ASSERT_TRUE(Engine::AudioDevice::Install(world).IsOpen());
    SceneClips clips;
    // The ticket stands for this particular stay in the scene and is handed back to Leave, which
    // lets a late Leave be told apart from a current one.
    const SceneClips::Ticket first = clips.Enter("scene-1");
    Engine::AudioClipPtr old = clips.Clip(Sound("audio-music", "/files/music.ogg", ogg));
    ASSERT_TRUE(old);
    // The next scene is configured before the objects of the first one are gone.
    const SceneClips::Ticket second = clips.Enter("scene-2");
    EXPECT_EQ(old.use_count(), 1) << "entering a scene lets the previous one's clips go";
    Engine::AudioClipPtr next = clips.Clip(Sound("audio-music", "/files/music.mp3", mp3));
    ASSERT_TRUE(next) << "the same key in the next scene is that scene's own file";
    // The first ticket is out of date once scene-2 has been entered, so this call must change
    // nothing: the count stays 1 and the key stays scene-2. Only the second ticket empties the
    // store.
    clips.Leave(first);
    EXPECT_EQ(clips.Count(), 1u);
    EXPECT_EQ(clips.SceneKey(), "scene-2");
    clips.Leave(second);
    EXPECT_EQ(clips.Count(), 0u);
}

}  // namespace
