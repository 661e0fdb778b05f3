#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/microphone.h"
#include "test_sound.h"

namespace Engine::Testing {
namespace {

// The microphone hears a known recording through SDL's disk driver: one second of a loud tone,
// then one second of near silence. The disk driver reads it a little faster than real time.
TEST(Microphone, LevelFollowsTheLoudAndTheSilentHalfOfTheRecording) {
    const int rate = 44100;
    const auto dir = TestDir();
    const auto input = dir / "voice.raw";
    std::vector<std::int16_t> samples = Tone(rate, 1.0, 0.5, 1.0);
    for (size_t i = static_cast<size_t>(rate); i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 7 * 20 - 60);  // room noise
    WriteRaw(input, samples);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "unused.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    {
        Microphone mic;
        EXPECT_FALSE(Microphone::Devices().empty());
        ASSERT_TRUE(mic.Open()) << mic.LastError();
        ASSERT_EQ(mic.SampleRate(), rate);

        struct Reading {
            std::int64_t end;
            float level;
        };
        std::vector<Reading> readings;
        const auto total = static_cast<std::int64_t>(samples.size());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mic.SamplesCaptured() < total && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::int64_t before = mic.SamplesCaptured();
            mic.Update();
            if (mic.SamplesCaptured() > before) readings.push_back({mic.SamplesCaptured(), mic.Level()});
        }
        ASSERT_GE(mic.SamplesCaptured(), total) << "the recording was heard to its end";

        // Readings are placed by the samples they measured, not by the clock, so a slow machine
        // sees the same thing.
        const float threshold = 0.1f;
        int loud = 0, quiet = 0;
        for (const Reading& r : readings) {
            const std::int64_t start = r.end - mic.windowSamples;
            if (start >= rate / 10 && r.end <= rate) {
                EXPECT_GT(r.level, threshold) << "loud half, sample " << r.end;
                ++loud;
            } else if (start >= rate + rate / 10 && r.end <= 2 * rate) {
                EXPECT_LT(r.level, threshold) << "silent half, sample " << r.end;
                ++quiet;
            }
        }
        EXPECT_GE(loud, 5);
        EXPECT_GE(quiet, 5);
        EXPECT_GT(mic.Peak(), 0.0f) << "room noise";
        mic.Close();
        EXPECT_FALSE(mic.IsOpen());
        EXPECT_EQ(mic.Level(), 0.0f);
    }
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Engine::Testing
