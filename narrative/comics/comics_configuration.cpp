#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "narrative/comics/comic_controller.h"

namespace Rovanter::Comics {
namespace {
// "^<prefix>\d+$": the prefix, then one digit or more (the updater's comic key patterns).
bool IsNumberedKey(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
    for (char c : key.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// Pictures and captions pair by their order among the assets, whatever the numbers in their
// keys and the captions' language.
void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::ComicController>(kKindWord);
    if (game == nullptr) return;
    const std::string scene = updater.SceneData().key.value_or("?");
    std::vector<std::string> captions;
    std::vector<Engine::SpritePtr> pictures;
    bool freeNavigation = false;
    for (Asset& asset : updater.SceneData().assets) {
        const std::string key = asset.key.value_or("");
        if (IsNumberedKey(key, "comic-")) {
            // The texture as decoded, filtering included: a page is read enlarged.
            Engine::TexturePtr texture = Configuration::UpdateSceneAsset(asset).texture;
            if (!texture) {
                // Its page stays, empty, so that the captions after it keep their pictures.
                Engine::Log::Warning("[ComicController] scene " + scene + ": the picture " + key + " cannot be shown");
                pictures.push_back(nullptr);
                continue;
            }
            pictures.push_back(Engine::Sprite::Create(
                texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, {0.5f, 0.5f}, 100));
        } else if (IsNumberedKey(key, "text-")) {
            captions.push_back(asset.value.value_or(""));
        } else if (key == "#freenavigation") {
            freeNavigation = Configuration::ParseBool(asset.value.value_or("")).value_or(false);
        }
    }
    // A comic the player could not leave is worse than one that shows less: pictures without
    // captions still make pages, and a caption without a picture ends the comic before it.
    if (captions.empty() && !pictures.empty()) {
        Engine::Log::Warning("[ComicController] scene " + scene + ": no text-N caption; the pages are shown without one");
        captions.assign(pictures.size(), std::string());
    }
    if (captions.size() > pictures.size())
        Engine::Log::Warning("[ComicController] scene " + scene + ": " + std::to_string(captions.size()) + " captions but " +
                             std::to_string(pictures.size()) + " comic-N pictures; the comic stops after page " +
                             std::to_string(pictures.size()));
    if (pictures.empty()) Engine::Log::Error("[ComicController] scene " + scene + ": no page to show; next finishes the comic");
    game->Clear();
    game->SetPagesContent(captions, pictures, freeNavigation);
}

}  // namespace Rovanter::Comics
