// The parsing rules every configuration step shares: anchor texts ("[0.25,0.75]"), positions and
// sizes relative to a parent, pictures and sounds from cached files, and the seeded shuffle.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Rovanter::Configuration {

// The "no anchor" value: both coordinates negative infinity.
inline constexpr Engine::Vector2 kNoAnchor{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

// Parses "[x,y]" ('.' as decimal point whatever the device language). Fewer than two parts
// give kNoAnchor; a part that is not a number gives none (the caller's step stops there).
std::optional<Engine::Vector2> ParseAnchor(std::string_view value);
bool IsNoAnchor(Engine::Vector2 v);
// A decimal number with '.' as decimal point, surrounding spaces allowed; none otherwise.
std::optional<float> ParseFloat(std::string_view text);
// "true"/"false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);
// A whole number (32-bit, optional sign, surrounding spaces allowed); none otherwise.
std::optional<int> ParseInt(std::string_view text);

// Anchor coordinates (0..1 from the parent's lower-left) to the parent's units, origin at its centre.
constexpr Engine::Vector2 SetAnchorPosition(Engine::Vector2 p, Engine::Vector2 s) {
    return {p.x * s.x - s.x * 0.5f, p.y * s.y - s.y * 0.5f};
}
constexpr Engine::Vector2 SetAnchorSize(Engine::Vector2 z, Engine::Vector2 s) { return {z.x * s.x, z.y * s.y}; }
constexpr float SetValuePosition(float p, float s) { return p * s + s * -0.5f; }
constexpr float SetValueSize(float z, float s) { return z * s; }

// What a cached file decodes into: a picture, a video (its path), or nothing.
struct DecodedAsset {
    Engine::TexturePtr texture;
    std::optional<std::string> videoPath;
};
// File-to-object decoding: reads asset.localPath. Sets assetType to the texture kind for pictures.
DecodedAsset UpdateSceneAsset(Asset& asset);
DecodedAsset UpdateSceneAsset(Asset& asset, const std::vector<std::uint8_t>& bytes);

// A sprite over the whole texture, pivot at the centre, 100 pixels per unit; the texture is set
// to repeat and point filtering. Logs "texture null" and gives none without a picture.
Engine::SpritePtr ParseSprite(const Engine::TexturePtr& texture);
Engine::SpritePtr ParseSprite(Asset& asset);

// A streamed, non-positional clip of a cached file, decoded as Ogg Vorbis for the format "ogg"
// and as MPEG audio otherwise; none (logged) when it cannot be decoded that way.
Engine::AudioClipPtr ParseAudioClip(const std::string& path, std::string_view format);

// Fisher-Yates on the engine generator: for i in 1..n-1 swap element i-1 with one drawn in [i-1, n).
template <class T>
void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 1; i < n; ++i) {
        const int j = Engine::Random::Range(i - 1, n);
        std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(j)]);
    }
}

}  // namespace Rovanter::Configuration
