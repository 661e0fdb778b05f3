/*
 * Turns a scene record's assets into the hidden items of a scan-image game. Images in the
 * "Dynamic" group become items, each joined through its reference key to an anchor of the same
 * group that gives its position; the first image outside the group becomes the searched picture.
 * An item without a readable picture or a usable position is logged and skipped while the rest
 * still load. The finished list goes to the game at the end, after the number to find is set.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/scan_image/scan_image_game.h"

namespace Rovanter::Scan {

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::ScanImage>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const std::string where = "[UpdateScanImage] scene \"" + scene.key.value_or("") + "\", key \"";
    std::vector<Asset*> pictures;
    std::map<std::string, const Asset*> anchors;
    for (Asset& asset : scene.assets) {
        if (asset.group != "Dynamic") continue;
        if (asset.kind == AssetKind::Image) pictures.push_back(&asset);
        if (asset.kind == AssetKind::Anchor && !anchors.emplace(asset.key.value_or(""), &asset).second)
            Engine::Log::Warning(where + asset.key.value_or("") + "\": a second anchor of that key; the first is kept");
    }
    // The picture searched: the scene's picture that is no item.
    for (Asset& asset : scene.assets)
        if (asset.kind == AssetKind::Image && asset.group != "Dynamic") {
            // One picture goes to both the plain background and its enlarged copy, so the glass
            // shows the same scene. If it cannot be had, both keep their present sprite.
            if (Engine::SpritePtr picture = Configuration::SceneValues(updater, "[UpdateScanImage]").Picture(asset.key.value_or(""))) {
                if (Engine::RectTransform* back = game->GameBackground.Get())
                    if (auto* image = back->GetComponent<Engine::Image>()) image->sprite = picture;
                if (Engine::RectTransform* scaled = game->ScaledBackgroundRectTransform.Get())
                    if (auto* image = scaled->GetComponent<Engine::Image>()) image->sprite = picture;
            }
            // Only the first such image counts, even when its picture could not be loaded.
            break;
        }
    std::vector<Orvik::MiniGames::HiddenItem> items;
    for (Asset* picture : pictures) {
        const std::string key = picture->key.value_or("");
        Engine::TexturePtr texture = Configuration::UpdateSceneAsset(*picture).texture;
        if (!texture) {
            Engine::Log::Warning(where + key + "\": the picture cannot be read; the item is left out");
            continue;
        }
        const auto anchor = anchors.find(picture->refKey.value_or(""));
        const std::optional<Engine::Vector2> at =
            anchor == anchors.end() ? std::nullopt : Configuration::ParseAnchor(anchor->second->value.value_or(""));
        // The finite test must come before the clamp below, which would let a NaN through and turn
        // an infinity into an edge position.
        if (!at || Configuration::IsNoAnchor(*at) || !std::isfinite(at->x) || !std::isfinite(at->y)) {
            Engine::Log::Warning(where + key + "\": no position refers to it; the item is left out");
            continue;
        }
        Orvik::MiniGames::HiddenItem item;
        // A position such as (1.2, 0.5) becomes (1, 0.5), and the comparison that follows reports
        // the move.
        item.NormalisedPosition = {std::clamp(at->x, 0.0f, 1.0f), std::clamp(at->y, 0.0f, 1.0f)};
        if (item.NormalisedPosition.x != at->x || item.NormalisedPosition.y != at->y)
            Engine::Log::Warning(where + key + "\": its position lies outside the picture; it is moved to the edge");
        item.ItemImage = Engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
        item.ItemImage->name = key;
        std::string tag = picture->tag.value_or("");
        // The cast to unsigned char matters because tolower is undefined for negative values.
        std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "True" and "TRUE" both count as right; a missing tag or other text makes the item a
        // decoy.
        item.IsCorrectAnswer = tag == "true";
        items.push_back(std::move(item));
    }
    // Counted after the skips, so right items that failed to load are not expected from the
    // player. It also precedes InitGameFromJson, which writes this number on the counter.
    game->NumberOfCorrectHiddenItem = static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.IsCorrectAnswer; }));
    if (game->NumberOfCorrectHiddenItem == 0) updater.RefuseScene("key \"Dynamic\": no item to find");
    if (Engine::Text* title = game->title.Get())
        if (auto text = Configuration::SceneValues(updater, "[UpdateScanImage]").Text("title")) title->text = *text;
    game->InitGameFromJson(items);
}

}  // namespace Rovanter::Scan
