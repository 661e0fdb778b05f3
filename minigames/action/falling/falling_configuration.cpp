/*
 * Turns a scenario's assets into the content of the falling game. One pass reads the difficulty,
 * the scores and the two feedback pictures, and for each item picture a nested pass gathers the
 * assets whose refKey names it. Doubtful values are replaced with a warning, while a set-up with
 * nothing to play or no way to win is refused. The result goes to the game in a single SetContent
 * call.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/action/falling/falling_game.h"

namespace Rovanter::Falling {
namespace {
// A fall that does not go down (or barely moves) would leave the item hanging on screen.
constexpr Engine::Vector2 kDefaultFall{0, -350};
// The slowest fall limits the downward part alone; the fastest limits the length of the whole
// vector.
constexpr float kSlowestFall = 60, kFastestFall = 3000;
}  // namespace

// UpdateFallingGame: the scores, the difficulty row and one item per "image-item" asset,
// completed by the assets that refer to it; then SetContent.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<FallingGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues read(updater, "[FallingGame]");
    int difficulty = 0, minimum = 0, maximum = 0;
    bool maximumGiven = false;
    Engine::SpritePtr right, wrong;
    std::vector<FallingItemData> items;
    std::vector<Asset>& assets = updater.SceneData().assets;
    for (Asset& asset : assets) {
        const std::string key = asset.key.value_or("");
        const std::string value = asset.value.value_or("");
        // The order of these tests matters: "image-itemtouch" also contains "image-item", so
        // tested later it would be taken for a falling item.
        if (key == "data-difficulty") {
            difficulty = read.Int(key, value, 0, 100, 0);
        } else if (key == "data-minimumscore") {
            minimum = read.Int(key, value, 0, 1000000, 0);
        } else if (key == "data-maximumscore") {
            maximum = read.Int(key, value, 0, 1000000, 0);
            maximumGiven = true;
        } else if (key.find("image-itemtouch") != std::string::npos) {
            right = Configuration::ParseSprite(asset);
        } else if (key.find("image-wrong-fallinggame") != std::string::npos) {
            wrong = Configuration::ParseSprite(asset);
        } else if (key.find("image-item") != std::string::npos) {
            FallingItemData item;
            item.Sprite = Configuration::ParseSprite(asset);
            if (!item.Sprite) {
                read.Warn(key, "it has no picture; the item is left out");
                continue;
            }
            if (std::max(item.Sprite->rect.width, item.Sprite->rect.height) > kMaxItemSide)
                read.Warn(key, "it is larger than an item can be caught; it is shown " + std::to_string(static_cast<int>(kMaxItemSide)) +
                                   " units on its longer side");
            // The whole list is searched again, so the parts may stand before or after their item.
            // If two parts set the same thing, the later one wins.
            for (const Asset& part : assets) {
                if (part.refKey.value_or("") != key) continue;
                const std::string partKey = part.key.value_or("");
                if (partKey.find("data-item") != std::string::npos) {
                    const std::string kind = part.value.value_or("");
                    // The kind is found by a word inside the value; whatever contains neither
                    // "Collect" nor "Avoid", an empty value included, becomes LIFE.
                    item.Type = kind.find("Collect") != std::string::npos ? ItemType::COLLECTIBLE
                                : kind.find("Avoid") != std::string::npos ? ItemType::AVOID
                                                                          : ItemType::LIFE;
                    // The points are in the asset's tag, as its value already holds the kind.
                    item.ValueToAdd = read.Int(partKey + " tag", part.tag.value_or("0"), -100000, 100000, 0);
                } else if (partKey.find("anchor-item") != std::string::npos) {
                    const std::optional<Engine::Vector2> force = Configuration::ParseAnchor(part.value.value_or(""));
                    // An unreadable force becomes zero here, and the pace test below then replaces
                    // it with the default fall.
                    item.FallingForce = force && !Configuration::IsNoAnchor(*force) ? *force : Engine::Vector2{};
                    item.IsFalling = read.Bool(partKey + " tag", part.tag.value_or("false"), false);
                }
            }
            // Down is negative, so {0, -40} is too slow and an upward force fails the same test.
            // {3000, -100} falls fast enough but is too long, and is replaced too.
            if (item.FallingForce.y > -kSlowestFall || item.FallingForce.Length() > kFastestFall) {
                read.Warn(key, "it would not fall at a pace one can follow; it falls at 350 units a second");
                item.FallingForce = kDefaultFall;
            }
            items.push_back(std::move(item));
        }
    }
    if (!maximumGiven || maximum <= 0) {
        read.Warn("data-maximumscore", "it is missing or not above 0; 100 is used");
        maximum = 100;
    }
    // Comes after the maximum is settled: with no maximum given and a minimum of 150, the maximum
    // becomes 100 and the minimum is then lowered to 100.
    if (minimum > maximum) {
        read.Warn("data-minimumscore", "it is above the maximum score; the maximum is used");
        minimum = maximum;
    }
    // Drops come back endlessly, so one item worth points is enough to reach any score; without
    // one, only a minimum of 0 can be met (when the time runs out).
    const bool scores = std::any_of(items.begin(), items.end(), [](const FallingItemData& i) { return i.Type == ItemType::COLLECTIBLE && i.ValueToAdd > 0; });
    // An empty list is refused whatever the minimum; items that bring no points are refused only
    // when the minimum is above 0.
    if (items.empty()) read.Refuse("no \"image-item\" with a picture: nothing falls and the game cannot be played");
    else if (!scores && minimum > 0) read.Refuse("no item to collect is worth points, and the minimum score is " + std::to_string(minimum) + ": the game cannot be won");
    game->SetContent(difficulty, minimum, maximum, items, right, wrong);
}

}  // namespace Rovanter::Falling
