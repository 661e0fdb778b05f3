/*
 * Configures a loaded scene from its own copy of the scene and scenario records. LaunchScene
 * enters the clip store, fills the bound interface items, runs the step for the scene's type, and
 * then starts the game unless that step refused the scene. The steps work on the copied record
 * through the updater and fetch sounds with Clip, which gives nothing until the store has been
 * entered. OnDestroy hands back the ticket that LaunchScene took.
 */
#include "configuration/scenario_updater.h"

#include "configuration/parsing.h"
#include "content/scenario_database.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"

namespace Rovanter {

void ScenarioUpdater::LaunchScene(const Scene& sceneData, const Scenario& scenarioData) {
    Engine::Log::Info("[LaunchScene]");
    // Copied before anything else, because the items and the step below read these members; what
    // decoding writes into an asset stays in the copy.
    sceneData_ = sceneData;
    scenarioData_ = scenarioData;
    refusal_.reset();
    ScenarioDataBase* db = ScenarioDataBase::Find(GetWorld());
    clipsDataBase_ = db;
    // Remembered apart from the reference, so that a database destroyed later is not mistaken for
    // a scene that never had one.
    clipsInDataBase_ = db != nullptr;
    SceneClips& clips = db ? db->Content().sceneClips : GetWorld().Service<SceneClips>();
    clipsTicket_ = clips.Enter(sceneData_.key.value_or(""));
    clipsEntered_ = true;
    for (auto& item : items)
        if (Asset* asset = sceneData_.Item(item.key)) UpdateItem(item, *asset);
    // Runs before Initialize so that the game starts with the values the step has set. Without a
    // step the game is still initialised.
    if (const Step* step = FindStep(games, sceneData_.type.value_or(""))) (*step)(*this);
    // Set on every launch, so an accepted scene also clears an earlier refusal.
    if (auto* g = game.Get()) g->SetRefused(refusal_.has_value());
    if (auto* g = game.Get(); g && !refusal_) {
        // An allowance of 3 gives maximumErrors 3; zero or less turns errors off and leaves
        // maximumErrors untouched.
        if (sceneData_.authorizedAttempt > 0) {
            g->canHaveError = true;
            g->maximumErrors = sceneData_.authorizedAttempt;
        } else {
            g->canHaveError = false;
        }
        g->Initialize();
    }
}

void ScenarioUpdater::RefuseScene(std::string_view why) {
    const GameDescriptor* step = games ? games->Find(sceneData_.type.value_or("")) : nullptr;
    Engine::Log::Error("[ScenarioUpdater] the " + (step ? step->name : sceneData_.type.value_or("")) + " step refuses scene \"" +
                       sceneData_.key.value_or("") + "\": " + std::string(why));
    // Later calls are still logged above, but do not replace the first reason.
    if (!refusal_) refusal_ = std::string(why);
}

SceneClips* ScenarioUpdater::ClipStore() const {
    if (!clipsEntered_) return nullptr;
    if (!clipsInDataBase_) return GetWorld().GetService<SceneClips>();
    ScenarioDataBase* db = clipsDataBase_.Get();
    // Null once the database has gone, in which case Clip returns none and OnDestroy has nothing
    // to leave.
    return db ? &db->Content().sceneClips : nullptr;
}

Engine::AudioClipPtr ScenarioUpdater::Clip(const Asset& asset, Engine::AudioClip::LoadMode mode) {
    SceneClips* clips = ClipStore();
    return clips ? clips->Clip(asset, mode) : nullptr;
}

void ScenarioUpdater::OnDestroy() {
    if (SceneClips* clips = ClipStore()) clips->Leave(clipsTicket_);
    // From here ClipStore gives null, so a late call to Clip gets none.
    clipsEntered_ = false;
    SceneSingleton<ScenarioUpdater>::OnDestroy();
}

std::optional<std::string> ScenarioUpdater::GetTextFromKey(std::string_view key) const {
    for (const auto& a : sceneData_.assets)
        if (a.kind == AssetKind::Text && a.key == key) return a.value;
    return std::nullopt;
}

void ScenarioUpdater::UpdateItem(HistoryItem& item, Asset& asset) {
    switch (asset.kind) {
        case AssetKind::Image:
            UpdateImageAsset(item, asset);
            break;
        case AssetKind::Text:
            // A text in another language leaves the item showing what it already had.
            if (asset.language != scenarioData_.language) break;
            if (auto* text = dynamic_cast<Engine::Text*>(item.component.Get()))
                text->text = asset.value.value_or("");
            break;
        default:
            break;
    }
}

void ScenarioUpdater::UpdateImageAsset(HistoryItem& item, Asset& asset) {
    Engine::TexturePtr texture = Configuration::UpdateSceneAsset(asset).texture;
    if (!texture) {
        Engine::Log::Error("Cant update Image asset : " + asset.key.value_or("") + " texture is null");
        return;
    }
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    Engine::Component* c = item.component.Get();
    // The texture is decoded before this test, so a picture that fails is logged even when its
    // component is gone.
    if (c == nullptr) return;
    if (item.buttonSelectionStateInteger == 0) {
        auto* image = dynamic_cast<Engine::Image*>(c);
        // The item may be bound to another component of the object that carries the image.
        if (image == nullptr) image = c->GetComponent<Engine::Image>();
        if (image) image->sprite = Engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, 100);
        return;
    }
    if (item.buttonSelectionStateInteger < 1 || item.buttonSelectionStateInteger > 3) return;
    auto* button = dynamic_cast<Engine::Selectable*>(c);
    if (button == nullptr) button = c->GetComponent<Engine::Selectable>();
    if (button == nullptr) return;
    Engine::SpriteState state = button->spriteState;
    // The slot refers into the local copy of the state, so the change reaches the button only when
    // the copy is written back below; ApplyState must come after that.
    Engine::SpritePtr& slot = item.buttonSelectionStateInteger == 1   ? state.highlightedSprite
                              : item.buttonSelectionStateInteger == 2 ? state.pressedSprite
                                                                      : state.disabledSprite;
    // The new sprite keeps the pivot of the one it replaces.
    const Engine::Vector2 pivot = slot ? slot->pivot : Engine::Vector2{0.5f, 0.5f};
    slot = Engine::Sprite::Create(texture, whole, pivot, 100);
    button->spriteState = state;
    button->ApplyState();
}

}  // namespace Rovanter
