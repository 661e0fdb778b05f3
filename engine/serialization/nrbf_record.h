// Record declarations: one per C++ record type, naming the class as .NET knows it and its
// members in declared order. The same declaration writes the record (nrbf_writer.h), reads it
// back from the object graph (nrbf_reader.h) and maps it from JSON (json_record.h), so the
// three can never disagree on a member's name or order.
//
//   template <> struct Engine::Nrbf::Record<Stage> {
//       static constexpr std::string_view Name = "Rovanter.Stage";
//       static constexpr RecordKind Kind = RecordKind::Class;
//       static constexpr auto Members = std::tuple{Field("key", &Stage::key), ...};
//   };
//
// Member types pick their codec: strings, optional strings, the primitives, DateTime,
// std::vector (a List`1), declared records (classes by reference, structs and enums inline).
// FieldAs<ArrayOf<E>> writes a vector as a plain array instead of a list.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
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

// ---- strings ----

template <>
struct Codec<std::optional<std::string>> {
    using Value = std::optional<std::string>;
    static MemberType Type(Writer&) { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static void Write(Writer& w, const Value& v) { v ? w.String(*v) : w.Null(); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::String) return ctx.WrongType("a string", value);
        if (!ctx.Spend(1 + object->text.size() / 16)) return false;
        out = object->text;
        return true;
    }
    static std::string QualifiedName(Writer&) { return CoreQualified("System.String"); }
    static MemberType ArrayType(Writer&) { return {BinaryType::StringArray, PrimitiveType::None, {}, 0}; }
    static void WriteArray(Writer& w, int32_t id, const std::vector<Value>& items, size_t capacity) {
        w.Record(RecordType::ArraySingleString);
        w.I32(id);
        w.I32(static_cast<int32_t>(capacity));
        int32_t nulls = 0;
        for (const Value& item : items) {
            if (!item) {
                ++nulls;
                continue;
            }
            w.Nulls(nulls);
            nulls = 0;
            w.String(*item);
        }
        w.Nulls(nulls + static_cast<int32_t>(capacity - items.size()));
    }
};

// A string that is never null in memory: null on the wire reads as empty.
template <>
struct Codec<std::string> {
    using Value = std::string;
    static MemberType Type(Writer& w) { return Codec<std::optional<std::string>>::Type(w); }
    static void Write(Writer& w, const Value& v) { w.String(v); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        std::optional<std::string> text;
        if (!Codec<std::optional<std::string>>::Read(ctx, value, text)) return false;
        out = text ? std::move(*text) : std::string();
        return true;
    }
    static std::string QualifiedName(Writer& w) { return Codec<std::optional<std::string>>::QualifiedName(w); }
    static MemberType ArrayType(Writer& w) { return Codec<std::optional<std::string>>::ArrayType(w); }
    static void WriteArray(Writer& w, int32_t id, const std::vector<Value>& items, size_t capacity) {
        w.Record(RecordType::ArraySingleString);
        w.I32(id);
        w.I32(static_cast<int32_t>(capacity));
        for (const Value& item : items) w.String(item);
        w.Nulls(static_cast<int32_t>(capacity - items.size()));
    }
};

// ---- primitives ----

namespace detail {

template <class M>
bool ReadInteger(ReadContext& ctx, const Value& value, M& out) {
    if (value.kind != Value::Kind::Primitive) return ctx.WrongType("an integer", value);
    switch (value.primitive) {
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            if (value.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<M>::max())) return ctx.Fail("integer out of range");
            out = static_cast<M>(value.unsignedInteger);
            return true;
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
            if constexpr (std::is_unsigned_v<M>) {
                if (value.integer < 0 || static_cast<uint64_t>(value.integer) > std::numeric_limits<M>::max()) return ctx.Fail("integer out of range");
            } else {
                if (value.integer < std::numeric_limits<M>::min() || value.integer > std::numeric_limits<M>::max()) return ctx.Fail("integer out of range");
            }
            out = static_cast<M>(value.integer);
            return true;
        default: return ctx.WrongType("an integer", value);
    }
}

template <class M>
void WriteRaw(Writer& w, M v) {
    if constexpr (std::is_same_v<M, bool>) w.Bool(v);
    else if constexpr (std::is_same_v<M, float>) w.F32(v);
    else if constexpr (std::is_same_v<M, double>) w.F64(v);
    else if constexpr (std::is_same_v<M, int32_t>) w.I32(v);
    else if constexpr (std::is_same_v<M, uint32_t>) w.U32(v);
    else if constexpr (std::is_same_v<M, int64_t>) w.I64(v);
    else if constexpr (std::is_same_v<M, uint64_t>) w.U64(v);
    else static_assert(sizeof(M) == 0, "no wire form for this type");
}

}  // namespace detail

template <class M, PrimitiveType P>
struct Primitive {
    using Value = M;
    static constexpr PrimitiveType Wire = P;
    static MemberType Type(Writer&) { return {BinaryType::Primitive, P, {}, 0}; }
    static void Write(Writer& w, const M& v) { detail::WriteRaw<M>(w, v); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, M& out) {
        if (!ctx.Spend(1)) return false;
        if constexpr (std::is_same_v<M, bool>) {
            if (value.kind != Nrbf::Value::Kind::Primitive || value.primitive != PrimitiveType::Boolean) return ctx.WrongType("a Boolean", value);
            out = value.boolean;
            return true;
        } else if constexpr (std::is_floating_point_v<M>) {
            if (value.kind == Nrbf::Value::Kind::Primitive && (value.primitive == PrimitiveType::Single || value.primitive == PrimitiveType::Double)) {
                out = static_cast<M>(value.real);
                return true;
            }
            return ctx.WrongType("a floating-point number", value);
        } else {
            return detail::ReadInteger<M>(ctx, value, out);
        }
    }
    static std::string QualifiedName(Writer&) { return CoreQualified(SystemName()); }
    static MemberType ArrayType(Writer&) { return {BinaryType::PrimitiveArray, P, {}, 0}; }
    static void WriteArray(Writer& w, int32_t id, const std::vector<M>& items, size_t capacity) {
        w.Record(RecordType::ArraySinglePrimitive);
        w.I32(id);
        w.I32(static_cast<int32_t>(capacity));
        w.U8(static_cast<uint8_t>(P));
        for (const M& item : items) detail::WriteRaw<M>(w, item);
        for (size_t i = items.size(); i < capacity; ++i) detail::WriteRaw<M>(w, M{});
    }
    static std::string_view SystemName() {
        switch (P) {
            case PrimitiveType::Boolean: return "System.Boolean";
            case PrimitiveType::Int32: return "System.Int32";
            case PrimitiveType::UInt32: return "System.UInt32";
            case PrimitiveType::Int64: return "System.Int64";
            case PrimitiveType::UInt64: return "System.UInt64";
            case PrimitiveType::Single: return "System.Single";
            default: return "System.Double";
        }
    }
    // A primitive standing alone (a boxed value) is a system class with one member `m_value`.
    static void WriteObject(Writer& w, int32_t id, const M& v) {
        w.ClassHeader(&LayoutKey<Primitive>, [] {
            return ClassLayout{std::string(SystemName()), true, {"m_value"}, {MemberType{BinaryType::Primitive, P, {}, 0}}};
        }, id);
        detail::WriteRaw<M>(w, v);
    }
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, M& out) {
        if (value.kind == Nrbf::Value::Kind::Primitive) return Read(ctx, value, out);
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class || object->classInfo->name != SystemName())
            return ctx.WrongType(SystemName(), value);
        const auto& names = object->classInfo->memberNames;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == "m_value") return Read(ctx, object->values[i], out);
        return ctx.Fail("the boxed value has no m_value");
    }
};

template <> struct Codec<bool> : Primitive<bool, PrimitiveType::Boolean> {};
template <> struct Codec<int32_t> : Primitive<int32_t, PrimitiveType::Int32> {};
template <> struct Codec<uint32_t> : Primitive<uint32_t, PrimitiveType::UInt32> {};
template <> struct Codec<int64_t> : Primitive<int64_t, PrimitiveType::Int64> {};
template <> struct Codec<uint64_t> : Primitive<uint64_t, PrimitiveType::UInt64> {};
template <> struct Codec<float> : Primitive<float, PrimitiveType::Single> {};
template <> struct Codec<double> : Primitive<double, PrimitiveType::Double> {};

template <>
struct Codec<DateTime> {
    using Value = DateTime;
    static MemberType Type(Writer&) { return {BinaryType::Primitive, PrimitiveType::DateTime, {}, 0}; }
    static void Write(Writer& w, const DateTime& v) { w.U64(v.Encoded()); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, DateTime& out) {
        if (value.kind != Nrbf::Value::Kind::Primitive || value.primitive != PrimitiveType::DateTime) return ctx.WrongType("a DateTime", value);
        out = DateTime::FromEncoded(value.unsignedInteger);
        return true;
    }
    // A DateTime standing alone is "System.DateTime" with `ticks` and `dateData` (ticks + kind).
    static void WriteObject(Writer& w, int32_t id, const DateTime& v) {
        w.ClassHeader(&LayoutKey<DateTime>, [] {
            return ClassLayout{"System.DateTime", true, {"ticks", "dateData"},
                               {MemberType{BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
                                MemberType{BinaryType::Primitive, PrimitiveType::UInt64, {}, 0}}};
        }, id);
        w.I64(v.ticks);
        w.U64(v.Encoded());
    }
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, DateTime& out) {
        if (value.kind == Nrbf::Value::Kind::Primitive) return Read(ctx, value, out);
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class || object->classInfo->name != "System.DateTime")
            return ctx.WrongType("System.DateTime", value);
        const auto& names = object->classInfo->memberNames;
        std::optional<int64_t> ticks;
        for (size_t i = 0; i < names.size(); ++i) {
            const Nrbf::Value& member = object->values[i];
            if (names[i] == "dateData") {
                uint64_t data = 0;
                if (!detail::ReadInteger<uint64_t>(ctx, member, data)) return false;
                out = DateTime::FromEncoded(data);
                return true;
            }
            if (names[i] == "ticks") {
                int64_t t = 0;
                if (!detail::ReadInteger<int64_t>(ctx, member, t)) return false;
                ticks = t;
            }
        }
        if (!ticks) return ctx.Fail("the date has neither dateData nor ticks");
        out = DateTime{*ticks, DateTimeKind::Unspecified};
        return true;
    }
};

// ---- declared records ----

template <DeclaredRecord T>
struct Codec<T> {
    using Value = T;
    static constexpr RecordKind Kind = Record<T>::Kind;

    static MemberType Type(Writer& w) { return {BinaryType::Class, PrimitiveType::None, std::string(Record<T>::Name), w.Library()}; }

    static ClassLayout Layout(Writer& w) {
        ClassLayout layout{std::string(Record<T>::Name), false, {}, {}};
        if constexpr (Kind == RecordKind::Enum) {
            layout.memberNames.push_back("value__");
            layout.memberTypes.push_back({BinaryType::Primitive, PrimitiveType::Int32, {}, 0});
        } else {
            std::apply([&](const auto&... field) {
                (layout.memberNames.emplace_back(field.name), ...);
                (layout.memberTypes.push_back(std::remove_cvref_t<decltype(field)>::CodecType::Type(w)), ...);
            }, Record<T>::Members);
        }
        return layout;
    }

    static void WriteObject(Writer& w, int32_t id, const T& v) {
        w.ClassHeader(&LayoutKey<T>, [&w] { return Layout(w); }, id);
        if constexpr (Kind == RecordKind::Enum) {
            w.I32(static_cast<int32_t>(v));
        } else {
            std::apply([&](const auto&... field) {
                (std::remove_cvref_t<decltype(field)>::CodecType::Write(w, v.*(field.member)), ...);
            }, Record<T>::Members);
        }
    }

    static void Write(Writer& w, const T& v) {
        if constexpr (Kind == RecordKind::Class) {
            int32_t id = w.NextId();
            w.Reference(id);
            w.Defer([&w, &v, id] { WriteObject(w, id, v); });
        } else {
            WriteObject(w, w.NextValueId(), v);  // value types travel inline
        }
    }

    static bool Read(ReadContext& ctx, const Nrbf::Value& value, T& out) {
        if (value.IsNull()) {
            out = T{};
            return true;
        }
        if constexpr (Kind == RecordKind::Enum) {
            if (value.kind == Nrbf::Value::Kind::Primitive) {
                int32_t raw = 0;
                if (!detail::ReadInteger<int32_t>(ctx, value, raw)) return false;
                out = static_cast<T>(raw);
                return true;
            }
        }
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class) return ctx.WrongType(Record<T>::Name, value);
        if (object->classInfo->name != Record<T>::Name)
            return ctx.Fail("expected " + std::string(Record<T>::Name) + ", found " + object->classInfo->name);
        ReadContext::Visit visit(ctx, value.object);
        if (!visit.ok) return false;
        const auto& names = object->classInfo->memberNames;
        if constexpr (Kind == RecordKind::Enum) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] != "value__") continue;
                int32_t raw = 0;
                if (!detail::ReadInteger<int32_t>(ctx, object->values[i], raw)) return false;
                out = static_cast<T>(raw);
            }
            return true;
        } else {
            for (size_t i = 0; i < names.size(); ++i) {
                bool ok = true;
                std::apply([&](const auto&... field) {
                    // The first matching declaration reads the member; unknown members are skipped.
                    (void)((MemberNameMatches(names[i], field.name) &&
                            (ok = ReadMember(ctx, field, object->values[i], out), true)) || ...);
                }, Record<T>::Members);
                if (!ok) return false;
            }
            return true;
        }
    }

    template <class F>
    static bool ReadMember(ReadContext& ctx, const F& field, const Nrbf::Value& value, T& out) {
        ReadContext::Segment segment(ctx, field.name);
        return F::CodecType::Read(ctx, value, out.*(field.member));
    }

    static std::string QualifiedName(Writer& w) { return std::string(Record<T>::Name) + ", " + w.LibraryName(); }
    static MemberType ArrayType(Writer& w) { return {BinaryType::Class, PrimitiveType::None, std::string(Record<T>::Name) + "[]", w.Library()}; }

    static void WriteArray(Writer& w, int32_t id, const std::vector<T>& items, size_t capacity) {
        int32_t library = w.Library();
        w.Record(RecordType::BinaryArray);
        w.I32(id);
        w.U8(static_cast<uint8_t>(BinaryArrayType::Single));
        w.I32(1);
        w.I32(static_cast<int32_t>(capacity));
        w.U8(static_cast<uint8_t>(BinaryType::Class));
        w.LengthPrefixed(Record<T>::Name);
        w.I32(library);
        for (const T& item : items) Write(w, item);
        if constexpr (Kind == RecordKind::Class) {
            w.Nulls(static_cast<int32_t>(capacity - items.size()));
        } else {
            // Slots of a value-type array always hold a value, the default one past the size.
            static const T empty{};
            for (size_t i = items.size(); i < capacity; ++i) Write(w, empty);
        }
    }

    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, T& out) { return Read(ctx, value, out); }
};

// ---- arrays and lists ----

namespace detail {

template <class E>
bool ReadElements(ReadContext& ctx, const Object& array, size_t count, std::vector<E>& out) {
    out.clear();
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        ReadContext::Segment segment(ctx, i);
        if (!Codec<E>::Read(ctx, array.values[i], out[i])) return false;
    }
    return true;
}

template <class E>
const Object* ArrayObject(ReadContext& ctx, const Value& value) {
    const Object* object = ctx.doc.Get(value);
    if (!object || object->kind != Object::Kind::Array || object->lengths.size() != 1) {
        ctx.WrongType("a one-dimensional array", value);
        return nullptr;
    }
    return object;
}

}  // namespace detail

// A vector written as a plain .NET array (T[]).
template <class E>
struct ArrayOf {
    using Value = std::vector<E>;
    static MemberType Type(Writer& w) { return Codec<E>::ArrayType(w); }
    static void Write(Writer& w, const Value& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer([&w, &v, id] { Codec<E>::WriteArray(w, id, v, v.size()); });
    }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        out.clear();
        if (value.IsNull()) return true;
        const Object* array = detail::ArrayObject<E>(ctx, value);
        if (!array) return false;
        ReadContext::Visit visit(ctx, value.object);
        return visit.ok && detail::ReadElements(ctx, *array, array->values.size(), out);
    }
};

// A vector written as System.Collections.Generic.List`1 with `_items`, `_size`, `_version`.
template <class E>
struct Codec<std::vector<E>> {
    using Value = std::vector<E>;
    static std::string Name(Writer& w) { return "System.Collections.Generic.List`1[[" + Codec<E>::QualifiedName(w) + "]]"; }
    static MemberType Type(Writer& w) { return {BinaryType::SystemClass, PrimitiveType::None, Name(w), 0}; }

    static void WriteObject(Writer& w, int32_t id, const Value& v) {
        w.ClassHeader(&LayoutKey<Value>, [&w] {
            return ClassLayout{Name(w), true, {"_items", "_size", "_version"},
                               {Codec<E>::ArrayType(w), MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}}};
        }, id);
        int32_t items = w.NextId();
        w.Reference(items);
        w.Defer([&w, &v, items] { Codec<E>::WriteArray(w, items, v, ListCapacity(v.size())); });
        w.I32(static_cast<int32_t>(v.size()));
        w.I32(static_cast<int32_t>(v.size()));  // one change per element added
    }
    static void Write(Writer& w, const Value& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer([&w, &v, id] { WriteObject(w, id, v); });
    }

    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        out.clear();
        if (value.IsNull()) return true;
        const Object* list = ctx.doc.Get(value);
        if (!list || list->kind != Object::Kind::Class) return ctx.WrongType("a list", value);
        const std::string& name = list->classInfo->name;
        if (!IsListOf(name)) return ctx.Fail("expected a list of " + ElementName() + ", found " + name);
        ReadContext::Visit visit(ctx, value.object);
        if (!visit.ok) return false;
        const Nrbf::Value* items = nullptr;
        std::optional<int32_t> size;
        const auto& names = list->classInfo->memberNames;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "_items") items = &list->values[i];
            if (names[i] == "_size") {
                int32_t n = 0;
                if (!detail::ReadInteger<int32_t>(ctx, list->values[i], n)) return false;
                size = n;
            }
        }
        if (!items || !size) return ctx.Fail("the list lacks _items or _size");
        if (*size == 0 && items->IsNull()) return true;
        const Object* array = detail::ArrayObject<E>(ctx, *items);
        if (!array) return false;
        if (*size < 0 || static_cast<size_t>(*size) > array->values.size())
            return ctx.Fail("list size " + std::to_string(*size) + " exceeds its " + std::to_string(array->values.size()) + " slots");
        ReadContext::Visit visitItems(ctx, items->object);
        return visitItems.ok && detail::ReadElements(ctx, *array, static_cast<size_t>(*size), out);
    }
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, Value& out) { return Read(ctx, value, out); }

    // Element names are compared without their library: any assembly name is accepted.
    static std::string ElementName() {
        if constexpr (DeclaredRecord<E>) return std::string(Record<E>::Name);
        else if constexpr (std::is_same_v<E, std::string> || std::is_same_v<E, std::optional<std::string>>) return "System.String";
        else return std::string(Codec<E>::SystemName());
    }
    static bool IsListOf(std::string_view name) {
        constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
        if (!name.starts_with(prefix)) return false;
        std::string element = ElementName();
        name.remove_prefix(prefix.size());
        return name.starts_with(element) && name.size() > element.size() && name[element.size()] == ',';
    }
};

// ---- whole streams ----

template <class T>
std::vector<uint8_t> Serialize(const T& root, const WriterSettings& settings = {}) {
    Writer w(settings);
    int32_t id = w.NextId();
    w.Header(id);
    Codec<T>::WriteObject(w, id, root);
    w.Finish();
    return w.Take();
}

template <class T>
struct Deserialized {
    std::optional<T> value;
    std::string error;
};

template <class T>
Deserialized<T> Deserialize(std::span<const uint8_t> data, const ReadLimits& limits = {}) {
    Deserialized<T> result;
    ReadResult read = ReadDocument(data, limits);
    if (!read.document) {
        result.error = std::move(read.error);
        return result;
    }
    ReadContext ctx(*read.document);
    T value{};
    if (!Codec<T>::ReadObject(ctx, read.document->root, value)) {
        result.error = ctx.Error();
        return result;
    }
    result.value = std::move(value);
    return result;
}

}  // namespace Engine::Nrbf
