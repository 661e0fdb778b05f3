// The run-time type tag of a decoded asset: which kind of object `asset` holds. In binary files
// it is a .NET type reference (the System.UnitySerializationHolder record that .NET writes for
// a type) naming our engine's texture or video class, or null.
#pragma once

#include <cstdint>

#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

enum class AssetType : uint8_t { None, Texture, VideoPlayer };

// Codec of the tag for record declarations; never read from JSON.
struct AssetTypeCodec {
    static constexpr bool BinaryOnly = true;
    static Engine::Nrbf::MemberType Type(Engine::Nrbf::Writer& w);
    static void Write(Engine::Nrbf::Writer& w, const AssetType& v);
    static bool Read(Engine::Nrbf::ReadContext& ctx, const Engine::Nrbf::Value& value, AssetType& out);

private:
    static void WriteHolder(Engine::Nrbf::Writer& w, int32_t id, const AssetType& type);
};

}  // namespace Rovanter
