#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "test_sound.h"

namespace Engine::Testing {
namespace {

// A world whose sound goes to a raw file through SDL's disk driver, a little faster than real
// time (a 1024-frame buffer every 2 ms).
struct DiskAudio : ::testing::Test {
    std::filesystem::path dir = TestDir();
    std::filesystem::path output = dir / "output.raw";
    std::unique_ptr<World> world;
    AudioDevice* device = nullptr;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        world = std::make_unique<World>();
        device = &AudioDevice::Install(*world);
        ASSERT_TRUE(device->IsOpen());
        ASSERT_EQ(device->DriverName(), "disk");
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
        unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource& Source(AudioClipPtr clip) {
        if (world->ActiveScene() == nullptr) world->CreateScene("sound");
        AudioSource& s = world->CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Waits (wall time, as the mixer runs on its own thread) for the source to finish.
    static bool WaitUntilDone(const AudioSource& s) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (s.isPlaying() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !s.isPlaying();
    }
    // Peak of what reached the "speaker", after the device is closed and the file complete.
    float OutputPeak() {
        world.reset();
        float peak = 0;
        for (std::int16_t v : ReadRaw(output)) peak = std::max(peak, std::fabs(static_cast<float>(v) / 32768.0f));
        return peak;
    }
};

struct ClipCase {
    const char* extension;
    AudioClip::LoadMode mode;
};

TEST_F(DiskAudio, ClipsOfEveryFormatPlayToTheEnd) {
    // One device per case would reopen the disk file; the cases share it and play in turn.
    const std::filesystem::path wav = dir / "tone.wav";
    WriteWav(wav, Tone(22050, 0.3, 0.5), 22050);
    const ClipCase cases[] = {{"wav", AudioClip::LoadMode::Loaded},  {"ogg", AudioClip::LoadMode::Loaded},
                              {"mp3", AudioClip::LoadMode::Loaded},  {"ogg", AudioClip::LoadMode::Streamed},
                              {"mp3", AudioClip::LoadMode::Streamed}};
    for (const ClipCase& c : cases) {
        const std::filesystem::path file = dir / (std::string("tone.") + c.extension);
        if (c.extension != std::string("wav") && !std::filesystem::exists(file)) {
            ASSERT_TRUE(Encode(wav, file)) << "sox is needed";
        }
        std::string error;
        AudioClipPtr clip = AudioClip::Load(file.string(), c.mode, &error);
        ASSERT_TRUE(clip) << c.extension << ": " << error;
        EXPECT_EQ(clip->Mode(), c.mode);
        // MP3 encoders pad the start and the end by a frame or so.
        EXPECT_NEAR(clip->Length(), 0.33, 0.05) << c.extension;
        AudioSource& s = Source(clip);
        s.Play();
        EXPECT_TRUE(s.isPlaying()) << c.extension;
        EXPECT_TRUE(WaitUntilDone(s)) << c.extension;
    }
    EXPECT_GT(OutputPeak(), 0.3f) << "the tones reached the output";
}

TEST_F(DiskAudio, SourcesPauseStopLoopAndFallSilentWithTheirObject) {
    const std::filesystem::path wav = dir / "tone.wav";
    WriteWav(wav, Tone(22050, 0.2, 0.5), 22050);
    AudioClipPtr clip = AudioClip::Load(wav.string());
    ASSERT_TRUE(clip);
    AudioSource& looping = Source(clip);
    looping.loop = true;
    looping.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // several clip lengths at this pace
    EXPECT_TRUE(looping.isPlaying()) << "a looping clip does not end";
    looping.Pause();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_TRUE(looping.isPaused());
    looping.UnPause();
    EXPECT_TRUE(looping.isPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());

    // A streamed clip loops too; a second streamed source takes the one music stream.
    const std::filesystem::path ogg = dir / "tone.ogg";
    ASSERT_TRUE(Encode(wav, ogg)) << "sox is needed";
    AudioSource& music = Source(AudioClip::Load(ogg.string(), AudioClip::LoadMode::Streamed));
    AudioSource& other = Source(music.clip);
    ASSERT_TRUE(music.clip);
    music.loop = true;
    music.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(music.isPlaying());
    other.Play();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    music.Stop();  // no longer its stream: must not stop the other source
    EXPECT_TRUE(other.isPlaying());
    other.Stop();

    // Two sources at once, then one destroyed with its object: only that one stops.
    AudioSource& a = Source(clip);
    AudioSource& b = Source(clip);
    a.loop = b.loop = true;
    a.Play();
    b.Play();
    EXPECT_TRUE(a.isPlaying() && b.isPlaying());
    world->DestroyImmediate(&a.GetGameObject());
    EXPECT_TRUE(b.isPlaying());
    b.GetGameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing is left sounding";
}

// A smooth source whose volume changes while it rises from silence still strikes: it reaches the
// volume asked for within its attack, and a change then glides from there, instead of the whole
// start being stretched into a glide that swells in late.
TEST_F(DiskAudio, AVolumeChangedDuringTheAttackLeavesTheStrikeSharp) {
    struct Case {
        float startVolume, changedVolume;
    };
    // A steady level (not a tone) so that each output sample reads the gain directly.
    const int rate = device->SampleRate();
    const float amplitude = 0.5f;
    const std::filesystem::path wav = dir / "steady.wav";
    WriteWav(wav, std::vector<std::int16_t>(static_cast<size_t>(rate / 2), static_cast<std::int16_t>(32767 * amplitude)), rate);
    AudioClipPtr clip = AudioClip::Load(wav.string());
    ASSERT_TRUE(clip);
    const float attack = 0.005f, glide = 0.3f;
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.3f, 1.0f}, Case{0.8f, 0.2f}}) {
        std::error_code none;
        const size_t before = std::filesystem::exists(output) ? static_cast<size_t>(std::filesystem::file_size(output, none)) / 2 : 0;
        AudioSource& s = Source(clip);
        s.smoothGain = true;
        s.attackSeconds = attack;
        s.glideSeconds = glide;
        s.volume = c.startVolume;
        // The mixer is held while the sound starts, so the change surely falls inside the attack.
        SDL_LockAudio();
        s.Play();
        s.volume = c.changedVolume;
        world->Step(0.016f);
        SDL_UnlockAudio();
        ASSERT_TRUE(WaitUntilDone(s) || (s.Stop(), true));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<std::int16_t> all = ReadRaw(output);
        // Left channel from this case's first sound on.
        size_t onset = before - before % 2;
        while (onset < all.size() && all[onset] == 0) onset += 2;
        ASSERT_LT(onset, all.size()) << c.startVolume << " -> " << c.changedVolume << ": no sound";
        auto at = [&](double seconds) {
            const size_t i = onset + 2 * static_cast<size_t>(seconds * rate);
            return i < all.size() ? static_cast<float>(all[i]) / 32768.0f : 0.0f;
        };
        // Twice the attack in, the sound stands at least at the lower of the two volumes (the
        // glide between them has barely begun); a swell would still be near silence.
        const float floor = std::min(c.startVolume, c.changedVolume) * amplitude;
        EXPECT_GE(at(2 * attack), 0.9f * floor) << c.startVolume << " -> " << c.changedVolume;
        // After the glide it stands at the changed volume.
        EXPECT_NEAR(at(glide + 0.05), c.changedVolume * amplitude, 0.02f) << c.startVolume << " -> " << c.changedVolume;
        world->DestroyImmediate(&s.GetGameObject());
    }
}

TEST(SilentAudio, WithoutASoundCardThePlayerRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-card", 1);
    LogCapture log;
    {
        World world;
        AudioDevice& device = AudioDevice::Install(world);
        EXPECT_TRUE(device.IsSilent());
        EXPECT_TRUE(device.IsOpen()) << "the silent device still plays clips through";
        EXPECT_TRUE(log.ContainsSubstring("no sound device"));
        const auto wav = TestDir() / "silent.wav";
        WriteWav(wav, Tone(22050, 0.1, 0.5), 22050);
        world.CreateScene("sound");
        AudioSource& s = world.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = AudioClip::Load(wav.string());
        ASSERT_TRUE(s.clip);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        std::filesystem::remove_all(wav.parent_path());
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace Engine::Testing
