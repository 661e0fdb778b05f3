// A component that plays a clip: play, stop, pause and resume, volume, looping, and whether it
// is playing. Loaded clips play on mixer channels, so many sources sound at once; a streamed
// clip takes the single music stream from whichever source had it. A source stops when it is
// disabled or destroyed, as a scene that ends should fall silent.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Engine {

class AudioDevice;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;  // play whenever the source becomes enabled
    // Loaded clips only: the sound rises from silence in attackSeconds, volume changes glide,
    // and Stop fades out in releaseSeconds, so that a start, a fade or a stop never clicks
    // (AudioDevice::StartEnvelope). Instruments want it; effects that must start hard do not.
    bool smoothGain = false;
    float attackSeconds = 0.004f;
    float releaseSeconds = 0.015f;
    float glideSeconds = 0.015f;  // how long a volume change takes to arrive

    AudioSource() = default;
    // A copy has the settings, not the sound being played.
    AudioSource(const AudioSource& other);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_ && StillMine(); }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioDevice* Device() const;
    bool StillMine() const;
    void ApplyVolume() const;

    int channel_ = -1;       // of a loaded clip
    std::uint64_t play_ = 0; // this source's current play, as the device knows it
    bool music_ = false;
    bool envelope_ = false;
    bool paused_ = false;
};

}  // namespace Engine
