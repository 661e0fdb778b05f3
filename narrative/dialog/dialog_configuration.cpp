#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/framework/ar_session.h"
#include "minigames/framework/ar_targets.h"
#include "narrative/dialog/ar_character_initializer.h"
#include "narrative/dialog/dialog_game.h"
#include "narrative/dialog/dialog_scene_parts.h"

namespace Rovanter::Dialog {
namespace {

std::string SceneName(ScenarioUpdater& updater) { return updater.SceneData().key.value_or("?"); }

// A picture of the scene's record on an image of the scene, filtered smoothly: a face drawn
// with point sampling would look torn once scaled to the phone.
void SetPicture(ScenarioUpdater& updater, const Engine::Ref<Engine::Image>& image, std::string_view key) {
    Engine::Image* target = image.Get();
    Asset* asset = updater.SceneData().Item(key);
    if (target == nullptr || asset == nullptr || asset->kind != AssetKind::Image) return;
    Engine::TexturePtr texture = Configuration::UpdateSceneAsset(*asset).texture;
    if (!texture) {
        Engine::Log::Warning("[Dialog] scene " + SceneName(updater) + ": the picture " + std::string(key) +
                             " cannot be shown; the drawn one stays");
        return;
    }
    target->sprite = Engine::Sprite::FromTexture(texture);
    target->color = Engine::Color::White();
}

}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::Dialog>(kSceneType);
    if (game == nullptr) return;
    game->Clear();
    const std::string language = updater.ScenarioData().language.value_or("");
    std::vector<std::string> blocks, otherLanguages;
    for (const Asset& asset : updater.SceneData().assets) {
        if (asset.kind != AssetKind::Text || !asset.value) continue;
        (asset.language.value_or("") == language ? blocks : otherLanguages).push_back(*asset.value);
    }
    // An empty bubble would leave the player with nothing to read and no way to tell why: the
    // texts of another language are better than none, and without any text the dialog ends on
    // the first touch of next.
    if (blocks.empty() && !otherLanguages.empty()) {
        Engine::Log::Warning("[Dialog] scene " + SceneName(updater) + ": no text in the scenario's language \"" + language +
                             "\"; the texts of the other languages are shown");
        blocks = std::move(otherLanguages);
    } else if (blocks.empty()) {
        Engine::Log::Warning("[Dialog] scene " + SceneName(updater) + ": no text to show; next ends the dialog");
        blocks = {"…"};
    }
    if (auto* parts = game->GetComponent<DialogSceneParts>()) {
        SetPicture(updater, parts->character, kCharacterKey);
        SetPicture(updater, parts->background, kBackgroundKey);
    }
    game->InitializeDialogs(std::move(blocks));
}

// The AR dialog's balloon, character and words (the first asset of each, in the group "Values"),
// handed to the scene's character; and the picture the camera looks for. Without the AR scene's
// character (a dialog scene playing the type) they go to the dialog's own picture and bubble.
void ConfigureAr(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::Dialog>(kArSceneType);
    if (game == nullptr) return;
    Asset* balloon = nullptr;
    Asset* character = nullptr;
    const Asset* words = nullptr;
    for (Asset& asset : updater.SceneData().assets) {
        if (balloon && character && words) break;
        if (asset.group.value_or("") != "Values") continue;
        const std::string key = asset.key.value_or("");
        if (!balloon && asset.kind == AssetKind::Image && key == "image-arspeechballoon-dialogar") balloon = &asset;
        if (!character && asset.kind == AssetKind::Image && key == "image-archaracter-dialogar") character = &asset;
        if (!words && asset.kind == AssetKind::Text && key == "text-character-dialogar") words = &asset;
    }
    const bool hasWords = words != nullptr && words->value.has_value();
    if (!hasWords) Engine::Log::Warning("[Dialog] scene " + SceneName(updater) + ": no text-character-dialogar text");
    const std::string text = hasWords ? *words->value : std::string("…");
    if (auto* session = game->GetGameObject().GetComponentInChildren<Orvik::AR::ArSession>(true))
        Orvik::AR::LoadImageTargets(updater, *session, "UpdateDialogAR");
    if (auto* speaker = game->GetComponent<ArCharacterInitializer>()) {
        auto picture = [](Asset* asset) { return asset ? Configuration::UpdateSceneAsset(*asset).texture : nullptr; };
        speaker->InitArCharacter(picture(character), picture(balloon), text);
        return;
    }
    if (auto* parts = game->GetComponent<DialogSceneParts>(); parts && character)
        SetPicture(updater, parts->character, "image-archaracter-dialogar");
    game->InitializeDialogs({text});
}

}  // namespace Rovanter::Dialog
