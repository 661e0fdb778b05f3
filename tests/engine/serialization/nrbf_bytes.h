// Hand-built MS-NRBF streams for reader tests: the shapes no writer of ours produces (other
// member orders, untyped records, hostile counts) are easiest to state byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/serialization/nrbf_format.h"

namespace TestBytes {

using Engine::Nrbf::BinaryType;
using Engine::Nrbf::PrimitiveType;
using Engine::Nrbf::RecordType;

// Collects a stream in memory: each call appends its bytes to one buffer and returns the same
// object, so a record is written as a chain of calls in wire order. Numbers are copied as the host
// holds them, which is the wire's layout on a little-endian machine. Counts, ids and order are not
// checked, so a test can write a broken stream as easily as a sound one.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& I64(int64_t v) { return Raw(&v, 8); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    Bytes& Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    // The length goes first, seven bits per byte from the low end, with the high bit set while
    // more follow: 300 becomes 0xAC 0x02. The loop runs at least once, so an empty text still
    // writes its zero length.
    Bytes& Str(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            data.push_back(b);
        } while (n);
        return Raw(s.data(), s.size());
    }
    Bytes& Rec(RecordType t) { return U8(static_cast<uint8_t>(t)); }
    Bytes& Header(int32_t root = 1) { return Rec(RecordType::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id, std::string_view name) { return Rec(RecordType::BinaryLibrary).I32(id).Str(name); }
    Bytes& String(int32_t id, std::string_view text) { return Rec(RecordType::BinaryObjectString).I32(id).Str(text); }
    Bytes& Ref(int32_t id) { return Rec(RecordType::MemberReference).I32(id); }
    Bytes& Null() { return Rec(RecordType::ObjectNull); }
    Bytes& End() { return Rec(RecordType::MessageEnd); }
    // ClassWithMembersAndTypes with string-typed members only (the common case in tests).
    Bytes& StringClass(int32_t id, std::string_view name, std::initializer_list<std::string_view> members, int32_t library) {
        Rec(RecordType::ClassWithMembersAndTypes).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        for (auto m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) U8(static_cast<uint8_t>(BinaryType::String));
        return I32(library);
    }
    operator const std::vector<uint8_t>&() const { return data; }
};

}  // namespace TestBytes
