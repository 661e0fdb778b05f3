// The decoded content of the running scenario: the common-assets and loot documents, the
// template common assets with their pictures, the template dictionaries and the scenario's
// icons, and the decoding of cached or downloaded files into the records (pictures into
// textures, videos into their player object), and the audio clips of the scene being played.
// Scene pictures are not decoded here: a scene decodes its own files when it is configured.
#pragma once

#include <map>
#include <span>
#include <string>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/scene_clips.h"
#include "engine/render/sprite.h"

namespace Rovanter {

class ScenarioContent {
  public:
    CommonAssetList _commonAssetList;
    LootList _lootList;
    CommonAssetList templateCommonAssetList;
    // Common assets fetched in this download run, so that one shared by several scene assets
    // is fetched once.
    CommonAssetList downloadedCommonAssets;
    std::map<std::string, Engine::SpritePtr> DictionaryOfTemplateSprite;
    std::map<std::string, std::string> DictionaryOfTemplateText;
    Engine::SpritePtr CategoryItemSprite, CurrencySprite, DropdownSprite;
    SceneClips sceneClips;

    // The first element of `list` whose key is `assetRefKey`, or none.
    static CommonAsset* GetCommonAsset(const std::string& assetRefKey, std::vector<CommonAsset>& list) {
        for (CommonAsset& asset : list)
            if (asset.key == assetRefKey) return &asset;
        return nullptr;
    }

    bool TemplateDictionariesMade() const { return dictionariesMade_; }

    static void UpdateSceneAsset(Asset& asset, std::span<const std::byte> bytes);
    static void UpdateSceneAsset(CommonAsset& asset, std::span<const std::byte> bytes);
    static void UpdateSceneAsset(Loot& loot, std::span<const std::byte> bytes);
    static void UpdateSceneAsset(Asset& asset);
    static void UpdateSceneAsset(CommonAsset& asset);
    static void UpdateSceneAsset(Loot& loot);

    // The template list as the cache keeps it, pictures decoded; false when there is no file.
    bool LoadTemplateList(const std::filesystem::path& path);
    void DecodeTemplatePictures();
    // Key -> sprite and key -> text over the template list; the first occurrence of a key wins.
    void MakeTemplateDictionaries();
    // "icon-currency", "icon-category", "icon-dropdown" of the scenario's assets.
    void MakeIcons(const Scenario& scenario);

  private:
    bool dictionariesMade_ = false;
};

}  // namespace Rovanter
