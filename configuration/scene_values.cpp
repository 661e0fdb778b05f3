/*
 * Gives configuration steps typed values from a scene's texts, with warnings that name the step,
 * the scene and the key. Readers that take an asset return none for a text they cannot use, so the
 * step can skip it, while Int, Float, Bool and Grid return a fallback. Values that read but lie
 * out of range are mostly brought to the nearest limit; Whole and SizeFraction's lower bound
 * reject them instead. Everything goes through the updater, whose scene record supplies the assets
 * and which receives refusals.
 */
#include "configuration/scene_values.h"

#include <algorithm>
#include <cmath>

#include "configuration/parsing.h"
#include "engine/core/log.h"

namespace Rovanter::Configuration {
namespace {
std::string Key(const Asset& a) { return a.key.value_or(""); }
std::string Value(const Asset& a) { return a.value.value_or(""); }
std::string Size(GridSize g) { return std::to_string(g.rows) + " x " + std::to_string(g.columns); }
// Inside the class its own Shown is found first, so the members call this one by its qualified
// name.
std::string Shown(int v) { return std::to_string(v); }
}  // namespace

SceneValues::SceneValues(ScenarioUpdater& updater, std::string step)
    : updater_(updater), step_(std::move(step)) {}

std::string SceneValues::scene() const { return updater_.SceneData().key.value_or(""); }

std::string SceneValues::Shown(float v) {
    // to_string writes six decimals: 0.5 goes from "0.500000" to "0.5", and 100 from "100.000000"
    // to "100." and then "100". The point stops the loop before it reaches the zeros of the whole
    // part.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void SceneValues::Warn(std::string_view key, std::string_view what) const {
    Engine::Log::Warning(step_ + " scene \"" + scene() + "\", asset \"" + std::string(key) + "\": " + std::string(what));
}

void SceneValues::Refuse(std::string_view why) const { updater_.RefuseScene(why); }

std::optional<Engine::Vector2> SceneValues::Pair(const Asset& asset) const {
    std::optional<Engine::Vector2> p = ParseAnchor(Value(asset));
    // The number parser accepts "inf" and "nan", so finiteness is tested here for the readers
    // built on Pair.
    if (!p || IsNoAnchor(*p) || !std::isfinite(p->x) || !std::isfinite(p->y)) {
        Warn(Key(asset), "\"" + Value(asset) + "\" is not two numbers \"[x,y]\"; ignored");
        return std::nullopt;
    }
    return p;
}

std::optional<Engine::Vector2> SceneValues::Fraction(const Asset& asset) const {
    std::optional<Engine::Vector2> p = Pair(asset);
    if (!p) return std::nullopt;
    // "[1.2,0.5]" becomes (1, 0.5); each axis is clamped on its own.
    const Engine::Vector2 inside{std::clamp(p->x, 0.0f, 1.0f), std::clamp(p->y, 0.0f, 1.0f)};
    if (inside.x != p->x || inside.y != p->y) Warn(Key(asset), "\"" + Value(asset) + "\" lies outside its parent; put on its edge");
    return inside;
}

std::optional<Engine::Vector2> SceneValues::SizeFraction(const Asset& asset) const {
    std::optional<Engine::Vector2> p = Pair(asset);
    if (!p) return std::nullopt;
    // A zero or negative size has no sensible nearest value, so it is dropped, whereas one above 1
    // is cut: "[1.5,0.4]" becomes (1, 0.4), which changes its proportions.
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
    // Read as a float, so "3.0" counts as 3 here, unlike in Int. Both limits are included, and the
    // range is tested before the cast because converting a float that does not fit an int is
    // undefined.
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
    // ParseSprite also gives null for an asset that is not a picture, so that case gets the same
    // warning.
    Engine::SpritePtr sprite = ParseSprite(asset);
    if (!sprite) Warn(Key(asset), "its picture cannot be decoded; left out");
    return sprite;
}

std::optional<Engine::Vector2> SceneValues::OnBoard(const Asset& asset, Engine::Vector2 board, BoardValue what) const {
    const std::string value = std::string(what == BoardValue::Size ? "the size \"" : "the position \"") + Value(asset) + "\"";
    const auto v = ParseAnchor(Value(asset));
    if (!v || IsNoAnchor(*v)) {
        Warn(Key(asset), value + " is not two numbers; left out");
        return std::nullopt;
    }
    // On a 400 x 200 board "[0.25,0.75]" gives position (-100, 50) or size (100, 150).
    Engine::Vector2 p = *v;
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) {
        Warn(Key(asset), value + " lies outside the picture; brought back onto it");
        p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    }
    return what == BoardValue::Size ? SetAnchorSize(p, board) : SetAnchorPosition(p, board);
}

int SceneValues::Int(std::string_view key, std::string_view value, int min, int max, int fallback) const {
    const std::optional<int> v = ParseInt(value);
    // A number too large for 32 bits does not parse, so it takes the fallback and not the maximum.
    if (!v) {
        Warn(key, "\"" + std::string(value) + "\" does not read; " + Configuration::Shown(fallback) + " is used");
        return fallback;
    }
    // With limits 1..10 and fallback 3, "12" gives 10 and "abc" gives 3. The fallback itself is
    // not clamped, and min must not exceed max.
    const int kept = std::clamp(*v, min, max);
    if (kept != *v)
        Warn(key, std::string(value) + " is out of " + Configuration::Shown(min) + ".." + Configuration::Shown(max) + "; " +
                      Configuration::Shown(kept) + " is used");
    return kept;
}

float SceneValues::Float(std::string_view key, std::string_view value, float min, float max, float fallback) const {
    const std::optional<float> v = ParseFloat(value);
    // NaN would pass through the clamp unchanged, and "inf" would become the maximum; both take
    // the fallback instead.
    if (!v || !std::isfinite(*v)) {
        Warn(key, "\"" + std::string(value) + "\" does not read; " + Shown(fallback) + " is used");
        return fallback;
    }
    const float kept = std::clamp(*v, min, max);
    if (kept != *v) Warn(key, std::string(value) + " is out of " + Shown(min) + ".." + Shown(max) + "; " + Shown(kept) + " is used");
    return kept;
}

bool SceneValues::Bool(std::string_view key, std::string_view value, bool fallback) const {
    const std::optional<bool> v = ParseBool(value);
    if (!v) {
        Warn(key, "\"" + std::string(value) + "\" does not read; " + (fallback ? "true" : "false") + " is used");
        return fallback;
    }
    return *v;
}

std::optional<std::string> SceneValues::Text(std::string_view key) const {
    // Only the scenario's language matches. An asset without a value gives an empty text, so none
    // means that no such asset exists; neither case is logged.
    for (const Asset& asset : updater_.SceneData().assets)
        if (asset.kind == AssetKind::Text && asset.key == key && asset.language == updater_.ScenarioData().language)
            return asset.value.value_or("");
    return std::nullopt;
}

Engine::SpritePtr SceneValues::Picture(std::string_view key) const {
    Asset* picture = updater_.SceneData().Item(key);
    // A missing picture is an ordinary case and stays silent; only one that is present but fails
    // to decode is warned about.
    if (picture == nullptr || picture->kind != AssetKind::Image) return nullptr;
    Engine::TexturePtr texture = UpdateSceneAsset(*picture).texture;
    if (!texture) {
        Warn(key, "the picture cannot be read; the scene keeps its own");
        return nullptr;
    }
    // Built here and not by ParseSprite, so the texture's wrap and filter modes are left alone.
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

GridSize SceneValues::Grid(GridSize fallback, int largest) const {
    const std::string grid = updater_.SceneData().gridDefinition.value_or("");
    // The grid is a field of the scene, not an asset.
    auto warn = [&](const std::string& what) {
        Engine::Log::Warning(step_ + " scene \"" + scene() + "\", key \"gridDefinition\": \"" + grid + "\" " + what);
    };
    const std::optional<Engine::Vector2> read = grid.empty() ? std::nullopt : ParseAnchor(grid);
    // An absent grid is handled like an unreadable one: a warning, then the fallback.
    if (!read || IsNoAnchor(*read) || !std::isfinite(read->x) || !std::isfinite(read->y)) {
        warn("is not [rows,columns]; the puzzle is " + Size(fallback));
        return fallback;
    }
    // The first number is the rows. Clamping to a million either way keeps the cast to int
    // defined, and fractions are cut off: "[3.9,4]" asks for 3 x 4, and "[0.9,4]" for no rows,
    // which takes the fallback below.
    const GridSize asked{static_cast<int>(std::trunc(std::clamp(read->x, -1e6f, 1e6f))),
                         static_cast<int>(std::trunc(std::clamp(read->y, -1e6f, 1e6f)))};
    if (asked.rows < 1 || asked.columns < 1) {
        warn("gives no cell; the puzzle is " + Size(fallback));
        return fallback;
    }
    // The limit applies to each side, not to the number of cells: with largest 8, "[12,4]" becomes
    // 8 x 4. The fallback is returned earlier and does not pass through this limit.
    const GridSize kept{std::min(asked.rows, largest), std::min(asked.columns, largest)};
    if (kept.rows != asked.rows || kept.columns != asked.columns) warn("is more cells than a phone shows; the puzzle is " + Size(kept));
    return kept;
}

}  // namespace Rovanter::Configuration
