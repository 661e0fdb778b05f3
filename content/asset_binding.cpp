// Decoding cached files into the records, and the cache path of start-up, which only reads
// back the template list and the loot pictures (scenes decode their own files later).
#include "content/cache_io.h"
#include "content/scenario_database.h"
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

}  // namespace

void ScenarioDataBase::UpdateSceneAsset(Asset& asset, std::span<const std::byte>) {
    if (asset.type == "Video")
        asset.asset = std::make_shared<VideoPlayerObject>(VideoPlayerObject{asset.localPath.value_or("")});
}

void ScenarioDataBase::UpdateSceneAsset(CommonAsset& asset, std::span<const std::byte> bytes) {
    asset.asset = DecodePicture(bytes, asset.key.value_or(""));
    asset.assetType = AssetType::Texture;
}

void ScenarioDataBase::UpdateSceneAsset(Loot& loot, std::span<const std::byte> bytes) {
    loot.texture = DecodePicture(bytes, loot.key.value_or(""));
}

void ScenarioDataBase::UpdateSceneAsset(Asset& asset) {
    if (asset.type == "Text" || asset.type == "Anchor" || asset.type == "Angle" || asset.type == "Size")
        return;
    auto bytes = ReadCached(asset.key, asset.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(asset, AsBytes(*bytes));
}

void ScenarioDataBase::UpdateSceneAsset(CommonAsset& asset) {
    auto bytes = ReadCached(asset.key, asset.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(asset, AsBytes(*bytes));
}

void ScenarioDataBase::UpdateSceneAsset(Loot& loot) {
    auto bytes = ReadCached(loot.key, loot.localPath);
    if (bytes && !bytes->empty()) UpdateSceneAsset(loot, AsBytes(*bytes));
}

void ScenarioDataBase::LoadTemplateAsset() {
    auto path = ScenarioFolder() / kCommonAssetsFolder / kTemplateListFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Error("No save file at: " + path.string());
        return;
    }
    auto read = ReadRecordFile<CommonAssetList>(path);
    if (!read.value) Error("[LoadTemplateAsset] " + path.string() + ": " + read.error);
    templateCommonAssetList = read.value.value_or(CommonAssetList{});
    for (CommonAsset& common : templateCommonAssetList.values)
        if (common.type == "Image") UpdateSceneAsset(common);
}

void ScenarioDataBase::LoadAllLocalAssets() {
    LoadTemplateAsset();
    Info("[LoadAllLocalAssets] Local update Start");
    for (Stage& stage : _currentScenario->stages)
        for (Scene& scene : stage.scenes)
            for (Loot& loot : scene.lootList) UpdateSceneAsset(loot);
    Info("[LoadAllLocalAssets] Local update done");
    if (!IsInit()) EndInit();
}

}  // namespace Rovanter
