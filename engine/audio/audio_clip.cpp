#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, LoadMode mode, std::string* error, Decoder decoder) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<AudioClip>();
    };
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return fail("no sound device is open");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::filesystem::path(path).stem().string();
    if (decoder != Decoder::Detect) {
        // The named decoder only: a streamed clip is what callers asking for one want anyway.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) return fail(std::string("cannot read ") + path + ": " + SDL_GetError());
        clip->music_ = Mix_LoadMUSType_RW(file, decoder == Decoder::OggVorbis ? MUS_OGG : MUS_MP3, 1);
        if (clip->music_ == nullptr) return fail(std::string("cannot decode ") + path + ": " + Mix_GetError());
        clip->length_ = std::max(0.0, Mix_MusicDuration(clip->music_));
        return clip;
    }
    if (mode == LoadMode::Streamed) {
        clip->music_ = Mix_LoadMUS(path.c_str());
        if (clip->music_ == nullptr) return fail(std::string("cannot read ") + path + ": " + Mix_GetError());
        clip->length_ = std::max(0.0, Mix_MusicDuration(clip->music_));
        return clip;
    }
    clip->chunk_ = Mix_LoadWAV(path.c_str());
    if (clip->chunk_ == nullptr) return fail(std::string("cannot read ") + path + ": " + Mix_GetError());
    // Decoded chunks are in the device's format: bytes per sample from the format's bit size.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    clip->length_ = bytesPerSecond > 0 ? clip->chunk_->alen / bytesPerSecond : 0;
    return clip;
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

}  // namespace Engine
