// Codecs of vectors: a .NET List`1 (`_items` of the list's capacity, `_size`, `_version`) by
// default, or a plain array through FieldAs<ArrayOf<E>>.
#pragma once

#include "engine/serialization/nrbf_record_codec.h"

namespace Engine::Nrbf {

// ---- arrays and lists ----

namespace detail {

// The count must not exceed the array's slots, as values are indexed without a check; both callers
// see to that. Reading stops at the first element its codec refuses, leaving the rest of the
// vector at default values.
template <class E>
bool ReadElements(ReadContext& ctx, const Object& array, size_t count, std::vector<E>& out) {
    out.clear();
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!Codec<E>::Read(ctx, array.values[i], out[i])) return ctx.FailedAt(i);
    }
    return true;
}

// On a null result WrongType has already been called, so callers just return false. The array's
// declared element type is not looked at here; each element is judged by its codec as it is read.
template <class E>
const Object* ArrayObject(ReadContext& ctx, const Value& value) {
    const Object* object = ctx.doc.Get(value);
    if (!object || object->kind != Object::Kind::Array || object->array->lengths.size() != 1) {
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
    // The slot count equals the element count, so a plain array has no spare slots, unlike the one
    // behind a list.
    static void WriteWhole(Writer& w, int32_t id, const Value& v) { Codec<E>::WriteArray(w, id, v, v.size()); }
    static MemberType Type(Writer& w) { return Codec<E>::ArrayType(w); }
    // Only a reference goes out here. The array itself is handed to Defer under the same id, which
    // is what ties the two together.
    static void Write(Writer& w, const Value& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer<Value, &WriteWhole>(v, id);
    }
    // Null reads as an empty vector, so the two cannot be told apart afterwards.
    static bool Read(ReadContext& ctx, const Nrbf::Value& value, Value& out) {
        out.clear();
        if (value.IsNull()) return true;
        const Object* array = detail::ArrayObject<E>(ctx, value);
        if (!array) return false;
        // A named local, so that it lives until the elements have been read; its ok is tested
        // before any of them is touched.
        ReadContext::Visit visit(ctx, value.object);
        return visit.ok && detail::ReadElements(ctx, *array, array->values.size(), out);
    }
};

// A vector written as System.Collections.Generic.List`1 with `_items`, `_size`, `_version`.
template <class E>
struct Codec<std::vector<E>> {
    using Value = std::vector<E>;
    // The element name must have a comma and its library after it, since IsListOf looks for that
    // comma when the list is read back.
    static std::string Name(Writer& w) { return "System.Collections.Generic.List`1[[" + Codec<E>::QualifiedName(w) + "]]"; }
    static MemberType Type(Writer& w) { return {BinaryType::SystemClass, PrimitiveType::None, Name(w), 0}; }

    static void WriteObject(Writer& w, int32_t id, const Value& v) {
        // The layout fixes the order of what follows: the reference for _items, then _size, then
        // _version. Changing one side without the other would make a reader take one member for
        // another.
        w.ClassHeader(&LayoutKey<Value>, [&w] {
            return ClassLayout{Name(w), true, {"_items", "_size", "_version"},
                               {Codec<E>::ArrayType(w), MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}}};
        }, id);
        int32_t items = w.NextId();
        w.Reference(items);
        // The elements form an array record with an id of its own, apart from the list object.
        w.Defer<Value, &WriteItems>(v, items);
        // The real element count. The array is written with ListCapacity slots, so this number
        // tells a reader where the elements end.
        w.I32(static_cast<int32_t>(v.size()));
        w.I32(static_cast<int32_t>(v.size()));  // one change per element added
    }
    static void WriteItems(Writer& w, int32_t id, const Value& v) { Codec<E>::WriteArray(w, id, v, ListCapacity(v.size())); }
    static void Write(Writer& w, const Value& v) {
        int32_t id = w.NextId();
        w.Reference(id);
        w.Defer<Value, &WriteObject>(v, id);
    }

    // Members are looked up by name, so their order does not matter and others, such as _version,
    // are ignored. The list and its array are separate objects and each gets its own Visit.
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
        // Optional so that a missing _size can be told from a size of 0.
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
        // An empty list may come without an array. With size 0 and an array present, the checks
        // below still run.
        if (*size == 0 && items->IsNull()) return true;
        const Object* array = detail::ArrayObject<E>(ctx, *items);
        if (!array) return false;
        // Spare slots are normal: size 3 over 4 slots reads the first three, while size 5 over 4
        // slots fails. A negative size fails with the same message.
        if (*size < 0 || static_cast<size_t>(*size) > array->values.size())
            return ctx.Fail("list size " + std::to_string(*size) + " exceeds its " + std::to_string(array->values.size()) + " slots");
        ReadContext::Visit visitItems(ctx, items->object);
        return visitItems.ok && detail::ReadElements(ctx, *array, static_cast<size_t>(*size), out);
    }
    static bool ReadObject(ReadContext& ctx, const Nrbf::Value& value, Value& out) { return Read(ctx, value, out); }

    // Element names are compared without their library: any assembly name is accepted.
    static std::string ElementName() {
        // A plain and an optional string share one name, as a .NET string may be null anyway.
        if constexpr (DeclaredRecord<E>) return std::string(Record<E>::Name);
        else if constexpr (std::is_same_v<E, std::string> || std::is_same_v<E, std::optional<std::string>>) return "System.String";
        else return std::string(Codec<E>::SystemName());
    }
    static bool IsListOf(std::string_view name) {
        constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
        if (!name.starts_with(prefix)) return false;
        std::string element = ElementName();
        name.remove_prefix(prefix.size());
        // The comma must follow the element name at once, or an element called Item would also
        // accept a list of ItemStack. The size test comes first to keep the index in range.
        return name.starts_with(element) && name.size() > element.size() && name[element.size()] == ',';
    }
};

}  // namespace Engine::Nrbf
