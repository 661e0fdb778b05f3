#include "content/asset_type.h"

#include <algorithm>
#include <string>

namespace Rovanter {

namespace {
using namespace Engine::Nrbf;

constexpr std::string_view HolderName = "System.UnitySerializationHolder";
constexpr int32_t RuntimeTypeKind = 4;  // the holder's code for "a type"

// Our engine's classes for decoded assets, as type references name them: in our own library,
// so a .NET reader of our files resolves them where it finds the record classes.
std::string_view DataOf(AssetType type) {
    return type == AssetType::VideoPlayer ? "Engine.VideoPlayer" : "Engine.Texture";
}

const char HolderKey = 0;
}  // namespace

MemberType AssetTypeCodec::Type(Writer&) {
    return {BinaryType::SystemClass, PrimitiveType::None, "System.Type", 0};
}

void AssetTypeCodec::Write(Writer& w, const AssetType& v) {
    if (v == AssetType::None) {
        w.Null();
        return;
    }
    // One type object per kind, shared by every asset of that kind, as .NET writes it.
    static constexpr AssetType Kinds[] = {AssetType::None, AssetType::Texture, AssetType::VideoPlayer};
    const AssetType& kind = Kinds[static_cast<size_t>(v)];
    int32_t id = 0;
    bool written = w.Shared(&kind, id);
    w.Reference(id);
    if (!written) w.Defer<AssetType, &WriteHolder>(kind, id);
}

void AssetTypeCodec::WriteHolder(Writer& w, int32_t id, const AssetType& type) {
    w.ClassHeader(&HolderKey, [] {
        return ClassLayout{std::string(HolderName), true, {"Data", "UnityType", "AssemblyName"},
                           {MemberType{BinaryType::String, PrimitiveType::None, {}, 0},
                            MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                            MemberType{BinaryType::String, PrimitiveType::None, {}, 0}}};
    }, id);
    w.String(DataOf(type));
    w.I32(RuntimeTypeKind);
    w.String(w.LibraryName());
}

bool AssetTypeCodec::Read(ReadContext& ctx, const Value& value, AssetType& out) {
    out = AssetType::None;
    if (value.IsNull()) return true;
    const Object* holder = ctx.doc.Get(value);
    if (!holder || holder->kind != Object::Kind::Class) return ctx.WrongType("a type reference", value);
    const ClassInfo* info = holder->classInfo;
    if (info->mappedType != &HolderKey) {  // once per class: its name, and where "Data" is
        if (info->name != HolderName) return ctx.WrongType("a type reference", value);
        const auto& names = info->memberNames;
        auto data = std::find(names.begin(), names.end(), "Data");
        info->mappedFields.assign(1, data == names.end() ? int16_t{-1} : static_cast<int16_t>(data - names.begin()));
        info->mappedType = &HolderKey;
    }
    if (info->mappedFields[0] < 0) return true;
    const Value& data = holder->values[static_cast<size_t>(info->mappedFields[0])];
    if (data.IsNull()) return true;
    if (!data.IsString()) return ctx.WrongType("a type name", data);
    // Matched by part of the name, so that files naming other texture and video classes read
    // the same; any other type reads as an asset never decoded.
    std::string_view name = ctx.doc.Text(data);
    if (name == DataOf(AssetType::Texture)) out = AssetType::Texture;  // our own files' names, first
    else if (name == DataOf(AssetType::VideoPlayer)) out = AssetType::VideoPlayer;
    else if (name.find("VideoPlayer") != std::string_view::npos) out = AssetType::VideoPlayer;
    else if (name.find("Texture") != std::string_view::npos) out = AssetType::Texture;
    return true;
}

}  // namespace Rovanter
