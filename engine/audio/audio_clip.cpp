/*
 * Turns a file or an array of samples into something SDL2_mixer can play: a chunk held decoded in
 * memory, or a music stream. An AudioDevice must already be open, because the clip is prepared for
 * its rate, channels and sample format. Load and FromSamples each fill either chunk_ or music_,
 * and that choice later decides how an AudioSource plays the clip. The clip owns its mixer object
 * and frees it in its destructor.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/sdl_audio.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, LoadMode mode, std::string* error, Decoder decoder) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<AudioClip>();
    };
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    const SdlAudio* sdl = LoadedSdlAudio();
    // LoadedSdlAudio does not load the libraries itself, and Mix_QuerySpec returns 0 while no
    // device is open. Once this check has passed, the Sdl() calls below have a loaded library
    // behind them.
    if (sdl == nullptr || sdl->Mix_QuerySpec(&frequency, &format, &channels) == 0) return fail("no sound device is open");
    // The constructor is private, so std::make_shared cannot reach it. Creating the clip first
    // also lets a failed load clean up through the destructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::filesystem::path(path).stem().string();
    if (decoder != Decoder::Detect) {
        // The named decoder only: a streamed clip is what callers asking for one want anyway.
        SDL_RWops* file = Sdl().SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) return fail(std::string("cannot read ") + path + ": " + Sdl().SDL_GetError());
        // The final 1 hands the file to the mixer, which closes it; it must not be closed here as
        // well. This branch yields a stream even when mode is Loaded.
        clip->music_ = Sdl().Mix_LoadMUSType_RW(file, decoder == Decoder::OggVorbis ? MUS_OGG : MUS_MP3, 1);
        if (clip->music_ == nullptr) return fail(std::string("cannot decode ") + path + ": " + Sdl().Mix_GetError());
        // The duration is negative when the decoder cannot tell, which becomes 0 here.
        clip->length_ = std::max(0.0, Sdl().Mix_MusicDuration(clip->music_));
        return clip;
    }
    if (mode == LoadMode::Streamed) {
        clip->music_ = Sdl().Mix_LoadMUS(path.c_str());
        if (clip->music_ == nullptr) return fail(std::string("cannot read ") + path + ": " + Sdl().Mix_GetError());
        clip->length_ = std::max(0.0, Sdl().Mix_MusicDuration(clip->music_));
        return clip;
    }
    clip->chunk_ = Sdl().Mix_LoadWAV_RW(Sdl().SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (clip->chunk_ == nullptr) return fail(std::string("cannot read ") + path + ": " + Sdl().Mix_GetError());
    // Decoded chunks are in the device's format: bytes per sample from the format's bit size.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // At 44100 Hz, stereo, 16 bits, a second takes 44100 * 2 * 2 = 176400 bytes, so a chunk of
    // 88200 bytes lasts 0.5 s.
    clip->length_ = bytesPerSecond > 0 ? clip->chunk_->alen / bytesPerSecond : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, const std::vector<float>& mono, int rate) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    const SdlAudio* sdl = LoadedSdlAudio();
    if (sdl == nullptr || sdl->Mix_QuerySpec(&frequency, &format, &channels) == 0 || mono.empty() || rate <= 0) return nullptr;
    // Samples outside -1..1 are clamped first, so the cast cannot overflow: 2.0 becomes 32767 and
    // -1.0 becomes -32767.
    std::vector<Sint16> pcm(mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        pcm[i] = static_cast<Sint16>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    SDL_AudioCVT cvt;
    if (Sdl().SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format, static_cast<Uint8>(channels), frequency) < 0) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = name;
    cvt.len = static_cast<int>(pcm.size() * sizeof(Sint16));
    // SDL_ConvertAudio works in place and may need len_mult times the source size on the way, so
    // the buffer is made that large before buf is pointed at it. Afterwards len_cvt gives the
    // bytes really produced.
    clip->pcm_.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(clip->pcm_.data(), pcm.data(), static_cast<size_t>(cvt.len));
    if (cvt.needed) {
        cvt.buf = clip->pcm_.data();
        if (Sdl().SDL_ConvertAudio(&cvt) != 0) return nullptr;
        clip->pcm_.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // The chunk points into pcm_ instead of copying it, so pcm_ must not be resized or reassigned
    // from here on.
    clip->chunk_ = Sdl().Mix_QuickLoad_RAW(clip->pcm_.data(), static_cast<Uint32>(clip->pcm_.size()));
    if (clip->chunk_ == nullptr) return nullptr;
    clip->length_ = static_cast<double>(mono.size()) / rate;
    return clip;
}

// The chunk is freed in the body, before the pcm_ member it may point into is destroyed.
AudioClip::~AudioClip() {
    if (chunk_) Sdl().Mix_FreeChunk(chunk_);
    if (music_) Sdl().Mix_FreeMusic(music_);
}

}  // namespace Engine
