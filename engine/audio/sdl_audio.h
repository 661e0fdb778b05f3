// SDL2's sound and SDL2_mixer, opened at run time. Nothing links them: a process that never
// opens a sound device or a microphone (headless start-up, a rehearsal, the tools) does not load
// them and the dozens of codec, synthesiser and sound-server libraries they pull in, which cost
// more to load and relocate than the whole start-up of a scenario. The first device opened loads
// them; a machine without them gets no sound, like a machine without a sound card.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>

#include "engine/core/lazy_library.h"

namespace Engine {

// Every SDL function the sound code calls, under its own name.
#define ROVANTER_SDL_AUDIO_FUNCTIONS(X)                                                                    \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_SetHintWithPriority) X(SDL_ResetHint)  \
    X(SDL_GetCurrentAudioDriver) X(SDL_RWFromFile) X(SDL_BuildAudioCVT) X(SDL_ConvertAudio)                \
    X(SDL_GetNumAudioDevices) X(SDL_GetAudioDeviceName) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)     \
    X(SDL_CloseAudioDevice) X(SDL_GetQueuedAudioSize) X(SDL_DequeueAudio) X(Mix_Init) X(Mix_Quit)          \
    X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_GroupAvailable)     \
    X(Mix_RegisterEffect) X(Mix_UnregisterAllEffects) X(Mix_HaltChannel) X(Mix_HaltMusic)                 \
    X(Mix_LoadWAV_RW) X(Mix_LoadMUS) X(Mix_LoadMUSType_RW) X(Mix_QuickLoad_RAW) X(Mix_FreeChunk)          \
    X(Mix_FreeMusic) X(Mix_MusicDuration) X(Mix_PlayChannel) X(Mix_PlayMusic) X(Mix_Volume)           \
    X(Mix_VolumeMusic) X(Mix_Pause) X(Mix_Resume) X(Mix_PauseMusic) X(Mix_ResumeMusic) X(Mix_Playing)     \
    X(Mix_PlayingMusic)

struct SdlAudio {
    ROVANTER_SDL_AUDIO_FUNCTIONS(ROVANTER_LIBRARY_POINTER)
};

// Loads the libraries on the first call; none, with the reason in *error, when they cannot be.
const SdlAudio* LoadSdlAudio(std::string* error = nullptr);
// The libraries when something in the process has loaded them already, without loading them:
// until then no sound device can be open, so callers have nothing to play or stop.
const SdlAudio* LoadedSdlAudio();
// The loaded libraries, for code that runs only once a device is open or a clip is loaded.
inline const SdlAudio& Sdl() { return *LoadedSdlAudio(); }

}  // namespace Engine
