#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, LoadMode mode, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<AudioClip>();
    };
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return fail("no sound device is open");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::filesystem::path(path).stem().string();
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
