// A scene's asset values as a game reads them, with the line an author needs when one is bad:
// every warning names the scene and the asset's key, then the value falls back to a default the
// caller chooses. Built on the shared parsing rules (anchors, numbers, sprites). Below it, values
// several steps read the same way from a scene record: its caption in the scenario's language, a
// picture asset named by its key, and a grid of rows and columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "configuration/scenario_updater.h"
#include "content/asset.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Rovanter::Configuration {

class SceneValues {
public:
    // `component` prefixes the lines ("[DragnDropGame]"), `scene` is the scene's key.
    SceneValues(std::string component, std::string scene) : component_(std::move(component)), scene_(std::move(scene)) {}

    // An anchor "[x,y]" as fractions of a parent, each brought into 0..1 (a point outside its
    // parent is warned about and put on its edge); none, warned, when it is not two numbers.
    std::optional<Engine::Vector2> Fraction(const Asset& asset) const;
    // A size as fractions of a parent: none, warned, unless both parts lie in (0, 1] (a larger
    // part is brought down to 1, warned).
    std::optional<Engine::Vector2> SizeFraction(const Asset& asset) const;
    // "[x,y]" read as two plain numbers, none (warned) otherwise.
    std::optional<Engine::Vector2> Pair(const Asset& asset) const;
    std::optional<float> Number(const Asset& asset) const;
    // A whole number in [low, high]; none, warned, outside it or when it is not one.
    std::optional<int> Whole(const Asset& asset, int low, int high) const;
    std::optional<bool> Flag(const Asset& asset) const;
    // The picture of the asset's cached file; none, warned, when it does not decode.
    Engine::SpritePtr Sprite(Asset& asset) const;

    void Warn(std::string_view key, std::string_view what) const;
    const std::string& scene() const { return scene_; }

private:
    std::string component_, scene_;
};


// The "Text" asset whose key equals `key`, in the scenario's language; none without one.
std::optional<std::string> SceneText(ScenarioUpdater& updater, std::string_view key);

// A sprite over the whole picture of the asset whose key equals `key` (pivot at the centre, 100
// pixels per unit); none when the scene has no such picture, and none with a warning when its
// file cannot be read.
Engine::SpritePtr ScenePicture(ScenarioUpdater& updater, std::string_view key, std::string_view step);

// Rows and columns from the scene's gridDefinition "[rows,columns]" (each truncated toward zero).
// A missing or malformed grid, or one with no cell, keeps `fallback`; a side over `largest`
// is brought down to it.
struct GridSize {
    int rows = 0, columns = 0;
};
GridSize SceneGrid(ScenarioUpdater& updater, std::string_view step, GridSize fallback, int largest);

}  // namespace Rovanter::Configuration
