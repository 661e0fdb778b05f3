#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {
namespace {
constexpr int kChannels = 32;
}

AudioDevice& AudioDevice::Install(World& world) {
    if (AudioDevice* existing = Of(world)) return *existing;
    return world.AddSystem<AudioDevice>();
}

AudioDevice::AudioDevice() {
    if (TryOpen()) return;
    Log::Warning(std::string("[AudioDevice] no sound device (") + SDL_GetError() + "), playing silently");
    // The dummy driver consumes sound at the real pace, so clips still end when they should.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool dummy = TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    silent_ = true;
    if (!dummy) Log::Warning(std::string("[AudioDevice] no silent device either: ") + SDL_GetError());
}

bool AudioDevice::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlStarted_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    silent_ = driver_ == "dummy";
    open_ = true;
    return true;
}

AudioDevice::~AudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t AudioDevice::TakeChannel(int channel) {
    if (channel < 0) return 0;
    if (static_cast<size_t>(channel) >= channelOwner_.size()) channelOwner_.resize(static_cast<size_t>(channel) + 1, 0);
    return channelOwner_[static_cast<size_t>(channel)] = nextPlay_++;
}

bool AudioDevice::OwnsChannel(int channel, std::uint64_t play) const {
    return channel >= 0 && static_cast<size_t>(channel) < channelOwner_.size() && play != 0 &&
           channelOwner_[static_cast<size_t>(channel)] == play;
}

std::uint64_t AudioDevice::TakeMusic() { return musicOwner_ = nextPlay_++; }

}  // namespace Engine

namespace Engine {

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = volume != volume ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Engine
