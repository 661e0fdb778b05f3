// What an asset's `type` string says, read once where a document or a cache file comes in, and
// what a file asset was decoded into at start-up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Texture;
}

namespace Rovanter {

struct VideoPlayerObject;

enum class AssetKind : unsigned char { None, Image, Video, Audio, Text, Anchor, Angle, Size, Other };

constexpr AssetKind ParseAssetKind(std::string_view type) {
    if (type == "Image") return AssetKind::Image;
    if (type == "Video") return AssetKind::Video;
    if (type == "Audio") return AssetKind::Audio;
    if (type == "Text") return AssetKind::Text;
    if (type == "Anchor") return AssetKind::Anchor;
    if (type == "Angle") return AssetKind::Angle;
    if (type == "Size") return AssetKind::Size;
    return type.empty() ? AssetKind::None : AssetKind::Other;
}
inline AssetKind ParseAssetKind(const std::optional<std::string>& type) {
    return type ? ParseAssetKind(std::string_view(*type)) : AssetKind::None;
}

// A value asset carries its content in `value` (a text, a position, an angle, a size): there is
// no file to download, cache or decode.
constexpr bool IsValueAsset(AssetKind kind) {
    return kind == AssetKind::Text || kind == AssetKind::Anchor || kind == AssetKind::Angle || kind == AssetKind::Size;
}

// Run-time content of a file asset: a picture, or the player object of a video.
struct AssetContent {
    std::shared_ptr<Engine::Texture> texture;
    std::shared_ptr<VideoPlayerObject> video;

    explicit operator bool() const { return texture || video; }
    bool operator==(const AssetContent&) const = default;
};

}  // namespace Rovanter
