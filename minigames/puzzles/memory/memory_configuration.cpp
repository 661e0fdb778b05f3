/*
 * Carries the settings of one scene record over to the memory game. Configure walks the scene's
 * assets, picks a reader by a fragment of the key, and the reader either writes the value into the
 * game's field or logs why it is kept or limited. Pictures are gathered in a local list that
 * replaces the game's own in one go. The cards are dealt by the closing SetContent, once sizes,
 * times, back and pictures are in place.
 */
#include <cmath>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/memory/memory_game.h"

namespace Rovanter::Memory {
namespace {
using Orvik::MiniGames::CardCategory;
using Orvik::MiniGames::MemoryGame;

// The scene and key a log line is about.
struct Where {
    std::string scene;
    std::string Line(std::string_view key, std::string_view what) const {
        return "[UpdateMemoryGame] scene \"" + scene + "\", key \"" + std::string(key) + "\": " + std::string(what);
    }
};

std::string Number(float v) { return Configuration::SceneValues::Shown(v); }

// A number of seconds within [low, high]: a text that is no number keeps `current`, a number
// outside the range is brought back into it.
void ReadSeconds(const Asset& asset, float& current, float low, float high, const Where& where) {
    const std::string key = asset.key.value_or("");
    const std::string text = asset.value.value_or("");
    const std::optional<float> v = Configuration::ParseFloat(text);
    // NaN has to be refused here: it compares false with both bounds, so the range check below
    // would let it through into the game's timing.
    if (!v || !std::isfinite(*v)) {
        Engine::Log::Warning(where.Line(key, "\"" + text + "\" is not a number of seconds; keeps " + Number(current)));
        return;
    }
    // Stored first and limited afterwards: with a range of 0..30, a text of 45 ends as 30, and the
    // warning can show both the number read and the one used.
    current = *v;
    if (*v < low || *v > high) {
        current = *v < low ? low : high;
        Engine::Log::Warning(where.Line(key, Number(*v) + " s is out of " + Number(low) + ".." + Number(high) + "; uses " + Number(current)));
    }
}

void ReadCardsPerCategory(const Asset& asset, int& current, const Where& where) {
    const std::string key = asset.key.value_or("");
    const std::string text = asset.value.value_or("");
    const std::optional<float> v = Configuration::ParseFloat(text);
    // Truncation leaves whole numbers unchanged, so 2 and 2.0 pass while 2.5 is turned away.
    if (!v || !std::isfinite(*v) || std::trunc(*v) != *v) {
        Engine::Log::Warning(where.Line(key, "\"" + text + "\" is not a whole number of cards; keeps " + std::to_string(current)));
        return;
    }
    // Zero and negative counts keep the former value; only counts that are too high are moved to
    // the nearest limit.
    if (*v < 1) {
        Engine::Log::Warning(where.Line(key, Number(*v) + " cards per picture cannot be played; keeps " + std::to_string(current)));
        return;
    }
    // The comparison comes before the cast because converting a float too large for an int is
    // undefined in C++. With the limit at 6, 9 becomes 6 and 4 stays 4.
    current = *v > kMaxCardsPerCategory ? kMaxCardsPerCategory : static_cast<int>(*v);
    if (*v > kMaxCardsPerCategory)
        Engine::Log::Warning(where.Line(key, Number(*v) + " cards per picture are too many to remember; uses " + std::to_string(current)));
}

// The cell size from "[width,height]"; a missing, malformed or absurd definition keeps `current`.
void ReadCardSize(const std::optional<std::string>& grid, Engine::Vector2& current, const Where& where) {
    const std::string keeps = "; cards of " + Number(current.x) + " x " + Number(current.y);
    if (!grid || grid->empty()) {
        Engine::Log::Warning(where.Line("gridDefinition", "missing" + keeps));
        return;
    }
    const std::optional<Engine::Vector2> size = Configuration::ParseAnchor(*grid);
    if (!size || Configuration::IsNoAnchor(*size)) {
        Engine::Log::Warning(where.Line("gridDefinition", "\"" + *grid + "\" is not [width,height]" + keeps));
        return;
    }
    constexpr float kSmallest = 40, kLargest = 4096;
    // Both sides must lie within 40..4096, and the pair is taken or refused as a whole: [300,340]
    // is used, [300,20] changes nothing. The positive lower bound also matters to
    // MemoryGame::FitGrid, which divides by the width and the height.
    if (!std::isfinite(size->x) || !std::isfinite(size->y) || size->x < kSmallest || size->y < kSmallest || size->x > kLargest ||
        size->y > kLargest) {
        Engine::Log::Warning(where.Line("gridDefinition", "\"" + *grid + "\" is no card size" + keeps));
        return;
    }
    current = *size;
}

bool Contains(const std::string& key, std::string_view part) { return key.find(part) != std::string::npos; }
}  // namespace

void Configure(ScenarioUpdater& updater) {
    MemoryGame* game = updater.GameAs<MemoryGame>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const Where where{scene.key.value_or("")};
    ReadCardSize(scene.gridDefinition, game->CardSize, where);
    std::vector<CardCategory> categories;
    for (Asset& asset : scene.assets) {
        const std::string key = asset.key.value_or("");
        // The first test that matches decides: a longer key is tested before a key it contains.
        if (Contains(key, "resettime")) {
            ReadSeconds(asset, game->ResetTime, 0, 30, where);
        } else if (Contains(key, "timetoclickonallcards")) {
            ReadSeconds(asset, game->TimeToClickOnAllCards, 0.5f, 120, where);
        } else if (Contains(key, "cardsbycategory")) {
            ReadCardsPerCategory(asset, game->CardsPerCategory, where);
        } else if (Contains(key, "cardback")) {
            if (Engine::SpritePtr back = Configuration::ParseSprite(asset))
                game->CardBack = back;
            else
                Engine::Log::Warning(where.Line(key, "the picture cannot be read; the cards keep their back"));
        } else if (Contains(key, "image-card")) {
            Engine::SpritePtr face = Configuration::ParseSprite(asset);
            if (!face) {
                Engine::Log::Warning(where.Line(key, "the picture cannot be read; no cards are dealt for it"));
                continue;
            }
            // The number counts the faces read so far, not the assets: if the second of three
            // pictures fails, the other two become ct0 and ct1. No two pictures can share an id,
            // which is what card matching relies on.
            categories.push_back({"ct" + std::to_string(categories.size()), face});
        }
    }
    if (categories.empty()) updater.RefuseScene("key \"image-card\": no picture to deal");
    game->Categories = std::move(categories);
    if (Engine::Text* title = game->title.Get())
        if (auto text = Configuration::SceneValues(updater, "[UpdateMemoryGame]").Text("title")) title->text = *text;
    // Comes last because the deal works from CardsPerCategory, Categories, CardBack and CardSize
    // as they are at this moment.
    game->SetContent();
}

}  // namespace Rovanter::Memory
