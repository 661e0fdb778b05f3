// One content item of a scene or of the scenario: a text, a number, or a file to download.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "content/asset_kind.h"
#include "content/asset_type.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

struct Asset {
    // Provided, so that a new asset (readers make them by the thousand) is built member by
    // member: a value-initialised aggregate of this size is first wiped whole, which cost more
    // than reading the asset.
    Asset() {}

    std::optional<std::string> key;
    std::optional<std::string> value;  // file assets: platform path beginning with "/"
    std::optional<std::string> type;   // "Image", "Video", "Text", "Anchor", ...
    // `type` parsed once, when the record is mapped from its document or read from its file; the
    // string stays for the files. Code that changes the type goes through SetType.
    AssetKind kind = AssetKind::None;
    // Beside `type` and `kind` in memory (its place in files is the declaration's below): the
    // file reader fills it and `kind` once the whole file is read, when all three then share a
    // cache line.
    AssetType assetType = AssetType::None;  // run time, kept in the binary scenario file
    std::optional<std::string> language;
    std::optional<std::string> group;
    std::optional<std::string> tag;
    std::optional<std::string> refKey;
    AssetContent asset;  // decoded content; run time, never serialized
    std::optional<std::string> localPath;

    void SetType(std::optional<std::string> text) {
        kind = ParseAssetKind(text);
        type = std::move(text);
    }

    bool operator==(const Asset&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::Asset> {
    using T = Rovanter::Asset;
    static constexpr std::string_view Name = "Rovanter.Asset";
    static constexpr RecordKind Kind = RecordKind::Class;
    static void AfterRead(T& a) { a.kind = Rovanter::ParseAssetKind(a.type); }
    static constexpr auto Members = std::tuple{
        Field("key", &T::key), Field("value", &T::value), Field("type", &T::type), Field("language", &T::language),
        Field("group", &T::group), Field("tag", &T::tag), Field("refKey", &T::refKey),
        FieldAs<Rovanter::AssetTypeCodec>("assetType", &T::assetType), Field("localPath", &T::localPath)};
};
