// Sound output of a world. The AudioDevice opens the sound card through SDL2_mixer; a machine
// without one (a server, a CI box, a phone with audio taken by a call) gets a silent device
// instead, so the player runs the same and clips still play and end on time. Audio sources
// find the device of their world; clips are loaded through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace Engine {

class AudioDevice : public WorldSystem {
public:
    // Opens the sound card, or a silent device when there is none.
    static AudioDevice& Install(World& world);
    static AudioDevice* Of(World& world) { return world.GetSystem<AudioDevice>(); }

    AudioDevice();
    ~AudioDevice() override;
    SystemPhase Phase() const override { return SystemPhase::Audio; }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The mixer runs: clips load and play (to the card, or to nothing when silent).
    bool IsOpen() const { return open_; }
    // No sound reaches a speaker.
    bool IsSilent() const { return silent_; }
    const std::string& DriverName() const { return driver_; }
    int SampleRate() const { return rate_; }

    // The player's sound volume, 0..1, applied over every source's own volume (sources apply
    // it on their next frame).
    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Channel bookkeeping for sources: a channel belongs to the last play that took it.
    std::uint64_t TakeChannel(int channel);
    bool OwnsChannel(int channel, std::uint64_t play) const;
    std::uint64_t TakeMusic();

    // Smoothed gain of one channel, applied sample by sample on the mixer's thread: a play starts
    // from silence, every change of volume glides, and a release fades to silence before the
    // channel is halted (on the next frame), so notes begin and end without a click. A source
    // asks for it (AudioSource::smoothGain); the channel's own mixer volume then stays at full.
    // The free channel a play with an envelope would take (-1: all busy); its envelope starts
    // at silence and rises to `gain` in `attackSeconds`.
    int StartEnvelope(float gain, float attackSeconds);
    void SetEnvelopeGain(int channel, float gain, float glideSeconds);
    // Fades the channel out in `seconds`; the device halts it once silent.
    void ReleaseEnvelope(int channel, float seconds);
    // Gain the mixer applied last, 0..1 (tests and meters).
    float EnvelopeGain(int channel) const;
    void OnInput(World&) override;
    bool OwnsMusic(std::uint64_t play) const { return play != 0 && play == musicOwner_; }

private:
    bool TryOpen();
    bool open_ = false, silent_ = true;
    bool sdlStarted_ = false;
    std::string driver_;
    int rate_ = 0;
    std::vector<std::uint64_t> channelOwner_;
    // The gain is the product of an edge (the attack rising from silence, the release falling to
    // it) and a level (the volume asked for): a volume changed while the sound strikes glides the
    // level only, and the attack keeps its own pace.
    struct Envelope {
        std::atomic<float> target{0};      // the level asked for
        std::atomic<float> step{1};        // the level's largest change per sample frame
        std::atomic<float> edgeStep{1};    // the attack's or the release's change per sample frame
        std::atomic<bool> restart{false};  // the next mix starts from silence, at the level asked
        std::atomic<bool> releasing{false};
        std::atomic<bool> silent{false};   // released and faded out
        std::atomic<float> shown{0};       // edge times level, as last mixed
        std::atomic<float> shownLevel{0};
        float edge = 0, level = 0;         // the mixer thread's own
        int channels = 2;
    };
    static void ApplyEnvelope(int channel, void* stream, int length, void* user);
    std::vector<std::unique_ptr<Envelope>> envelopes_;
    std::uint64_t musicOwner_ = 0;
    std::uint64_t nextPlay_ = 1;
    float masterVolume_ = 1;
};

}  // namespace Engine
