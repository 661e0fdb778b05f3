#include "configuration/scene_values.h"

#include <algorithm>
#include <cmath>

#include "configuration/parsing.h"

namespace Rovanter::Configuration {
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
