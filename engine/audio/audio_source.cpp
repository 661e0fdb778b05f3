/*
 * Plays a clip on a mixer channel or on the music stream, and remembers the play number the
 * AudioDevice gave it. Another source may take over that channel or stream at any time, so the
 * methods check StillMine before they touch the mixer. Play records the number only once the mixer
 * has accepted the sound, and Stop clears it. Volume is sent again on every update, which is how
 * changes to the source or to the master volume are heard.
 */
#include "engine/audio/audio_source.h"


#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/world.h"

namespace Engine {

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), clip(other.clip), volume(other.volume), loop(other.loop), playOnAwake(other.playOnAwake) {}

// A device that exists but could not open counts as none, so one null check covers both cases.
AudioDevice* AudioSource::Device() const {
    AudioDevice* device = AudioDevice::Of(GetWorld());
    return device && device->IsOpen() ? device : nullptr;
}

// True also after a clip has run out, until another play takes the channel or this source stops;
// isPlaying therefore asks the mixer as well.
bool AudioSource::StillMine() const {
    const AudioDevice* device = Device();
    if (device == nullptr || play_ == 0) return false;
    return music_ ? device->OwnsMusic(play_) : device->OwnsChannel(channel_, play_);
}

void AudioSource::ApplyVolume() const {
    const AudioDevice* device = Device();
    const float master = device ? device->MasterVolume() : 1.0f;
    if (envelope_) {
        // Device() is not checked here: envelope_ is set only after a successful play, and
        // OnUpdate calls this only while StillMine holds.
        Device()->SetEnvelopeGain(channel_, Mathf::Clamp01(volume) * master, glideSeconds);
        return;
    }
    // A volume of 0.5 under a master of 0.5 gives 0.25 * 128 = 32.
    const int v = static_cast<int>(std::lround(Mathf::Clamp01(volume) * master * MIX_MAX_VOLUME));
    if (music_) Sdl().Mix_VolumeMusic(v);
    else Sdl().Mix_Volume(channel_, v);
}

void AudioSource::Play() {
    // With smoothGain the old sound goes on fading on its own channel while the new one starts on
    // another, so the two overlap briefly.
    Stop();
    AudioDevice* device = Device();
    if (device == nullptr || !clip) return;
    paused_ = false;
    if (clip->Music()) {
        music_ = true;
        // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel below counts repeats, so
        // there 0 means once. For both, -1 loops without end.
        if (Sdl().Mix_PlayMusic(clip->Music(), loop ? -1 : 1) != 0) return;
        play_ = device->TakeMusic();
    } else {
        music_ = false;
        envelope_ = false;
        if (smoothGain) {
            const int free = device->StartEnvelope(Mathf::Clamp01(volume) * device->MasterVolume(), attackSeconds);
            if (free < 0) return;
            channel_ = Sdl().Mix_PlayChannel(free, clip->Chunk(), loop ? -1 : 0);
            if (channel_ < 0) {
                Sdl().Mix_UnregisterAllEffects(free);  // a later plain play of this channel must not inherit it
                return;
            }
            // The channel keeps the volume its last plain play set, which would otherwise multiply
            // with the envelope.
            Sdl().Mix_Volume(channel_, MIX_MAX_VOLUME);
            envelope_ = true;
            play_ = device->TakeChannel(channel_);
            return;
        }
        channel_ = Sdl().Mix_PlayChannel(-1, clip->Chunk(), loop ? -1 : 0);
        if (channel_ < 0) return;  // every channel is busy: the sound is dropped, as on a phone
        play_ = device->TakeChannel(channel_);
    }
    ApplyVolume();
}

void AudioSource::Stop() {
    // Without this check, a source whose channel had been taken over would cut off the new owner's
    // sound.
    if (StillMine()) {
        if (envelope_) Device()->ReleaseEnvelope(channel_, releaseSeconds);
        else if (music_) Sdl().Mix_HaltMusic();
        else Sdl().Mix_HaltChannel(channel_);
    }
    play_ = 0;
    channel_ = -1;
    paused_ = false;
    envelope_ = false;
}

void AudioSource::Pause() {
    if (!StillMine()) return;
    if (music_) Sdl().Mix_PauseMusic();
    else Sdl().Mix_Pause(channel_);
    // The mixer reports a paused channel or stream as playing, so the source has to remember the
    // pause itself.
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!StillMine() || !paused_) return;
    if (music_) Sdl().Mix_ResumeMusic();
    else Sdl().Mix_Resume(channel_);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (!StillMine() || paused_) return false;
    return music_ ? Sdl().Mix_PlayingMusic() != 0 : Sdl().Mix_Playing(channel_) != 0;
}

void AudioSource::OnEnable() {
    // Runs at each enabling, so a source that is switched off and on starts its clip from the
    // beginning.
    if (playOnAwake) Play();
}

void AudioSource::OnUpdate() {
    // Volume changes made by game code during the frame reach the mixer here.
    if (StillMine()) ApplyVolume();
}

void AudioSource::OnDisable() { Stop(); }
// If OnDisable has already stopped the sound, play_ is 0 and this only resets the fields.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
