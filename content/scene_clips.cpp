#include "content/scene_clips.h"

#include "engine/core/log.h"

namespace Rovanter {

SceneClips::Ticket SceneClips::Enter(std::string_view sceneKey) {
    clips_.clear();
    sceneKey_ = std::string(sceneKey);
    return ++ticket_;
}

void SceneClips::Leave(Ticket ticket) {
    if (ticket != ticket_) return;
    clips_.clear();
    sceneKey_.clear();
}

Engine::AudioClipPtr SceneClips::Clip(const Asset& asset, Engine::AudioClip::LoadMode mode) {
    if (!asset.value || asset.value->empty()) return nullptr;
    const std::string& value = *asset.value;
    const bool loaded = mode == Engine::AudioClip::LoadMode::Loaded;
    const std::string key = asset.key.value_or("") + (loaded ? "\n(loaded)" : "");
    if (auto at = clips_.find(key); at != clips_.end()) return at->second;
    const size_t dot = value.rfind('.');
    const std::string_view format =
        dot == std::string::npos ? std::string_view() : std::string_view(value).substr(dot + 1);
    // A file that does not decode is remembered too: one error per scene, not one per request.
    return clips_.emplace(key, Decode(asset.localPath.value_or(""), format, mode)).first->second;
}

Engine::AudioClipPtr SceneClips::Decode(const std::string& path, std::string_view format, Engine::AudioClip::LoadMode mode) {
    using Engine::AudioClip;
    std::string error;
    // A loaded clip is read by content (the chunk decoders guess from the file itself).
    auto clip = mode == AudioClip::LoadMode::Loaded
                    ? AudioClip::Load(path, AudioClip::LoadMode::Loaded, &error)
                    : AudioClip::Load(path, AudioClip::LoadMode::Streamed, &error,
                                      format == "ogg" ? AudioClip::Decoder::OggVorbis : AudioClip::Decoder::Mpeg);
    if (!clip) Engine::Log::Error("[ParseAudioClip] " + error);
    return clip;
}

}  // namespace Rovanter
