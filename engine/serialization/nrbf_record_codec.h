// Codec of declared records: classes travel by reference and are written after the object
// that refers to them; structs and enums travel inline with negative ids, as .NET writes them.
#pragma once

#include "engine/serialization/nrbf_codecs.h"

namespace Engine::Nrbf {

// ---- declared records ----

template <DeclaredRecord T>
struct Codec<T> {
    using Value = T;
    static constexpr RecordKind Kind = Record<T>::Kind;

    // Library() writes the library record on its first use, so this must run before the record
    // holding the type is opened. ClassHeader builds the layout first for that reason.
    static MemberType Type(Writer& w) { return {BinaryType::Class, PrimitiveType::None, std::string(Record<T>::Name), w.Library()}; }

    static ClassLayout Layout(Writer& w) {
        ClassLayout layout{std::string(Record<T>::Name), false, {}, {}};
        if constexpr (Kind == RecordKind::Enum) {
            // An enum goes out as a class with one Int32 member, value__, which Read looks up by
            // that name.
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

    // The first object of a type carries the names and types from Layout, and later ones only
    // point at its id: if two structs of one type open a stream, they get ids -1 and -2, and the
    // second names -1 as its metadata.
    static void WriteObject(Writer& w, int32_t id, const T& v) {
        w.ClassHeader(&LayoutKey<T>, [&w] { return Layout(w); }, id);
        if constexpr (Kind == RecordKind::Enum) {
            w.I32(static_cast<int32_t>(v));
        } else {
            // Member values carry no names, so they must follow the order of Layout; both walk
            // Record<T>::Members.
            WriteMembers(w, v, std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::Members)>>>{});
        }
    }

    template <size_t... I>
    static void WriteMembers(Writer& w, const T& v, std::index_sequence<I...>) {
        (WriteMember<I>(w, v), ...);
    }

    template <size_t I>
    static void WriteMember(Writer& w, const T& v) {
        const auto& field = std::get<I>(Record<T>::Members);
        using C = typename std::remove_cvref_t<decltype(field)>::CodecType;
        const auto& member = v.*(field.member);
        // Plain and optional strings bypass their codec so that MemberString can compare them with
        // the last text of the same field.
        if constexpr (std::is_same_v<C, Codec<std::string>>) {
            w.MemberString(&MemberKey<T, I>, member);
        } else if constexpr (std::is_same_v<C, Codec<std::optional<std::string>>>) {
            if (member) w.MemberString(&MemberKey<T, I>, *member);
            else w.Null();
        } else {
            C::Write(w, member);
        }
    }

    // Stage 0 may only use the address, since reading a field here would wait for the very memory
    // being asked for. Stage 1 comes some objects later and follows the string pointers; members
    // of other types are left out.
    static void Prefetch(const T& v, int stage) {
        if (stage == 0) {
            PrefetchBytes(&v, sizeof(T));
            return;
        }
        std::apply([&v](const auto&... field) {
            auto text = [](const auto& member) {
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (std::is_same_v<M, std::string>) PrefetchBytes(member.data(), member.size());
                else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
                    if (member) PrefetchBytes(member->data(), member->size());
                }
            };
            (text(v.*(field.member)), ...);
        }, Record<T>::Members);
    }

    static void Write(Writer& w, const T& v) {
        if constexpr (Kind == RecordKind::Class) {
            // The id is taken now so that the reference can precede its object. Defer keeps the
            // address of v, so v must stay in place until Finish: a temporary or a reallocated
            // vector element would leave it dangling.
            int32_t id = w.NextId();
            w.Reference(id);
            w.Defer<T, &WriteObject, &Prefetch>(v, id);
        } else {
            WriteObject(w, w.NextValueId(), v);  // value types travel inline
        }
    }

    static bool Read(ReadContext& ctx, const Nrbf::Value& value, T& out) {
        if (value.IsNull()) {
            // Null replaces whatever out held with a default T, and AfterRead is not run for it.
            out = T{};
            return true;
        }
        if constexpr (Kind == RecordKind::Enum) {
            // An enum may arrive as a bare primitive or as an object holding value__; the second
            // form falls through to the object path below.
            if (value.kind == Nrbf::Value::Kind::Primitive) {
                int32_t raw = 0;
                if (!detail::ReadInteger<int32_t>(ctx, value, raw)) return false;
                out = static_cast<T>(raw);
                return true;
            }
        }
        const Object* object = ctx.doc.Get(value);
        if (!object || object->kind != Object::Kind::Class) return ctx.WrongType(Record<T>::Name, value);
        // A class already mapped onto T has had its name checked.
        if (object->classInfo->mappedType != &LayoutKey<T> && object->classInfo->name != Record<T>::Name)
            return ctx.Fail("expected " + std::string(Record<T>::Name) + ", found " + object->classInfo->name);
        // The mark lasts until Read returns, so a member leading back here fails as a cycle, while
        // two siblings sharing one object both read it, each spending budget.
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
            const ClassInfo* info = object->classInfo;
            // Wire names are resolved once and kept in the class info until another T maps it.
            // With fields A, B declared and X, B, A on the wire, mappedFields becomes -1, 1, 0.
            if (info->mappedType != &LayoutKey<T>) {
                info->mappedFields.assign(names.size(), -1);
                for (size_t i = 0; i < names.size(); ++i) info->mappedFields[i] = FieldIndex(names[i]);
                info->mappedType = &LayoutKey<T>;
            }
            using Indexes = std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::Members)>>>;
            static constexpr auto readers = FieldReaders(Indexes{});
            // Wire order drives the loop, so a declared field the wire lacks keeps what out
            // already had. The first failing member ends the read before AfterRead.
            for (size_t i = 0; i < names.size(); ++i) {
                int field = info->mappedFields[i];  // unknown members are skipped
                if (field >= 0 && !readers[static_cast<size_t>(field)](ctx, object->values[i], out)) return false;
            }
            Nrbf::AfterRead(out);
            return true;
        }
    }

    // The first declaration whose name matches the wire member, or -1.
    static int16_t FieldIndex(std::string_view wire) {
        int16_t found = -1, index = 0;
        std::apply([&](const auto&... field) {
            ([&] {
                // The fold cannot stop early, so the test on found is what keeps the first match.
                if (found < 0 && MemberNameMatches(wire, field.name)) found = index;
                ++index;
            }(), ...);
        }, Record<T>::Members);
        return found;
    }

    using FieldReader = bool (*)(ReadContext&, const Nrbf::Value&, T&);

    template <size_t I>
    static bool ReadField(ReadContext& ctx, const Nrbf::Value& value, T& out) {
        return ReadMember(ctx, std::get<I>(Record<T>::Members), value, out);
    }

    // One reader per declared field, indexed like the declaration.
    template <size_t... I>
    static constexpr std::array<FieldReader, sizeof...(I)> FieldReaders(std::index_sequence<I...>) {
        return {&ReadField<I>...};
    }

    template <class F>
    static bool ReadMember(ReadContext& ctx, const F& field, const Nrbf::Value& value, T& out) {
        // FailedIn returns false, so the || both adds this field's name to the error path and
        // passes the failure up.
        return F::CodecType::Read(ctx, value, out.*(field.member)) || ctx.FailedIn(field.name);
    }

    static std::string QualifiedName(Writer& w) { return std::string(Record<T>::Name) + ", " + w.LibraryName(); }
    static MemberType ArrayType(Writer& w) { return {BinaryType::Class, PrimitiveType::None, std::string(Record<T>::Name) + "[]", w.Library()}; }

    static void WriteArray(Writer& w, int32_t id, const std::vector<T>& items, size_t capacity) {
        // Fetched before the array record opens, as a first call would otherwise write the library
        // record into the middle of it.
        int32_t library = w.Library();
        w.Record(RecordType::BinaryArray);
        w.I32(id);
        w.U8(static_cast<uint8_t>(BinaryArrayType::Single));
        w.I32(1);
        // The declared length is capacity, which must not be below items.size() because every item
        // is written. Three class items in a capacity of 4 give three references and one null.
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

}  // namespace Engine::Nrbf
