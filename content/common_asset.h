// Platform-wide shared assets: template pictures and texts, and file sources of scene assets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/asset_kind.h"
#include "content/asset_type.h"
#include "content/internal_id.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

struct CommonAsset {
    InternalId internalId;
    std::optional<std::string> key;
    std::optional<std::string> updateDate;
    std::optional<std::string> type;   // "Image" or "Text"
    // `type` parsed once, when the record is mapped from its document or read from its file; the
    // string stays for the files. Code that changes the type goes through SetType.
    AssetKind kind = AssetKind::None;
    std::optional<std::string> value;  // path or text
    std::optional<std::string> accountId;
    std::vector<std::string> scenarioIds;
    AssetContent asset;  // run time: the decoded picture
    AssetType assetType = AssetType::None;
    std::optional<std::string> localPath;

    void SetType(std::optional<std::string> text) {
        kind = ParseAssetKind(text);
        type = std::move(text);
    }

    bool operator==(const CommonAsset&) const = default;
};

struct CommonAssetList {
    std::vector<CommonAsset> values;

    CommonAsset* Item(std::string_view commonAssetKey);
    const CommonAsset* Item(std::string_view commonAssetKey) const;
    // `json` is the common-assets document, a JSON array wrapped as {"values": ...}.
    static std::optional<CommonAssetList> CreateFromJSON(std::string_view json, std::string* error = nullptr);

    bool operator==(const CommonAssetList&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::CommonAsset> {
    using T = Rovanter::CommonAsset;
    static constexpr std::string_view Name = "Rovanter.CommonAsset";
    static constexpr RecordKind Kind = RecordKind::Class;
    static void AfterRead(T& a) { a.kind = Rovanter::ParseAssetKind(a.type); }
    static constexpr auto Members = std::tuple{
        Field("internalId", &T::internalId), Field("key", &T::key), Field("updateDate", &T::updateDate),
        Field("type", &T::type), Field("value", &T::value), Field("accountId", &T::accountId),
        FieldAs<Engine::Nrbf::ArrayOf<std::string>>("scenarioIds", &T::scenarioIds),
        FieldAs<Rovanter::AssetTypeCodec>("assetType", &T::assetType), Field("localPath", &T::localPath)};
};

template <>
struct Engine::Nrbf::Record<Rovanter::CommonAssetList> {
    using T = Rovanter::CommonAssetList;
    static constexpr std::string_view Name = "Rovanter.CommonAssetList";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("values", &T::values)};
};
