#include "configuration/scene_values.h"

#include <algorithm>
#include <cmath>

#include "configuration/parsing.h"
#include "engine/core/log.h"

namespace Rovanter::Configuration {
namespace {
std::string Key(const Asset& a) { return a.key.value_or(""); }
std::string Value(const Asset& a) { return a.value.value_or(""); }
}  // namespace

void SceneValues::Warn(std::string_view key, std::string_view what) const {
    Engine::Log::Warning(component_ + " scene \"" + scene_ + "\", asset \"" + std::string(key) + "\": " + std::string(what));
}

std::optional<Engine::Vector2> SceneValues::Pair(const Asset& asset) const {
    std::optional<Engine::Vector2> p = ParseAnchor(Value(asset));
    if (!p || IsNoAnchor(*p) || !std::isfinite(p->x) || !std::isfinite(p->y)) {
        Warn(Key(asset), "\"" + Value(asset) + "\" is not two numbers \"[x,y]\"; ignored");
        return std::nullopt;
    }
    return p;
}

std::optional<Engine::Vector2> SceneValues::Fraction(const Asset& asset) const {
    std::optional<Engine::Vector2> p = Pair(asset);
    if (!p) return std::nullopt;
    const Engine::Vector2 inside{std::clamp(p->x, 0.0f, 1.0f), std::clamp(p->y, 0.0f, 1.0f)};
    if (inside.x != p->x || inside.y != p->y) Warn(Key(asset), "\"" + Value(asset) + "\" lies outside its parent; put on its edge");
    return inside;
}

std::optional<Engine::Vector2> SceneValues::SizeFraction(const Asset& asset) const {
    std::optional<Engine::Vector2> p = Pair(asset);
    if (!p) return std::nullopt;
    if (p->x <= 0 || p->y <= 0) {
        Warn(Key(asset), "\"" + Value(asset) + "\" is not a size; ignored");
        return std::nullopt;
    }
    const Engine::Vector2 inside{std::min(p->x, 1.0f), std::min(p->y, 1.0f)};
    if (inside.x != p->x || inside.y != p->y) Warn(Key(asset), "\"" + Value(asset) + "\" is larger than its parent; made to fit");
    return inside;
}

std::optional<float> SceneValues::Number(const Asset& asset) const {
    std::optional<float> v = ParseFloat(Value(asset));
    if (!v || !std::isfinite(*v)) {
        Warn(Key(asset), "\"" + Value(asset) + "\" is not a number; ignored");
        return std::nullopt;
    }
    return v;
}

std::optional<int> SceneValues::Whole(const Asset& asset, int low, int high) const {
    std::optional<float> v = ParseFloat(Value(asset));
    if (!v || !std::isfinite(*v) || std::floor(*v) != *v || *v < static_cast<float>(low) || *v > static_cast<float>(high)) {
        Warn(Key(asset), "\"" + Value(asset) + "\" is not a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + "; ignored");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<bool> SceneValues::Flag(const Asset& asset) const {
    std::optional<bool> v = ParseBool(Value(asset));
    if (!v) Warn(Key(asset), "\"" + Value(asset) + "\" is neither true nor false; ignored");
    return v;
}

Engine::SpritePtr SceneValues::Sprite(Asset& asset) const {
    Engine::SpritePtr sprite = ParseSprite(asset);
    if (!sprite) Warn(Key(asset), "its picture cannot be decoded; left out");
    return sprite;
}

namespace {
std::string Where(ScenarioUpdater& updater, std::string_view step, std::string_view key) {
    return "[" + std::string(step) + "] scene \"" + updater.SceneData().key.value_or("") + "\", key \"" + std::string(key) + "\": ";
}
std::string Size(GridSize g) { return std::to_string(g.rows) + " x " + std::to_string(g.columns); }
}  // namespace

std::optional<std::string> SceneText(ScenarioUpdater& updater, std::string_view key) {
    for (const Asset& asset : updater.SceneData().assets)
        if (asset.kind == AssetKind::Text && asset.key == key && asset.language == updater.ScenarioData().language)
            return asset.value.value_or("");
    return std::nullopt;
}

Engine::SpritePtr ScenePicture(ScenarioUpdater& updater, std::string_view key, std::string_view step) {
    Asset* picture = updater.SceneData().Item(key);
    if (picture == nullptr || picture->kind != AssetKind::Image) return nullptr;
    Engine::TexturePtr texture = UpdateSceneAsset(*picture).texture;
    if (!texture) {
        Engine::Log::Warning(Where(updater, step, key) + "the picture cannot be read; the scene keeps its own");
        return nullptr;
    }
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

GridSize SceneGrid(ScenarioUpdater& updater, std::string_view step, GridSize fallback, int largest) {
    const std::string grid = updater.SceneData().gridDefinition.value_or("");
    const std::string where = Where(updater, step, "gridDefinition") + "\"" + grid + "\" ";
    const std::optional<Engine::Vector2> read = grid.empty() ? std::nullopt : ParseAnchor(grid);
    if (!read || IsNoAnchor(*read) || !std::isfinite(read->x) || !std::isfinite(read->y)) {
        Engine::Log::Warning(where + "is not [rows,columns]; the puzzle is " + Size(fallback));
        return fallback;
    }
    const GridSize asked{static_cast<int>(std::trunc(std::clamp(read->x, -1e6f, 1e6f))),
                         static_cast<int>(std::trunc(std::clamp(read->y, -1e6f, 1e6f)))};
    if (asked.rows < 1 || asked.columns < 1) {
        Engine::Log::Warning(where + "gives no cell; the puzzle is " + Size(fallback));
        return fallback;
    }
    const GridSize kept{std::min(asked.rows, largest), std::min(asked.columns, largest)};
    if (kept.rows != asked.rows || kept.columns != asked.columns)
        Engine::Log::Warning(where + "is more cells than a phone shows; the puzzle is " + Size(kept));
    return kept;
}

}  // namespace Rovanter::Configuration
