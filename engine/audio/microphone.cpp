/*
 * Captures 16-bit mono sound and reduces it to a level and a peak. The constructor loads SDL and
 * starts its audio subsystem, but a failure there is only reported by Open. After Open, SDL fills
 * a queue that Update has to drain regularly; Update writes the samples into the ring window_, and
 * Measure reads the whole ring. Close keeps the subsystem running, so a device can be opened
 * again.
 */
#include "engine/audio/microphone.h"


#include <algorithm>
#include <cmath>

#include "engine/audio/sdl_audio.h"
#include "engine/core/log.h"

namespace Engine {

Microphone::Microphone() {
    if (const SdlAudio* sdl = LoadSdlAudio(&loadError_)) sdlStarted_ = sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

Microphone::~Microphone() {
    Close();
    if (sdlStarted_) Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> Microphone::Devices() {
    std::vector<std::string> names;
    const SdlAudio* sdl = LoadSdlAudio();
    if (sdl == nullptr || sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;  // counted: a no-op when audio runs
    // The 1 selects capture devices. SDL may return -1 when it cannot list them, and the loop then
    // does not run.
    const int count = Sdl().SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = Sdl().SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

bool Microphone::Open(const std::string& device) {
    Close();
    if (!sdlStarted_) {
        // An empty loadError_ means the library did load, so only then may Sdl() be asked for its
        // error.
        error_ = "no audio: " + (loadError_.empty() ? std::string(Sdl().SDL_GetError()) : loadError_);
        return false;
    }
    // 16-bit mono is what a level needs; SDL converts whatever the device delivers.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No callback is set in `want`, which makes SDL queue the captured sound for SDL_DequeueAudio.
    // The final 0 allows no deviation from `want`, so the samples arrive as 16-bit mono.
    device_ = Sdl().SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
        error_ = std::string("cannot open the microphone: ") + Sdl().SDL_GetError();
        Log::Warning("[Microphone] " + error_);
        return false;
    }
    rate_ = have.freq;
    // windowSamples is read only here, so a change takes effect at the next Open. At least one
    // sample is kept, since Update takes a remainder by the window's size.
    window_.assign(static_cast<size_t>(std::max(windowSamples, 1)), 0.0f);
    windowPos_ = 0;
    captured_ = 0;
    level_ = peak_ = 0;
    // SDL opens devices paused; capture begins here.
    Sdl().SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Microphone::Close() {
    if (device_ != 0) Sdl().SDL_CloseAudioDevice(device_);
    device_ = 0;
    level_ = peak_ = 0;
}

void Microphone::Update() {
    if (device_ == 0) return;
    const Uint32 queued = Sdl().SDL_GetQueuedAudioSize(device_);
    // With nothing new queued, the previous level and peak stay.
    if (queued == 0) return;
    buffer_.resize(queued / sizeof(std::int16_t));
    const Uint32 got = Sdl().SDL_DequeueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(std::int16_t)));
    const size_t samples = got / sizeof(std::int16_t);
    // Only the latest window matters; older samples would just be overwritten.
    const size_t from = samples > window_.size() ? samples - window_.size() : 0;
    // With 3000 new samples and a window of 1024, the copy starts at sample 1976.
    for (size_t i = from; i < samples; ++i) {
        window_[windowPos_] = static_cast<float>(buffer_[i]) / 32768.0f;
        windowPos_ = (windowPos_ + 1) % window_.size();
    }
    // Counts the skipped samples too, so the position in the captured sound stays right after a
    // slow frame.
    captured_ += static_cast<std::int64_t>(samples);
    if (samples > 0) Measure();
}

// The order of samples in the ring does not matter to a sum or a maximum. Until the ring has
// filled once, its zeros pull the level down: 512 samples at 0.5 in a window of 1024 give
// sqrt(0.125), about 0.35, with a peak of 0.5.
void Microphone::Measure() {
    double sum = 0;
    float peak = 0;
    for (float s : window_) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::fabs(s));
    }
    level_ = static_cast<float>(std::sqrt(sum / static_cast<double>(window_.size())));
    peak_ = std::min(peak, 1.0f);
}

}  // namespace Engine
