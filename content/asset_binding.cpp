// Decoding cached files into the records, the template list read back from the cache, and what
// the end of start-up makes of the template list and the scenario's icons.
#include "content/cache_io.h"
#include "content/scenario_content.h"
#include "content/video_player_object.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace Rovanter {

using Engine::Log::Error;
using Engine::Log::Info;

namespace {

// A texture of 4 by 4 pixels that takes the picture's real size.
std::shared_ptr<Engine::Texture> DecodePicture(std::span<const std::byte> bytes, const std::string& what) {
    auto texture = std::make_shared<Engine::Texture>(4, 4);
    auto raw =
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!texture->LoadImage(raw)) Engine::Log::Warning(what + ": " + texture->LastError());
    return texture;
}

// "key (url)": how a picture is named in a warning.
std::string PictureName(const std::optional<std::string>& key, const std::optional<std::string>& url) {
    return key.value_or("") + " (" + url.value_or("") + ")";
}

// A cached picture of 0 bytes is not decoded, but it is said.
void WarnIfEmpty(const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& what,
                 const std::optional<std::string>& localPath) {
    if (bytes && bytes->empty())
        Engine::Log::Warning(what + ": empty picture file (0 bytes) at " + localPath.value_or(""));
}

std::span<const std::byte> AsBytes(const std::vector<std::uint8_t>& bytes) {
    return std::as_bytes(std::span<const std::uint8_t>(bytes));
}

// The cached file of a record, or none (logged) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadCached(const std::optional<std::string>& key,
                                                    const std::optional<std::string>& localPath) {
    if (!localPath || localPath->empty()) {
        Error(key.value_or("") + " have no localPath");
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(*localPath);
    if (!bytes) Error(key.value_or("") + ": cannot read " + *localPath);
    return bytes;
}

Engine::SpritePtr WholePicture(const std::shared_ptr<Engine::Texture>& texture) {
    if (!texture) return nullptr;
    return Engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, {0.5f, 0.5f}, 100);
}

}  // namespace

void ScenarioContent::UpdateSceneAsset(Asset& asset, std::span<const std::byte>) {
    if (asset.kind == AssetKind::Video)
        asset.asset.video = std::make_shared<VideoPlayerObject>(VideoPlayerObject{asset.localPath.value_or("")});
}

void ScenarioContent::UpdateSceneAsset(CommonAsset& asset, std::span<const std::byte> bytes) {
    asset.asset.texture = DecodePicture(bytes, PictureName(asset.key, asset.value));
    asset.assetType = AssetType::Texture;
}

void ScenarioContent::UpdateSceneAsset(Loot& loot, std::span<const std::byte> bytes) {
    loot.texture = DecodePicture(bytes, PictureName(loot.key, loot.imageSrc));
}

void ScenarioContent::UpdateSceneAsset(Asset& asset) {
    if (IsValueAsset(asset.kind)) return;
    auto bytes = ReadCached(asset.key, asset.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(asset, AsBytes(*bytes));
}

void ScenarioContent::UpdateSceneAsset(CommonAsset& asset) {
    auto bytes = ReadCached(asset.key, asset.localPath);
    WarnIfEmpty(bytes, PictureName(asset.key, asset.value), asset.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(asset, AsBytes(*bytes));
}

void ScenarioContent::UpdateSceneAsset(Loot& loot) {
    auto bytes = ReadCached(loot.key, loot.localPath);
    WarnIfEmpty(bytes, PictureName(loot.key, loot.imageSrc), loot.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(loot, AsBytes(*bytes));
}

bool ScenarioContent::LoadTemplateList(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Error("No save file at: " + path.string());
        return false;
    }
    auto read = ReadRecordFile<CommonAssetList>(path);
    if (!read.value) Error("[LoadTemplateAsset] " + path.string() + ": " + read.error);
    templateCommonAssetList = read.value.value_or(CommonAssetList{});
    DecodeTemplatePictures();
    return true;
}

void ScenarioContent::DecodeTemplatePictures() {
    for (CommonAsset& common : templateCommonAssetList.values)
        if (common.kind == AssetKind::Image) UpdateSceneAsset(common);
}

void ScenarioContent::MakeTemplateDictionaries() {
    DictionaryOfTemplateSprite.clear();
    DictionaryOfTemplateText.clear();
    for (const CommonAsset& common : templateCommonAssetList.values) {
        const std::string key = common.key.value_or("");
        switch (common.kind) {
            case AssetKind::Image:
                Info("Add(sprite): " + key);
                if (auto sprite = WholePicture(common.asset.texture);
                    sprite && !DictionaryOfTemplateSprite.count(key)) {
                    sprite->name = key;
                    DictionaryOfTemplateSprite.emplace(key, sprite);
                }
                break;
            case AssetKind::Text:
                Info("Add(text): " + key);
                DictionaryOfTemplateText.emplace(key, common.value.value_or(""));
                break;
            default:
                break;
        }
    }
    dictionariesMade_ = true;
}

void ScenarioContent::MakeIcons(const Scenario& scenario) {
    for (const Asset& asset : scenario.scenarioAssets) {
        Engine::SpritePtr* icon = asset.key == "icon-currency"   ? &CurrencySprite
                                  : asset.key == "icon-category" ? &CategoryItemSprite
                                  : asset.key == "icon-dropdown" ? &DropdownSprite
                                                                 : nullptr;
        if (icon == nullptr) continue;
        const std::string what = "[MakeIcons] picture " + PictureName(asset.key, asset.value);
        auto bytes = asset.localPath ? ReadWholeFile(*asset.localPath) : std::nullopt;
        if (!bytes) {
            Engine::Log::Warning(what + ": no file at " + asset.localPath.value_or("(no localPath)"));
            continue;
        }
        auto texture = std::make_shared<Engine::Texture>(4, 4);
        if (texture->LoadImage(*bytes))
            *icon = WholePicture(texture);
        else
            Engine::Log::Warning(what + " does not decode: " + texture->LastError());
    }
}

}  // namespace Rovanter
