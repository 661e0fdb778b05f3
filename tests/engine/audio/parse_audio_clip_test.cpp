// Cached sound files of a scene become streamed clips, decoded the way the asset's format says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "configuration/parsing.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "test_sound.h"

namespace {
using namespace Engine;

TEST(ParseAudioClip, DecodesAsTheFormatSaysAndRefusesAnotherKind) {
    // SDL picks its driver when audio is initialised, so this has to come before Install opens the
    // device; the dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    ASSERT_TRUE(AudioDevice::Install(world).IsOpen());
    const auto dir = Engine::Testing::TestDir();
    const auto wav = dir / "tone.wav", ogg = dir / "tone.ogg", mp3 = dir / "tone.mp3";
    Engine::Testing::WriteWav(wav, Engine::Testing::Tone(22050, 0.4, 0.5), 22050);
    ASSERT_TRUE(Engine::Testing::Encode(wav, ogg)) << "sox is needed";
    ASSERT_TRUE(Engine::Testing::Encode(wav, mp3)) << "sox is needed";

    // Must be alive while the refused calls below run, because the last check searches the
    // captured log for their tag.
    LogCapture log;
    auto fromOgg = Rovanter::Configuration::ParseAudioClip(ogg.string(), "ogg");
    ASSERT_TRUE(fromOgg);
    EXPECT_EQ(fromOgg->Mode(), AudioClip::LoadMode::Streamed);
    EXPECT_NEAR(fromOgg->Length(), 0.4, 0.1);
    EXPECT_TRUE(Rovanter::Configuration::ParseAudioClip(mp3.string(), "mp3")) << "any other format is MPEG audio";
    // The same file was accepted as "ogg" above, so the refusal comes from the format argument:
    // neither the path's extension nor the file's content overrides it.
    EXPECT_FALSE(Rovanter::Configuration::ParseAudioClip(ogg.string(), "mp3")) << "an OGG file is not MPEG audio";
    EXPECT_FALSE(Rovanter::Configuration::ParseAudioClip((dir / "missing.ogg").string(), "ogg"));
    EXPECT_TRUE(log.ContainsSubstring("[ParseAudioClip]"));
}

}  // namespace
