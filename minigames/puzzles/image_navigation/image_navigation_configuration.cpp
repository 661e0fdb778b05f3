/*
 * Turns a scene record's assets into the pages of the slide show. The tag decides whether texts
 * are shown, each picture asset makes a page in record order, and texts join their picture by
 * reference key. The game gets the finished list in one step and shows its first page.
 */
#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/image_navigation/image_navigation_game.h"

namespace Rovanter::ImageNavigation {
namespace {
// An asset without a key matches nothing.
bool Contains(const std::optional<std::string>& key, std::string_view part) {
    return key && key->find(part) != std::string::npos;
}
std::string Where(ScenarioUpdater& updater, std::string_view key) {
    return "[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", " + std::string(key) + ": ";
}
}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::ImageNavigation>("imageNavigation");
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    bool anyText = false;
    for (const Asset& a : scene.assets) anyText = anyText || Contains(a.key, "text-navigation");
    // A tag that is missing or does not parse leaves the choice to the assets: one text asset is
    // enough to show the texts.
    const auto hasText = Configuration::ParseBool(scene.tag.value_or(""));
    if (!hasText)
        Engine::Log::Warning(Where(updater, "tag") + "\"" + scene.tag.value_or("") + "\" is neither true nor false; the texts are " +
                             (anyText ? "shown, as the scene has some" : "left out, as the scene has none"));
    game->HasText = hasText.value_or(anyText);
    std::vector<Orvik::MiniGames::ImageNavigationData> pages;
    for (Asset& picture : scene.assets) {
        if (!Contains(picture.key, "image-navigation")) continue;
        Orvik::MiniGames::ImageNavigationData page;
        page.NavigationSprite = Configuration::ParseSprite(picture);
        if (!page.NavigationSprite) Engine::Log::Warning(Where(updater, "asset \"" + *picture.key + "\"") + "the picture cannot be shown; its page keeps its text");
        // A text belongs to the picture whose key equals its refKey. The search does not stop at a
        // match, so with two texts for one picture the later one stays.
        if (game->HasText)
            for (const Asset& text : scene.assets)
                if (Contains(text.key, "text-navigation") && text.refKey == picture.key) page.NavigationText = text.value;
        pages.push_back(std::move(page));
    }
    if (pages.empty()) {
        // Without a page there would be no OK to press: one empty page lets the player go on.
        Engine::Log::Error(Where(updater, "asset \"image-navigation\"") + "the scene has no page; a single page goes on");
        pages.push_back({nullptr, std::string("…")});
    }
    // Replaces all pages the game held, the authored ones included. SetContent reads both HasText
    // and NavigationData, so it comes last.
    game->NavigationData = std::move(pages);
    game->SetContent();
}

}  // namespace Rovanter::ImageNavigation
