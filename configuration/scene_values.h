// The one reader of a scene record's values for a configuration step. Every value that does not
// read, or that no player could play with, gets one warning naming the step, the scene and the
// asset's key ([Step] scene "s", asset "key": what), then the caller's default (none, the
// scene's own value, or the nearest one that plays). Built on the shared parsing rules of
// parsing.h. It reads:
//   - an asset's value: a fraction "[x,y]" of a parent, a size, a number, a flag, a picture;
//   - an asset's "[x,y]" placed on a board of a game (an offset from its centre, or a size);
//   - a text with a range and a fallback (values read from a tag or a caption);
//   - the scene's own fields: its caption in the scenario's language, a picture named by its
//     key, the grid of rows and columns.
// A record no player could win is refused with Refuse (ScenarioUpdater::RefuseScene).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "configuration/scenario_updater.h"
#include "content/asset.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Rovanter::Configuration {

enum class BoardValue { Position, Size };

// Rows and columns of a grid.
struct GridSize {
    int rows = 0, columns = 0;
};

class SceneValues {
public:
    // `step` prefixes the lines ("[DragnDropGame]"); the scene is the updater's.
    SceneValues(ScenarioUpdater& updater, std::string step);

    // The key of the scene the updater is configuring.
    std::string scene() const;
    // `[Step] scene "s", asset "key": what`.
    void Warn(std::string_view key, std::string_view what) const;
    // The scene cannot be won as its record stands: the flow passes it (see RefuseScene).
    void Refuse(std::string_view why) const;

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

    // The position (offset from the board's centre) or size (pixels) that the asset's "[x,y]"
    // gives on a board of `board` pixels. A value that is not two numbers is none (warned); one
    // outside 0..1 is brought back onto the board (warned).
    std::optional<Engine::Vector2> OnBoard(const Asset& asset, Engine::Vector2 board, BoardValue what) const;

    // A text read as a whole number, a number or a flag for the value of `key`: one that does
    // not read gives `fallback`, one outside [min, max] the nearest end (both warned).
    int Int(std::string_view key, std::string_view value, int min, int max, int fallback) const;
    float Float(std::string_view key, std::string_view value, float min, float max, float fallback) const;
    bool Bool(std::string_view key, std::string_view value, bool fallback) const;

    // The "Text" asset whose key equals `key`, in the scenario's language; none without one.
    std::optional<std::string> Text(std::string_view key) const;
    // A sprite over the whole picture of the asset whose key equals `key` (pivot at the
    // centre, 100 pixels per unit); none when the scene has no such picture, and none with a
    // warning when its file cannot be read.
    Engine::SpritePtr Picture(std::string_view key) const;
    // Rows and columns from the scene's gridDefinition "[rows,columns]" (each truncated toward
    // zero). A missing or malformed grid, or one with no cell, keeps `fallback`; a side over
    // `largest` is brought down to it.
    GridSize Grid(GridSize fallback, int largest) const;

    // A number as a log line shows it: no trailing zeros ("1.2", "3").
    static std::string Shown(float v);

private:
    ScenarioUpdater& updater_;
    std::string step_;
};

}  // namespace Rovanter::Configuration
