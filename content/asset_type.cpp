#include "content/asset_type.h"

#include <string>

namespace Rovanter {

namespace {
using namespace Engine::Nrbf;

constexpr std::string_view HolderName = "System.UnitySerializationHolder";
constexpr int32_t RuntimeTypeKind = 4;  // the holder's code for "a type"

struct TypeName {
    std::string_view data;
    std::string_view assembly;
};

TypeName NameOf(AssetType type) {
    // Our engine's own type names: only this program reads the tag back.
    constexpr std::string_view assembly = "Rovanter.Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    if (type == AssetType::VideoPlayer) return {"Rovanter.Engine.VideoPlayer", assembly};
    return {"Rovanter.Engine.Texture", assembly};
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
    int32_t id = w.NextId();
    w.Reference(id);
    AssetType type = v;
    w.Defer([&w, type, id] {
        w.ClassHeader(&HolderKey, [] {
            return ClassLayout{std::string(HolderName), true, {"Data", "UnityType", "AssemblyName"},
                               {MemberType{BinaryType::String, PrimitiveType::None, {}, 0},
                                MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                MemberType{BinaryType::String, PrimitiveType::None, {}, 0}}};
        }, id);
        TypeName name = NameOf(type);
        w.String(name.data);
        w.I32(RuntimeTypeKind);
        w.String(name.assembly);
    });
}

bool AssetTypeCodec::Read(ReadContext& ctx, const Value& value, AssetType& out) {
    out = AssetType::None;
    if (value.IsNull()) return true;
    const Object* holder = ctx.doc.Get(value);
    if (!holder || holder->kind != Object::Kind::Class || holder->classInfo->name != HolderName)
        return ctx.WrongType("a type reference", value);
    const auto& names = holder->classInfo->memberNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != "Data") continue;
        std::optional<std::string> data;
        if (!Codec<std::optional<std::string>>::Read(ctx, holder->values[i], data)) return false;
        // Other engine types decode to nothing we can show, like an asset never decoded.
        if (data && data->find("VideoPlayer") != std::string::npos) out = AssetType::VideoPlayer;
        else if (data && data->find("Texture") != std::string::npos) out = AssetType::Texture;
    }
    return true;
}

}  // namespace Rovanter
