/*
 * Turns a scene record into a playable seven-mistakes game. It picks the picture, fits it into the
 * area the scene allows, then pairs each "anchor-success" position with the size asset that refers
 * to its key and cuts the rectangle to the picture. Bad positions are dropped and bad sizes
 * replaced, each with a warning in the log, so one faulty entry does not lose the rest. The
 * finished list goes to the game last, because the buttons are laid out on the picture's size at
 * that moment.
 */
#include <algorithm>
#include <cmath>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"

namespace Rovanter::SevenMistakes {
namespace {
using Orvik::MiniGames::MistakeButtonInfos;
using Orvik::MiniGames::MistakeGame;

constexpr Engine::Vector2 kDefaultSize{0.1f, 0.1f};
constexpr float kSmallest = 0.02f;

// Writes a pair for the log without trailing zeros: 0.1 arrives as "0.100000" and becomes "0.1",
// while 1 shrinks to "1." and then loses its point too.
std::string Fraction(Engine::Vector2 v) {
    auto f = [](float x) {
        std::string s = std::to_string(x);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "[" + f(v.x) + "," + f(v.y) + "]";
}

// Gives a pair only if it parses, is not the "no anchor" value and is finite. The finiteness test
// matters because NaN compares false with everything and would slip through the range checks in
// Configure.
std::optional<Engine::Vector2> ReadPair(const Asset& asset) {
    const std::optional<Engine::Vector2> v = Configuration::ParseAnchor(asset.value.value_or(""));
    if (!v || Configuration::IsNoAnchor(*v) || !std::isfinite(v->x) || !std::isfinite(v->y)) return std::nullopt;
    return v;
}

// The picture: the first picture asset whose key names it, else the first picture that is no mark.
Asset* PictureAsset(Scene& scene) {
    Asset* fallback = nullptr;
    for (Asset& asset : scene.assets) {
        if (asset.kind != AssetKind::Image) continue;
        const std::string key = asset.key.value_or("");
        if (key.find("picture") != std::string::npos) return &asset;
        // The search goes on after a fallback is found, since a later key containing "picture"
        // still outranks it.
        if (fallback == nullptr && key.find("anchor") == std::string::npos) fallback = &asset;
    }
    return fallback;
}
}  // namespace

void Configure(ScenarioUpdater& updater) {
    MistakeGame* game = updater.GameAs<MistakeGame>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    const std::string where = "[UpdateErrorsGame] scene \"" + scene.key.value_or("") + "\", key \"";
    // The buttons are cloned from the template at the end of this function, so the template needs
    // its ring sprite first.
    game->SetSpritesToTemplates();
    if (Asset* picture = PictureAsset(scene)) {
        if (Engine::SpritePtr sprite = Configuration::ParseSprite(*picture)) {
            sprite->texture->filterMode = Engine::FilterMode::Bilinear;
            if (Engine::RectTransform* rect = game->GameImage.Get())
                if (auto* image = rect->GetComponent<Engine::Image>()) {
                    image->sprite = sprite;
                    // The picture keeps its proportions inside the area the scene gives it.
                    const Engine::Vector2 area = game->pictureArea;
                    // The smaller ratio lets both sides fit: a 1600 x 900 sprite in a 1000 x 1000
                    // area gets 0.625 and becomes 1000 x 562.5.
                    const float scale = std::min(area.x / sprite->rect.width, area.y / sprite->rect.height);
                    rect->sizeDelta = {sprite->rect.width * scale, sprite->rect.height * scale};
                }
        } else {
            Engine::Log::Warning(where + picture->key.value_or("") + "\": the picture cannot be read; the scene keeps its own");
        }
    }
    std::vector<MistakeButtonInfos> mistakes;
    for (const Asset& asset : scene.assets) {
        const std::string key = asset.key.value_or("");
        if (key.find("anchor-success") == std::string::npos) continue;
        const std::optional<Engine::Vector2> centre = ReadPair(asset);
        if (!centre) {
            Engine::Log::Warning(where + key + "\": \"" + asset.value.value_or("") + "\" is not a position [x,y]; the mistake is left out");
            continue;
        }
        if (centre->x < 0 || centre->x > 1 || centre->y < 0 || centre->y > 1) {
            Engine::Log::Warning(where + key + "\": " + Fraction(*centre) + " lies outside the picture; the mistake is left out");
            continue;
        }
        Engine::Vector2 size = kDefaultSize;
        // A size belongs to a mistake through its refKey, which must equal the whole key; if
        // several refer to it, the first counts.
        const auto sizeAsset = std::find_if(scene.assets.begin(), scene.assets.end(), [&](const Asset& a) { return a.refKey == key; });
        if (sizeAsset == scene.assets.end()) {
            Engine::Log::Warning(where + key + "\": no size refers to it; it is " + Fraction(kDefaultSize) + " of the picture");
        } else if (const std::optional<Engine::Vector2> read = ReadPair(*sizeAsset); !read || read->x <= 0 || read->y <= 0) {
            Engine::Log::Warning(where + sizeAsset->key.value_or("") + "\": \"" + sizeAsset->value.value_or("") +
                                 "\" is no size; it is " + Fraction(kDefaultSize) + " of the picture");
        } else {
            size = *read;
        }
        // A rectangle reaching over the picture's edge is cut back to the picture.
        const float left = std::max(0.0f, centre->x - size.x / 2), right = std::min(1.0f, centre->x + size.x / 2);
        const float bottom = std::max(0.0f, centre->y - size.y / 2), top = std::min(1.0f, centre->y + size.y / 2);
        // The centre moves with the cut: centre 0.95 and width 0.2 span 0.85 to 1.05, are cut at
        // 1, and leave centre 0.925 and width 0.15. The lower bound keeps a sliver at the edge
        // large enough to touch.
        const MistakeButtonInfos clamped{{(left + right) / 2, (bottom + top) / 2},
                                         {std::max(kSmallest, right - left), std::max(kSmallest, top - bottom)}};
        if (std::abs(clamped.Size.x - size.x) > 1e-4f || std::abs(clamped.Size.y - size.y) > 1e-4f)
            Engine::Log::Warning(where + key + "\": its rectangle reaches over the picture's edge; it is cut to " + Fraction(clamped.Size));
        mistakes.push_back(clamped);
    }
    if (static_cast<int>(mistakes.size()) > kMaxMistakes) {
        Engine::Log::Warning(where + "anchor-success\": " + std::to_string(mistakes.size()) + " mistakes are more than a picture shows; the first " +
                             std::to_string(kMaxMistakes) + " are kept");
        mistakes.resize(kMaxMistakes);
    }
    // The game checks for a win only after a find, so with no mistakes it could never be won.
    // Entries left out above count as absent here.
    if (mistakes.empty()) updater.RefuseScene("key \"anchor-success\": no mistake to find");
    if (Engine::Text* title = game->title.Get())
        if (auto text = Configuration::SceneValues(updater, "[UpdateErrorsGame]").Text("title")) title->text = *text;
    // Must follow the resizing of the picture, whose size turns the fractions into button
    // positions.
    game->SetMistakeButtonInfos(mistakes);
}

}  // namespace Rovanter::SevenMistakes
