// Codecs of the value members: strings (nullable or not), the primitives, DateTime. Each says
// how the member is typed in class metadata, written, read back, and written as an array.
#pragma once

#include "engine/serialization/nrbf_declaration.h"

namespace Engine::Nrbf {

// ---- strings ----

template <>
struct Codec<std::optional<std::string>> {
    using Value = std::optional<std::string>;
    static MemberType Type(Writer&) { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static void Write(Writer& w, const Value& v) {
        // An empty string is written as a string and only an absent one as null, so the two stay
        // distinct when read back.
        if (v) w.String(*v);
        else w.Null();
    }
    // Null clears the member, unlike the JSON reader, which leaves the default in place. On
    // failure `out` keeps its old value, because it is assigned only after every check has passed.
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        if (!value.IsString()) return ctx.WrongType("a string", value);
        // Long texts cost more of the read budget: a length of 40 costs 1 + 2 = 3, and anything
        // under 16 costs 1. The charge comes before the text is fetched and copied.
        if (!ctx.Spend(1 + value.text.length / 16)) return false;
        std::string_view text = ctx.doc.Text(value);
        if (!ctx.CheckText(text, value)) return false;
        out.emplace(text);
        return true;
    }
    static std::string QualifiedName(Writer&) { return CoreQualified("System.String"); }
    static MemberType ArrayType(Writer&) { return {BinaryType::StringArray, PrimitiveType::None, {}, 0}; }
    // `capacity` is the array length on the wire and must be at least items.size(), or the
    // subtraction at the end wraps around. Runs of nulls are gathered and written together: {"a",
    // null, null, "b"} with capacity 6 gives "a", two nulls, "b", two nulls.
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
            // The pending run has to go out before the string, since elements are identified by
            // position alone.
            w.Nulls(nulls);
            nulls = 0;
            w.String(*item);
        }
        // Nulls at the end of the list and unused capacity form one run, so the slots written add
        // up to `capacity`.
        w.Nulls(nulls + static_cast<int32_t>(capacity - items.size()));
    }
};

// A string that is never null in memory: null on the wire reads as empty.
template <>
struct Codec<std::string> {
    using Value = std::string;
    // Metadata is borrowed from the nullable codec, so both kinds of string member look the same
    // on the wire.
    static MemberType Type(Writer& w) { return Codec<std::optional<std::string>>::Type(w); }
    static void Write(Writer& w, const Value& v) { w.String(v); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        // Reading through a temporary keeps `out` unchanged on failure. A null that was read as
        // empty is written back as an empty string, not as null.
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
        // The items themselves are never null here, but unused capacity still is. As above,
        // `capacity` must not be below items.size().
        w.Nulls(static_cast<int32_t>(capacity - items.size()));
    }
};

// ---- primitives ----

namespace detail {

// Accepts any integer width whose value fits M, so an Int64 holding 42 reads into an int32_t. The
// wire type decides which field of Value is used: `unsignedInteger` for the unsigned types and
// Byte, `integer` for the signed ones.
template <class M>
bool ReadInteger(ReadContext& ctx, const Value& value, M& out) {
    if (value.kind != Value::Kind::Primitive) return ctx.WrongType("an integer", value);
    switch (value.primitive) {
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            // The maximum of M is never negative, so the cast keeps its value. A UInt32 of
            // 4294967295 is refused for int32_t and accepted for int64_t.
            if (value.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<M>::max())) return ctx.Fail("integer out of range");
            out = static_cast<M>(value.unsignedInteger);
            return true;
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
            if constexpr (std::is_unsigned_v<M>) {
                // The sign is tested first: -1 cast to uint64_t is 18446744073709551615, which
                // would pass the upper bound when M is uint64_t.
                if (value.integer < 0 || static_cast<uint64_t>(value.integer) > std::numeric_limits<M>::max()) return ctx.Fail("integer out of range");
            } else {
                if (value.integer < std::numeric_limits<M>::min() || value.integer > std::numeric_limits<M>::max()) return ctx.Fail("integer out of range");
            }
            out = static_cast<M>(value.integer);
            return true;
        default: return ctx.WrongType("an integer", value);
    }
}

// Picks the writer by exact type, without conversions, so the bytes written have the width of M.
// The condition of the assertion depends on M, which makes it fire only when an unsupported type
// is actually used.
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

// P is the type announced in metadata and arrays, while M decides how values are written and which
// ones are accepted. The two must describe the same width, or the bytes would not match the
// announced type.
template <class M, PrimitiveType P>
struct Primitive {
    using Value = M;
    static constexpr PrimitiveType Wire = P;
    static MemberType Type(Writer&) { return {BinaryType::Primitive, P, {}, 0}; }
    static void Write(Writer& w, const M& v) { detail::WriteRaw<M>(w, v); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, M& out) {
        // Charged before the type is looked at, so a value of the wrong type costs a unit as well.
        if (!ctx.Spend(1)) return false;
        if constexpr (std::is_same_v<M, bool>) {
            // Strict: an integer 0 or 1 does not pass as a Boolean.
            if (value.kind != Nrbf::Value::Kind::Primitive || value.primitive != PrimitiveType::Boolean) return ctx.WrongType("a Boolean", value);
            out = value.boolean;
            return true;
        } else if constexpr (std::is_floating_point_v<M>) {
            // Single and Double are interchangeable when reading, with a Double rounded to fit a
            // float member. Integers are refused here, although the JSON reader takes them.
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
        // The element type is stated once for the whole array; the elements follow as bare values.
        w.U8(static_cast<uint8_t>(P));
        for (const M& item : items) detail::WriteRaw<M>(w, item);
        // Primitives have no null, so unused capacity is filled with zero values: {7, 8} with
        // capacity 4 writes 7, 8, 0, 0.
        for (size_t i = items.size(); i < capacity; ++i) detail::WriteRaw<M>(w, M{});
    }
    // These names are both written and compared when boxed values are read. Double is covered by
    // the default, so a codec for a further P needs its own case.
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
        // The key's address differs for each instantiation, which keeps the layout of a boxed
        // Int32 apart from that of a boxed Int64. The value written after the header must be of
        // the type the layout declares.
        w.ClassHeader(&LayoutKey<Primitive>, [] {
            return ClassLayout{std::string(SystemName()), true, {"m_value"}, {MemberType{BinaryType::Primitive, P, {}, 0}}};
        }, id);
        detail::WriteRaw<M>(w, v);
    }
    // Takes a bare primitive or a boxed one. The bare form allows other integer widths, but a box
    // must carry exactly this type's class name, so a boxed Int64 is refused for int32_t.
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, M& out) {
        if (value.kind == Nrbf::Value::Kind::Primitive) return Read(ctx, value, out);
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class || object->classInfo->name != SystemName())
            return ctx.WrongType(SystemName(), value);
        const auto& names = object->classInfo->memberNames;
        // Names and values run in parallel, so the index of the name finds the value. Other
        // members are passed over.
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
    // As a member, a date is a single 64-bit value holding ticks and kind together.
    static MemberType Type(Writer&) { return {BinaryType::Primitive, PrimitiveType::DateTime, {}, 0}; }
    static void Write(Writer& w, const DateTime& v) { w.U64(v.Encoded()); }
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, DateTime& out) {
        // A plain Int64 or UInt64 is refused, even though the payload is read from the unsigned
        // field.
        if (value.kind != Nrbf::Value::Kind::Primitive || value.primitive != PrimitiveType::DateTime) return ctx.WrongType("a DateTime", value);
        out = DateTime::FromEncoded(value.unsignedInteger);
        return true;
    }
    // A DateTime standing alone is "System.DateTime" with `ticks` and `dateData` (ticks + kind).
    static void WriteObject(Writer& w, int32_t id, const DateTime& v) {
        // The names, their types and the two writes below must keep the same order, because the
        // values carry no names of their own.
        w.ClassHeader(&LayoutKey<DateTime>, [] {
            return ClassLayout{"System.DateTime", true, {"ticks", "dateData"},
                               {MemberType{BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
                                MemberType{BinaryType::Primitive, PrimitiveType::UInt64, {}, 0}}};
        }, id);
        w.I64(v.ticks);
        w.U64(v.Encoded());
    }
    // Prefers `dateData`, which includes the kind, and falls back to `ticks` when it is absent.
    // The members may come in either order.
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, DateTime& out) {
        if (value.kind == Nrbf::Value::Kind::Primitive) return Read(ctx, value, out);
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class || object->classInfo->name != "System.DateTime")
            return ctx.WrongType("System.DateTime", value);
        const auto& names = object->classInfo->memberNames;
        std::optional<int64_t> ticks;
        for (size_t i = 0; i < names.size(); ++i) {
            const Nrbf::Value& member = object->values[i];
            // Returns at once, so ticks read earlier are dropped and later ones are never looked
            // at.
            if (names[i] == "dateData") {
                uint64_t data = 0;
                if (!detail::ReadInteger<uint64_t>(ctx, member, data)) return false;
                out = DateTime::FromEncoded(data);
                return true;
            }
            if (names[i] == "ticks") {
                int64_t t = 0;
                // Unreadable ticks fail the whole date, even if a `dateData` would have followed.
                if (!detail::ReadInteger<int64_t>(ctx, member, t)) return false;
                ticks = t;
            }
        }
        if (!ticks) return ctx.Fail("the date has neither dateData nor ticks");
        // Ticks alone say nothing about the kind, hence Unspecified.
        out = DateTime{*ticks, DateTimeKind::Unspecified};
        return true;
    }
};

}  // namespace Engine::Nrbf
