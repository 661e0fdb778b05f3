/*
 * Turns asset texts into numbers, flags and anchors, and cached files into textures, sprites and
 * clips. The text readers accept a value only when the whole text is consumed, and report failure
 * as an empty optional. Pictures pass through UpdateSceneAsset, which reads the file and decodes
 * it, and then through ParseSprite, which wraps the texture; a failure along that path comes out
 * as a null sprite.
 */
#include "configuration/parsing.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "content/scene_clips.h"
#include "engine/core/log.h"

namespace Rovanter::Configuration {

std::optional<float> ParseFloat(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a minus sign but not a plus, so "+0.5" needs its sign removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    // from_chars ignores the locale: '.' is the decimal point on every device.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, so "12px" is refused rather than read as 12; a number too large for
    // a float fails as well.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Spaces are dropped wherever they stand and only ASCII letters are lowered, so the device
// language plays no part. Other texts, "1" and "yes" included, give none.
std::optional<bool> ParseBool(std::string_view text) {
    std::string lower;
    for (char c : text)
        if (c != ' ') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3.0" is refused because reading stops at the point, and a value beyond 32 bits is refused,
    // not clamped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "[0.25,0.75]" loses its brackets, splits at the first comma and gives (0.25, 0.75). A third part
// is ignored: "[1,2,3]" gives (1, 2).
std::optional<Engine::Vector2> ParseAnchor(std::string_view value) {
    while (!value.empty() && (value.front() == '[' || value.front() == ']')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '[' || value.back() == ']')) value.remove_suffix(1);
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return kNoAnchor;
    std::string_view second = value.substr(comma + 1);
    second = second.substr(0, second.find(','));
    auto x = ParseFloat(value.substr(0, comma));
    auto y = ParseFloat(second);
    if (!x || !y) {
        Engine::Log::Error("[ParseAnchor] not an anchor: " + std::string(value));
        return std::nullopt;
    }
    return Engine::Vector2{*x, *y};
}

// Exact comparison works because negative infinity equals itself; one infinite coordinate alone is
// not the no-anchor value.
bool IsNoAnchor(Engine::Vector2 v) { return v.x == kNoAnchor.x && v.y == kNoAnchor.y; }

DecodedAsset UpdateSceneAsset(Asset& asset, const std::vector<std::uint8_t>& bytes) {
    DecodedAsset out;
    switch (asset.kind) {
        case AssetKind::Image: {
            auto texture = std::make_shared<Engine::Texture>(4, 4);
            texture->name = asset.key.value_or("");
            if (!texture->LoadImage(bytes)) {
                Engine::Log::Error("[UpdateSceneAsset] " + asset.key.value_or("") + ": " +
                                   texture->LastError());
                // Returns before assetType is set, so a picture that fails to decode leaves the
                // asset's type as it was.
                return out;
            }
            asset.assetType = AssetType::Texture;
            out.texture = std::move(texture);
            break;
        }
        case AssetKind::Video:
            out.videoPath = asset.localPath.value_or("");
            break;
        default:
            break;
    }
    return out;
}

DecodedAsset UpdateSceneAsset(Asset& asset) {
    if (IsValueAsset(asset.kind)) return {};
    if (!asset.localPath || asset.localPath->empty()) {
        Engine::Log::Error(asset.key.value_or("") + " have no localPath");
        return {};
    }
    std::ifstream in(*asset.localPath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing, unreadable or empty file ends here without a log line. This holds for videos too,
    // although only their path is passed on.
    if (bytes.empty()) return {};
    return UpdateSceneAsset(asset, bytes);
}

Engine::SpritePtr ParseSprite(const Engine::TexturePtr& texture) {
    if (!texture) {
        Engine::Log::Info("texture null");
        return nullptr;
    }
    // These settings change the shared texture itself, so they apply to its other holders too.
    texture->wrapMode = Engine::TextureWrapMode::Repeat;
    texture->filterMode = Engine::FilterMode::Point;
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                                  {0.5f, 0.5f}, 100);
}

Engine::AudioClipPtr ParseAudioClip(const std::string& path, std::string_view format) {
    return SceneClips::Decode(path, format);
}

Engine::SpritePtr ParseSprite(Asset& asset) {
    Engine::Log::Info("ParseSprite: " + asset.key.value_or(""));
    return ParseSprite(UpdateSceneAsset(asset).texture);
}

}  // namespace Rovanter::Configuration
