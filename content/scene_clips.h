// The audio clips of the scene being played. A configuration step asks for the clip of one of
// its scene's assets; the cached file is decoded the first time and the clip kept until the
// scene is left, so a sound used by several parts of a game is opened once, and the clips of the
// scenes already played do not stay open (a streamed clip holds its file and its decoder).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "content/asset.h"
#include "engine/audio/audio_clip.h"

namespace Rovanter {

class SceneClips {
  public:
    // Held by the configurator of a scene from configuration until it goes.
    using Ticket = std::uint64_t;

    // Starts holding the clips of a newly configured scene; those of the previous scene go.
    Ticket Enter(std::string_view sceneKey);
    // The scene of `ticket` is left: its clips go, unless a later scene has entered since
    // (the next scene is configured before the old one's objects are gone).
    void Leave(Ticket ticket);

    // The clip of `asset` (an asset of the entered scene), decoded from its local file as the
    // text after the last "." of its value says: none for an empty value or a file that does
    // not decode, and the same clip every time within the scene.
    // Loaded mode decodes the whole file into memory: short sounds that play many at once (notes).
    Engine::AudioClipPtr Clip(const Asset& asset, Engine::AudioClip::LoadMode mode = Engine::AudioClip::LoadMode::Streamed);

    std::size_t Count() const { return clips_.size(); }
    const std::string& SceneKey() const { return sceneKey_; }

    // A streamed, non-positional clip of a file, decoded as Ogg Vorbis for the format "ogg" and
    // as MPEG audio otherwise; none (logged) when it cannot be decoded that way.
    static Engine::AudioClipPtr Decode(const std::string& path, std::string_view format,
                                       Engine::AudioClip::LoadMode mode = Engine::AudioClip::LoadMode::Streamed);

  private:
    std::map<std::string, Engine::AudioClipPtr, std::less<>> clips_;
    std::string sceneKey_;
    Ticket ticket_ = 0;
};

}  // namespace Rovanter
