#include "engine/audio/sdl_audio.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace Engine {
namespace {

// SDL2_mixer names SDL2 among its own dependencies, so one handle serves both; both are looked
// up by the names their runtime packages install.
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

std::mutex loadMutex;
SdlAudio api;
std::atomic<const SdlAudio*> loaded{nullptr};
std::string loadError;

// Under loadMutex. `handle` stays open for the life of the process.
bool Bind(void* handle) {
    SdlAudio found;
    bool complete = true;
#define ROVANTER_SDL_AUDIO_BIND(name)                                                  \
    found.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));         \
    if (found.name == nullptr) {                                                       \
        if (complete) loadError = std::string(kMixer) + " lacks " #name;              \
        complete = false;                                                              \
    }
    ROVANTER_SDL_AUDIO_FUNCTIONS(ROVANTER_SDL_AUDIO_BIND)
#undef ROVANTER_SDL_AUDIO_BIND
    if (!complete) return false;
    api = found;
    loaded.store(&api, std::memory_order_release);
    return true;
}

const SdlAudio* Open(int flags, std::string* error) {
    if (const SdlAudio* ready = loaded.load(std::memory_order_acquire)) return ready;
    std::lock_guard lock(loadMutex);
    if (loaded.load(std::memory_order_relaxed) == nullptr && loadError.empty()) {
        if (void* handle = ::dlopen(kMixer, flags)) {
            Bind(handle);
        } else if ((flags & RTLD_NOLOAD) == 0) {
            const char* why = ::dlerror();
            loadError = std::string("cannot load ") + kMixer + ": " + (why ? why : "unknown reason");
        }
    }
    const SdlAudio* ready = loaded.load(std::memory_order_acquire);
    if (ready == nullptr && error) *error = loadError;
    return ready;
}

}  // namespace

const SdlAudio* LoadSdlAudio(std::string* error) { return Open(RTLD_NOW | RTLD_LOCAL, error); }

const SdlAudio* LoadedSdlAudio() { return Open(RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD, nullptr); }

}  // namespace Engine
