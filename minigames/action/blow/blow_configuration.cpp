/*
 * Turns the assets of a blow scene into the game's settings and its list of items. The scene's tag
 * picks the set-up: true scatters a number of items that share one size and draw their pictures at
 * random, false places each item with its own position, size, target spot, tolerance and
 * direction. Assets are recognised by text within their keys. Both set-ups end in one SetContent
 * call, which creates the items.
 */
#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "minigames/action/blow/blow_game.h"

namespace Rovanter::Blow {
namespace {
// Matches the text anywhere in the key, so numbered or prefixed keys pass too; an asset without a
// key matches nothing.
bool Contains(const Asset& a, std::string_view text) { return a.key && a.key->find(text) != std::string::npos; }
}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<BlowGame>("blowGame");
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const std::string where = "[ScenarioUpdater] scene \"" + scene.key.value_or("") + "\", ";
    const Configuration::SceneValues values(updater, "[ScenarioUpdater]");
    const auto scattered = Configuration::ParseBool(scene.tag.value_or(""));
    if (!scattered) return updater.RefuseScene("tag: \"" + scene.tag.value_or("") + "\" is not true or false");
    // Has to be set before SetContent, which reads MoveGame to choose between scattering and
    // placing.
    game->MoveGame = *scattered;
    const Engine::Vector2 board = game->GameImage ? game->GameImage->sizeDelta : Engine::Vector2{};
    std::vector<Engine::SpritePtr> pictures;
    std::vector<MoveObjectData> placed;
    int count = 0;
    // The default item size is 15% of the board on each axis: a board of 1000 by 800 gives 150 by
    // 120. Without a board it is zero.
    Engine::Vector2 size{board.x * 0.15f, board.y * 0.15f};
    auto number = [&](const Asset& a) -> std::optional<float> {
        auto v = Configuration::ParseFloat(a.value.value_or(""));
        if (!v) values.Warn(a.key.value_or(""), "\"" + a.value.value_or("") + "\" is not a number; ignored");
        return v;
    };
    for (Asset& a : scene.assets) {
        if (Contains(a, "forcetoadd")) {
            // One number serves both axes, so horizontal and vertical pushes are equally strong. A
            // value that is not a number leaves the game's default.
            if (auto v = number(a)) game->ForceToAdd = {*v, *v};
        } else if (Contains(a, "forcemax")) {
            if (auto v = number(a)) game->MaxForce = {*v, *v};
        } else if (a.key == "image-background" || a.key == "image-toclick") {
            // The picture the items lie on, and the one hidden below them (keys equal).
            Engine::Image* image = nullptr;
            if (a.key == "image-background" && game->GameImage) image = game->GameImage->GetComponent<Engine::Image>();
            if (a.key == "image-toclick" && game->ImageToClick) image = game->ImageToClick->GetComponent<Engine::Image>();
            if (auto sprite = Configuration::ParseSprite(a); sprite && image) {
                image->sprite = sprite;
                image->color = Engine::Color::White();
            }
        } else if (Contains(a, "image-onclick")) {
            game->OnSprite = Configuration::ParseSprite(a);
        } else if (Contains(a, "image-blowitem")) {
            Engine::SpritePtr sprite = Configuration::ParseSprite(a);
            // Scattered items are made only after the loop, once count and size are known, so the
            // order of the assets does not matter. Here the picture is just collected.
            if (*scattered) {
                if (sprite) pictures.push_back(sprite);
                continue;
            }
            MoveObjectData item;
            item.ObjectSprite = sprite;
            item.Size = size;
            // The parts of a placed item name it in their refKey and may stand before or after it,
            // hence a pass over the whole list for each item. The item's key can be dereferenced
            // because Contains matched it.
            for (Asset& part : scene.assets) {
                if (!part.refKey || *part.refKey != *a.key) continue;
                if (Contains(part, "anchor-blowitem")) {
                    if (auto v = values.OnBoard(part, board, Configuration::BoardValue::Position)) item.Position = *v;
                } else if (Contains(part, "size-blowitem")) {
                    if (auto v = values.OnBoard(part, board, Configuration::BoardValue::Size)) item.Size = *v;
                } else if (Contains(part, "pointtoreach-blowitem")) {
                    if (auto v = values.OnBoard(part, board, Configuration::BoardValue::Position)) item.PointToReach = *v;
                } else if (Contains(part, "tolerance-blowitem")) {
                    if (auto v = number(part)) item.Tolerance = std::max(0.0f, *v);
                } else if (Contains(part, "direction-blowitem")) {
                    // Any value other than "vertical" means horizontal; with no direction part at
                    // all the item keeps the default BOTH.
                    item.MoveDirection = part.value == "vertical" ? Direction::VERTICAL : Direction::HORIZONTAL;
                }
            }
            placed.push_back(item);
        } else if (*scattered && Contains(a, "items-count")) {
            const auto v = Configuration::ParseInt(a.value.value_or(""));
            // 1 and 200 are accepted; 0, 201 or text gives 12 with a warning. Without an
            // items-count asset, count stays 0 and no items are made.
            if (!v || *v < 1 || *v > 200) {
                values.Warn(a.key.value_or(""), "\"" + a.value.value_or("") +
                                     "\" is not a count from 1 to 200; 12 items");
                count = 12;
            } else {
                count = *v;
            }
        } else if (*scattered && Contains(a, "size-blowitem")) {
            if (auto v = values.OnBoard(a, board, Configuration::BoardValue::Size)) size = *v;
        }
    }
    if (!*scattered) {
        game->SetContent(std::move(placed));
        return;
    }
    if (pictures.empty()) Engine::Log::Warning(where + "no \"image-blowitem\" picture: the items are plain");
    std::vector<MoveObjectData> items;
    for (int i = 0; i < count; ++i) {
        MoveObjectData item;
        // Each item draws its own picture, so one picture may appear several times and another not
        // at all.
        item.ObjectSprite = pictures.empty() ? nullptr : pictures[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pictures.size())))];
        item.Size = size;
        items.push_back(item);
    }
    game->SetContent(std::move(items));
}

}  // namespace Rovanter::Blow
