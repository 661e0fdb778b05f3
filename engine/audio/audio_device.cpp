/*
 * Opens the mixer, falls back to SDL's dummy driver when that fails, and keeps track of which play
 * owns each channel and the music stream. It also shapes the gain of channels that ask for it: the
 * game thread writes targets and steps into an Envelope's atomics, and ApplyEnvelope reads them on
 * the mixer's thread. A smoothed play calls StartEnvelope, then starts the clip on the returned
 * channel, then TakeChannel. ReleaseEnvelope begins the fade, and OnInput halts the channel once
 * the mixer has reported silence.
 */
#include "engine/audio/audio_device.h"


#include <algorithm>
#include <cmath>

#include "engine/audio/sdl_audio.h"
#include "engine/core/log.h"

namespace Engine {
namespace {
constexpr int kChannels = 32;
constexpr int kBufferFrames = 512;
}

AudioDevice& AudioDevice::Install(World& world) {
    if (AudioDevice* existing = Of(world)) return *existing;
    return world.AddSystem<AudioDevice>();
}

// When the library cannot be loaded, open_ stays false and no Sdl() call is made, here or in the
// destructor.
AudioDevice::AudioDevice() {
    std::string error;
    if (LoadSdlAudio(&error) == nullptr) {
        Log::Warning("[AudioDevice] no sound device (" + error + "), playing silently");
        return;
    }
    if (TryOpen()) return;
    Log::Warning(std::string("[AudioDevice] no sound device (") + Sdl().SDL_GetError() + "), playing silently");
    // The dummy driver consumes sound at the real pace, so clips still end when they should.
    Sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool dummy = TryOpen();
    // The override is meant for the attempt above only; left in place, it would also steer later
    // audio start-ups in the process to the dummy driver.
    Sdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    silent_ = true;
    if (!dummy) Log::Warning(std::string("[AudioDevice] no silent device either: ") + Sdl().SDL_GetError());
}

bool AudioDevice::TryOpen() {
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // 512 frames (11.6 ms at 44.1 kHz) between a touch and its sound: short enough for a piano.
    if (Sdl().Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        // The subsystem is counted. Without this the first driver would stay initialised, and a
        // retry under the dummy hint would not choose a driver again.
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlStarted_ = true;
    Sdl().Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Sdl().Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so the real values are
    // read back. The rate turns seconds into steps per frame, and the channel count tells
    // ApplyEnvelope how samples are interleaved.
    Sdl().Mix_QuerySpec(&frequency, &format, &channels);
    envelopes_.clear();
    for (int i = 0; i < kChannels; ++i) {
        // Each envelope is allocated on its own because the mixer keeps its address while the
        // effect is registered, and because its atomics cannot be moved.
        envelopes_.push_back(std::make_unique<Envelope>());
        envelopes_.back()->channels = std::max(channels, 1);
    }
    rate_ = frequency;
    const char* driver = Sdl().SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    silent_ = driver_ == "dummy";
    open_ = true;
    return true;
}

AudioDevice::~AudioDevice() {
    if (!open_) return;
    // Playback ends and the mixer closes before the envelopes_ member is destroyed, since the
    // mixing callback writes into those envelopes.
    Sdl().Mix_HaltChannel(-1);
    Sdl().Mix_HaltMusic();
    Sdl().Mix_CloseAudio();
    Sdl().Mix_Quit();
    if (sdlStarted_) Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Hands out a new number for each play. If one play takes channel 3 as number 1 and a later one
// takes it as number 2, OwnsChannel(3, 1) turns false, so the first source can no longer touch the
// channel. Numbers start at 1; 0 stands for no play.
std::uint64_t AudioDevice::TakeChannel(int channel) {
    if (channel < 0) return 0;
    if (static_cast<size_t>(channel) >= channelOwner_.size()) channelOwner_.resize(static_cast<size_t>(channel) + 1, 0);
    return channelOwner_[static_cast<size_t>(channel)] = nextPlay_++;
}

bool AudioDevice::OwnsChannel(int channel, std::uint64_t play) const {
    // A released or unused channel has owner 0, so without the test for 0 a source with no play
    // would match it.
    return channel >= 0 && static_cast<size_t>(channel) < channelOwner_.size() && play != 0 &&
           channelOwner_[static_cast<size_t>(channel)] == play;
}

std::uint64_t AudioDevice::TakeMusic() { return musicOwner_ = nextPlay_++; }

// Runs on the mixer's thread for each buffer of the channel and scales the samples in place. The
// controls are read once per buffer, so a change made meanwhile is heard from the next one.
void AudioDevice::ApplyEnvelope(int, void* stream, int length, void* user) {
    auto& e = *static_cast<Envelope*>(user);
    // A play released before its first mix starts here with edge 0 and is reported silent at once,
    // without being heard.
    if (e.restart.exchange(false)) {
        e.edge = 0;
        e.level = e.target.load();
    }
    auto* samples = static_cast<Sint16*>(stream);
    // length is in bytes: 2048 bytes of 16-bit stereo are 2048 / 2 / 2 = 512 frames.
    const int frames = length / static_cast<int>(sizeof(Sint16)) / e.channels;
    const float target = e.target.load(), step = e.step.load(), edgeStep = e.edgeStep.load();
    const bool releasing = e.releasing;
    for (int f = 0; f < frames; ++f) {
        // The release falls from wherever the edge stands, so a note stopped halfway through its
        // attack fades from 0.5 and needs half the release time.
        if (releasing) e.edge = std::max(0.0f, e.edge - edgeStep);
        else e.edge = std::min(1.0f, e.edge + edgeStep);
        if (e.level < target) e.level = std::min(target, e.level + step);
        else if (e.level > target) e.level = std::max(target, e.level - step);
        // Both factors stay within 0..1, so the product cannot push a sample out of the 16-bit
        // range.
        const float gain = e.edge * e.level;
        for (int c = 0; c < e.channels; ++c) {
            Sint16& v = samples[f * e.channels + c];
            v = static_cast<Sint16>(std::lround(static_cast<float>(v) * gain));
        }
    }
    e.shown = e.edge * e.level;
    e.shownLevel = e.level;
    if (releasing && e.edge <= 0) e.silent = true;
}

int AudioDevice::StartEnvelope(float gain, float attackSeconds) {
    if (!open_) return -1;
    const int channel = Sdl().Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<size_t>(channel) >= envelopes_.size()) return -1;
    Envelope& e = *envelopes_[static_cast<size_t>(channel)];
    // An effect still registered here would run beside the new one and advance the same envelope
    // twice per frame.
    Sdl().Mix_UnregisterAllEffects(channel);
    e.releasing = false;
    e.silent = false;
    e.target = std::clamp(gain, 0.0f, 1.0f);
    e.shownLevel = e.target.load();
    // An attack of 0.004 s at 44100 Hz spans 176.4 frames, a step of about 0.00567. The minimum of
    // one frame turns an attack of 0 into a step of 1, full at the first frame.
    e.edgeStep = 1.0f / std::max(1.0f, attackSeconds * static_cast<float>(rate_));
    e.restart = true;  // last: the mixer reads the level and the attack set above
    // Registered before the play, so the very first mixed samples already go through it.
    Sdl().Mix_RegisterEffect(channel, &AudioDevice::ApplyEnvelope, nullptr, &e);
    return channel;
}

void AudioDevice::SetEnvelopeGain(int channel, float gain, float glideSeconds) {
    if (channel < 0 || static_cast<size_t>(channel) >= envelopes_.size()) return;
    Envelope& e = *envelopes_[static_cast<size_t>(channel)];
    gain = std::clamp(gain, 0.0f, 1.0f);
    // The same target again leaves the glide under way as it is.
    if (std::fabs(gain - e.target) < 1e-6f) return;
    // The whole distance is covered in glideSeconds, however short or long it is; a sound still
    // rising from silence has its level set, not its attack.
    const float from = e.restart ? e.target.load() : e.shownLevel.load();
    // Going from 1.0 to 0.5 in 0.015 s at 44100 Hz gives 0.5 / 661.5, about 0.00076 per frame. The
    // floor keeps the step above zero, as a zero step would leave the level stuck short of its
    // target.
    const float distance = std::max(std::fabs(gain - from), 1e-4f);
    e.step = distance / std::max(1.0f, glideSeconds * static_cast<float>(rate_));
    // Stored after the step: the mixer reads the target first, so once it sees the new target it
    // also sees the step that goes with it.
    e.target = gain;
}

void AudioDevice::ReleaseEnvelope(int channel, float seconds) {
    if (channel < 0 || static_cast<size_t>(channel) >= envelopes_.size()) return;
    Envelope& e = *envelopes_[static_cast<size_t>(channel)];
    // Only the edge falls during a release; the level stays, so the fade scales whatever volume
    // the sound had.
    e.edgeStep = 1.0f / std::max(1.0f, seconds * static_cast<float>(rate_));
    e.releasing = true;
    // Whoever played it no longer does: a new play may not be handed this fading channel's owner.
    channelOwner_[static_cast<size_t>(channel)] = 0;
}

float AudioDevice::EnvelopeGain(int channel) const {
    if (channel < 0 || static_cast<size_t>(channel) >= envelopes_.size()) return 0;
    return envelopes_[static_cast<size_t>(channel)]->shown;
}

void AudioDevice::OnInput(World&) {
    for (size_t i = 0; i < envelopes_.size(); ++i) {
        Envelope& e = *envelopes_[i];
        if (!e.releasing || !e.silent) continue;
        e.releasing = false;
        e.silent = false;
        // A faded channel still counts as playing for the mixer, and a looping clip would hold it
        // indefinitely, so it is halted here to become free again.
        Sdl().Mix_HaltChannel(static_cast<int>(i));
    }
}

}  // namespace Engine

namespace Engine {

void AudioDevice::SetMasterVolume(float volume) {
    // NaN is the only value unequal to itself. std::clamp would let it through, so it is caught
    // first and becomes full volume.
    masterVolume_ = volume != volume ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Engine
