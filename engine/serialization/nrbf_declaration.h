// Record declarations' vocabulary (see nrbf_record.h for how to declare a record): the Record
// trait, the Field descriptors and the Codec template that member types specialise.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serialization/nrbf_document.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/nrbf_writer.h"
#include "engine/serialization/read_context.h"

namespace Engine::Nrbf {

enum class RecordKind { Class, Struct, Enum };

template <class T>
struct Record;

template <class T>
concept DeclaredRecord = requires {
    { Record<T>::Name } -> std::convertible_to<std::string_view>;
    Record<T>::Kind;
};

template <class M, class Enable = void>
struct Codec;

// A declaration may name `static void AfterRead(T&)`: run-time members derived from the ones
// just read (a kind parsed from a type string, say), run by every reader of T, binary or JSON,
// so that no record comes in without them.
template <class T>
void AfterRead(T& record) {
    if constexpr (requires { Record<T>::AfterRead(record); }) Record<T>::AfterRead(record);
}

template <class C, class M, class CodecT>
struct FieldDesc {
    using Class = C;
    using Type = M;
    using CodecType = CodecT;
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr auto Field(std::string_view name, M C::*member) {
    return FieldDesc<C, M, Codec<M>>{name, member};
}

template <class CodecT, class C, class M>
constexpr auto FieldAs(std::string_view name, M C::*member) {
    return FieldDesc<C, M, CodecT>{name, member};
}

// One distinct address per class, keying the writer's metadata cache.
template <class T>
inline const char LayoutKey = 0;

// One distinct address per declared member, keying the writer's memory of its last string.
template <class T, size_t I>
inline const char MemberKey = 0;

// Auto-properties reach the wire as "<Name>k__BackingField"; both spellings match a declaration.
inline bool MemberNameMatches(std::string_view wire, std::string_view declared) {
    if (wire == declared) return true;
    constexpr std::string_view suffix = ">k__BackingField";
    return wire.size() == declared.size() + 1 + suffix.size() && wire.front() == '<' &&
           wire.substr(1, declared.size()) == declared && wire.ends_with(suffix);
}

inline std::string CoreQualified(std::string_view name) {
    return std::string(name) + ", " + std::string(CoreLibraryName);
}

// Capacity a .NET list has after its elements were added one by one.
inline size_t ListCapacity(size_t size) {
    return size == 0 ? 0 : std::max<size_t>(4, std::bit_ceil(size));
}

}  // namespace Engine::Nrbf
