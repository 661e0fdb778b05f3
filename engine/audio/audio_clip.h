// A sound read from a file (OGG, MP3 or WAV). Short effects are decoded into memory once
// (Loaded); long music and narration is decoded while it plays (Streamed), which saves memory
// but allows one streamed clip at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

class AudioClip {
public:
    enum class LoadMode { Loaded, Streamed };
    // Which decoder reads the file: guessed from its content, or the one the caller names (a file
    // of another kind then fails to load instead of playing as something else).
    enum class Decoder { Detect, OggVorbis, Mpeg };

    // None when the file cannot be read or decoded (the reason in *error), or when the sound
    // device could not open at all.
    static std::shared_ptr<AudioClip> Load(const std::string& path, LoadMode mode = LoadMode::Loaded, std::string* error = nullptr,
                                           Decoder decoder = Decoder::Detect);
    // A loaded clip of mono samples (-1..1) made in code at `rate` Hz, converted to the device's
    // format; none when no sound device is open.
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, const std::vector<float>& mono, int rate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    LoadMode Mode() const { return music_ ? LoadMode::Streamed : LoadMode::Loaded; }
    // Seconds; 0 when the decoder cannot tell.
    double Length() const { return length_; }
    Mix_Chunk* Chunk() const { return chunk_; }
    Mix_Music* Music() const { return music_; }

private:
    AudioClip() = default;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> pcm_;  // the samples of a clip made in code, which its chunk points into
    double length_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
