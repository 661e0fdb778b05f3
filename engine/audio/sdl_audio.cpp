#include "engine/audio/sdl_audio.h"

namespace Engine {
namespace {

// SDL2_mixer names SDL2 among its own dependencies, so one handle serves both; the name is the
// one its runtime package installs.
LazyLibrary<SdlAudio>& Library() {
    static LazyLibrary<SdlAudio> library("libSDL2_mixer-2.0.so.0", ROVANTER_LIBRARY_BINDER(SdlAudio, ROVANTER_SDL_AUDIO_FUNCTIONS));
    return library;
}

}  // namespace

const SdlAudio* LoadSdlAudio(std::string* error) { return Library().Load(error); }

const SdlAudio* LoadedSdlAudio() { return Library().IfLoaded(); }

}  // namespace Engine
