// The database as the source of the running scenario for the progress records and the scene
// templates, and the end of start-up that builds what they read: the template pictures and
// texts, the icons, the inventory, the stage progress record and the coin balance.
#include <algorithm>

#include "content/cache_io.h"
#include "content/scenario_database.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "inventory/initialize_inventory.h"
#include "progress/initialize_stage_map.h"
#include "progress/scenario_events.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

namespace {
// Makes a sprite whose rectangle covers the full texture, so a 64 by 32 texture gives {0, 0, 64,
// 32}. The cast from void is unchecked: the pointer must really hold an Engine::Texture. Null
// gives null.
Engine::SpritePtr WholePicture(const std::shared_ptr<void>& texture) {
    if (!texture) return nullptr;
    auto t = std::static_pointer_cast<Engine::Texture>(texture);
    return Engine::Sprite::Create(t, {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())}, {0.5f, 0.5f}, 100);
}
}  // namespace

std::filesystem::path ScenarioDataBase::PersistentDataFolder() const {
    return Engine::PlatformServices::Of(GetWorld()).persistentData->Path();
}

std::vector<std::string> ScenarioDataBase::TemplateAssetsKeys() const {
    // A live template component takes precedence; the stored key list is used only without one.
    if (const ::TemplateInitializer* t = TemplateInitializer.Get()) return t->GetAllTemplatesAssetsKeys();
    return templateAssetsKeys;
}

void ScenarioDataBase::AddScenarioEventListeners() {
    // The listeners hold a Ref and test it at each event, so an event raised once the component is
    // gone does nothing.
    Engine::Ref<ScenarioDataBase> self(this);
    succeededListener_ = ScenarioEvents::OnSceneSucceeded.Add([self] {
        if (self) self->OnSceneSucceeded();
    });
    failedListener_ = ScenarioEvents::OnSceneFailed.Add([self] {
        if (self) self->OnSceneFailed();
    });
}

void ScenarioDataBase::RemoveScenarioEventListeners() {
    ScenarioEvents::OnSceneSucceeded.Remove(succeededListener_);
    ScenarioEvents::OnSceneFailed.Remove(failedListener_);
    succeededListener_ = failedListener_ = 0;
}

// Choosing and loading the next scene is the scenario flow's; the database notes the result.
void ScenarioDataBase::OnSceneSucceeded() {
    Info("Scene succeded - Next scene: " + (_currentScene ? _currentScene->successSceneKey.value_or("") : std::string()));
}

void ScenarioDataBase::OnSceneFailed() {
    Info("Scene failed - Next scene: " + (_currentScene ? _currentScene->failureSceneKey.value_or("") : std::string()));
}

void ScenarioDataBase::OnDestroy() {
    RemoveScenarioEventListeners();
    // Each current pointer is cleared only while it still names this database, so one that another
    // object has since taken over stays in place.
    if (IScenarioProgressContext::Current() == this) IScenarioProgressContext::SetCurrent(nullptr);
    if (TemplateSource::Current() == this) TemplateSource::SetCurrent(nullptr);
    // The base removes the quit listener, which captures this object, so the call must stay.
    SceneSingleton<ScenarioDataBase>::OnDestroy();
}

void ScenarioDataBase::MakeTemplateDictionaries() {
    // Starting from empty keeps entries of an earlier run from blocking new ones, since emplace
    // never replaces a key.
    DictionaryOfTemplateSprite.clear();
    DictionaryOfTemplateText.clear();
    for (const CommonAsset& common : templateCommonAssetList.values) {
        const std::string key = common.key.value_or("");
        if (common.type == "Image") {
            Info("Add(sprite): " + key);
            // The first occurrence of a key wins.
            if (auto sprite = WholePicture(common.asset); sprite && !DictionaryOfTemplateSprite.count(key)) {
                sprite->name = key;
                DictionaryOfTemplateSprite.emplace(key, sprite);
            }
        } else if (common.type == "Text") {
            Info("Add(text): " + key);
            // Here too the first of two equal keys stays: "a" = "x" followed by "a" = "y" leaves
            // "x".
            DictionaryOfTemplateText.emplace(key, common.value.value_or(""));
        }
    }
    templateDictionariesMade_ = true;
}

void ScenarioDataBase::ContinueEndInit() {
    // Reset before anything else, so the early return below leaves the map marked as not
    // initialized.
    if (stageMap) stageMap->Initialized = false;
    mapScene = Scene{};
    mapScene.type = _currentScenario && _currentScenario->isMapBased ? "LocalizedMap" : "NotLocalizedMap";

    if (DataHasBeenDowloaded) {
        // On the cache path these were decoded while the cache was read.
        for (CommonAsset& common : templateCommonAssetList.values)
            if (common.type == "Image") UpdateSceneAsset(common);
        // The entries are pointers and may be null; decoding changes the loot they point to, not a
        // copy.
        for (Loot* loot : ListOfLootToLoad)
            if (loot) UpdateSceneAsset(*loot);
    }
    // Must follow the decoding above: an image whose texture is still null gets no dictionary
    // entry.
    MakeTemplateDictionaries();

    if (_currentScenario)
        for (Asset& asset : _currentScenario->scenarioAssets) {
            // Picks the sprite field to fill from the asset's key. "icon-currency" selects
            // CurrencySprite, while another key or none gives null and the asset is skipped.
            Engine::SpritePtr* icon = asset.key == "icon-currency"   ? &CurrencySprite
                                      : asset.key == "icon-category" ? &CategoryItemSprite
                                      : asset.key == "icon-dropdown" ? &DropdownSprite
                                                                     : nullptr;
            if (icon == nullptr) continue;
            auto bytes = asset.localPath ? ReadWholeFile(*asset.localPath) : std::nullopt;
            // A missing, unreadable or empty file leaves the icon as it was, and the loop goes on
            // to the next asset.
            if (!bytes || bytes->empty()) continue;
            auto texture = std::make_shared<Engine::Texture>(4, 4);
            // The sprite is made after the image loads because WholePicture reads the texture's
            // size at that moment.
            if (texture->LoadImage(*bytes)) *icon = WholePicture(texture);
        }

    // Templates and icons are ready by now even if one of these three is absent; the inventory,
    // the stage map and the coin balance are then left alone.
    if (!_currentScenario || !inventory || !stageMap) return;
    // CategoryItemSprite is passed here, so the icon loop has to run first. Loot without a texture
    // yields null.
    Orvik::Inventory::InitializeInventory(*inventory, *_currentScenario, CategoryItemSprite, [](const Loot& loot) {
        return loot.texture ? std::static_pointer_cast<Engine::Texture>(loot.texture) : nullptr;
    });
    InitializeStageMap(*stageMap, *_currentScenario, sceneHistory);
    if (money) money->Load();
}

}  // namespace Rovanter
