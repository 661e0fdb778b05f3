/*
 * Fills a template from the world's TemplateSource: sprites and captions by key, then the current
 * scene's timer, rewards and visible controls. OnCreate runs InitTemplate and SetTemplate, then
 * listens for finished content loads so that ApplyTexts can run again. SetReferences builds the
 * two reference lists that the replacing methods and GetAllTemplatesAssetsKeys walk.
 */
#include "minigames/framework/template_initializer.h"

#include "content/common_asset.h"
#include "inventory/inventory.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "minigames/framework/loot_displayer.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/template_assets_references.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/language_choice.h"

TemplateSource* TemplateSource::Current() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetService<TemplateSource>() : nullptr;
}

void TemplateSource::SetCurrent(TemplateSource* source) {
    if (Engine::World* world = Engine::World::Current()) world->SetService<TemplateSource>(source);
}

// The key is the sprite's name at construction, so the reference must be built before InitTemplate
// swaps the sprite; the stored key then survives the swap.
ImageReference::ImageReference(Engine::Image& image)
    : Image(image), Key(image.sprite ? image.sprite->name : std::string()) {}

// The caption itself serves as the key, which is why it is copied before ApplyTexts overwrites it.
TextReference::TextReference(Engine::Text& text) : Text(text), Key(text.text) {}

void TemplateInitializer::InitTemplate() {
    TemplateSource* source = TemplateSource::Current();
    const auto* sprites = source ? source->TemplateSprites() : nullptr;
    if (sprites == nullptr) return;
    for (auto& ref : ListOfImageReference) {
        auto it = sprites->find(ref.Key);
        // A key without a platform sprite keeps the picture the template was built with.
        if (it != sprites->end() && ref.Image) ref.Image->sprite = it->second;
    }
    ApplyTexts();
}

void TemplateInitializer::ApplyTexts() {
    Engine::World& world = GetWorld();
    const std::string interface = Orvik::Utility::InterfaceLanguage(world);
    // The lookup uses the stored Key, not the caption on display, so it still works after an
    // earlier pass has replaced the text.
    if (!interface.empty())
        for (auto& ref : ListOfTextReference)
            if (ref.Text) ref.Text->text = Orvik::Utility::InterfaceTextIfAny(world, ref.Key, ref.Text->text);
    TemplateSource* source = TemplateSource::Current();
    const auto* texts = source ? source->TemplateTexts() : nullptr;
    if (texts == nullptr) return;
    // The platform's captions are the scenario's words: shown to a player who reads the
    // scenario's language, while another gets the interface's own in theirs.
    const std::string scenario = source->ScenarioLanguage();
    // With interface "en" and scenario "fr" the method stops here; with "fr" and "fr", or with
    // either one empty, the platform's captions go on to overwrite those set above.
    if (!interface.empty() && !scenario.empty() && interface != scenario) return;
    for (auto& ref : ListOfTextReference) {
        auto it = texts->find(ref.Key);
        if (it != texts->end() && ref.Text) ref.Text->text = it->second;
    }
}

void TemplateInitializer::OnCreate() {
    InitTemplate();
    SetTemplate();
    // A language chosen in the settings reaches the captions at once.
    if (auto* manager = Orvik::Utility::ContentManager::Find(GetWorld())) {
        // The listener holds a Ref and tests it, so a load that finishes after this component is
        // gone does nothing.
        Engine::Ref<TemplateInitializer> self(this);
        languageListener_ = manager->OnIsLoadingDoneChanged.AddListener([self](bool done) {
            if (self && done) self->ApplyTexts();
        });
        listening_ = true;
    }
}

void TemplateInitializer::OnDestroy() {
    // languageListener_ holds a valid id only while listening_ is true, since OnCreate may have
    // found no manager.
    if (!listening_) return;
    if (auto* manager = Orvik::Utility::ContentManager::Find(GetWorld())) manager->OnIsLoadingDoneChanged.RemoveListener(languageListener_);
    listening_ = false;
}

void TemplateInitializer::SetTemplate() {
    TemplateSource* source = TemplateSource::Current();
    const Rovanter::Scene* scene = source ? source->CurrentTemplateScene() : nullptr;
    ::TemplateAssetsReferences* refs = TemplateAssetsReferences.Get();
    if (scene == nullptr || refs == nullptr) return;
    if (Orvik::Utility::Timer* timer = refs->timer.Get()) {
        Engine::Log::Info("Timer: " + std::to_string(timer->delay));
        // A scene timer of 0 means no countdown display: the background is hidden, while delay and
        // AutoStartTimer keep their values.
        if (scene->timer != 0) {
            timer->delay = scene->timer;
            Engine::Log::Info("Timer: " + std::to_string(timer->delay));
            if (auto* bg = timer->timerBackground.Get()) bg->SetActive(true);
            timer->AutoStartTimer = scene->autoStart;
        } else if (auto* bg = timer->timerBackground.Get()) {
            bg->SetActive(false);
        }
    }
    // autoStart decides who begins: when false the tutorial is marked to open by itself, and
    // hiding it starts the game through TemplateAssetsReferences.
    if (auto* popups = refs->popup.Get())
        if (auto* tuto = popups->tutoPopup.Get()) tuto->mustBeDisplayedOnAwake = !scene->autoStart;
    if (Orvik::Popups::LootDisplayer* loot = refs->LootDisplayer.Get()) {
        loot->money = source->SharedMoney();
        loot->SceneHistory = source->SharedSceneHistory();
        // A fresh Reward on each call keeps items from an earlier one from piling up in the list.
        loot->reward = std::make_shared<Orvik::Inventory::Reward>();
        loot->reward->Inventory = source->SharedInventory();
        loot->coins = scene->reward;
        // A scene without a key gets an empty reward ID.
        loot->reward->SceneRewardID = scene->key.value_or("");
        for (const auto& l : scene->lootList)
            if (l.inventoryItem) loot->reward->ListOfItems.push_back(l.inventoryItem);
    }
    // Zero or fewer authorized attempts hide the error panel.
    if (auto* panel = refs->ErrorPanel.Get()) panel->SetActive(scene->authorizedAttempt > 0);
    if (auto* pass = refs->PassButton.Get()) pass->SetActive(scene->isSkippable);
}

// Picture keys come before caption keys, and a key shared by several references appears once for
// each of them.
std::vector<std::string> TemplateInitializer::GetAllTemplatesAssetsKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : ListOfImageReference) keys.push_back(r.Key);
    for (const auto& r : ListOfTextReference) keys.push_back(r.Key);
    return keys;
}

void TemplateInitializer::SetReferences() {
    auto list = Rovanter::CommonAssetList::CreateFromJSON("{\"values\":" + CommonAssetJson + "}");
    // Both lists are cleared before the parse result is tested, so a failed parse leaves them
    // empty rather than stale.
    ListOfImageReference.clear();
    ListOfTextReference.clear();
    if (!list) return;
    // Only names found in the common asset list become references, so other sprites and captions
    // are never replaced.
    auto isKey = [&](const std::string& key) { return !key.empty() && list->Item(key) != nullptr; };
    for (auto* image : GetGameObject().GetComponentsInChildren<Engine::Image>(true))
        if (image->sprite && isKey(image->sprite->name)) ListOfImageReference.emplace_back(*image);
    for (auto* text : GetGameObject().GetComponentsInChildren<Engine::Text>(true))
        if (isKey(text->text)) ListOfTextReference.emplace_back(*text);
}
