// The direct pass of Deserialize: declared records built straight from the bytes, in one pass,
// without the generic object graph in between. Members are decoded into a Value and handed to
// their codec's own Read, so conversions, range checks, the UTF-8 check and the work budget are
// the generic mapping's. What the pass does not take (shared records, references from the graph
// into its records, a layout that does not fit the declaration, any fault) makes it give up, and
// Deserialize reads the stream again through the graph: errors and their messages are always
// the generic path's, and the direct pass only has to be right when it succeeds.
//
// Records come in two places: where they stand (inline structs, a list's array written inside
// it), or later in the stream, referred to by id. For the latter the referring member claims the
// id with a typed reader and the address to fill (nrbf_parser.h). Fields whose codec reads from
// the graph (AssetTypeCodec's shared type object) keep where their value is (a slot, a graph
// object, or the id a forward reference names) and are read once the stream is parsed, as are
// forward references to strings; each record's AfterRead hook follows its late values, children
// before parents. An empty list's `_items`, which .NET shares, is checked at the end too.
#pragma once

#include "engine/serialization/nrbf_list_codec.h"
#include "engine/serialization/nrbf_parser.h"

namespace Engine::Nrbf::detail {

// Which codecs build objects straight from the bytes; the others take values only.
template <class C>
struct Direct {
    static constexpr bool Objects = false;
};

// Keys the member mapping the direct pass keeps in a ClassInfo, apart from the graph mapping's.
template <class T>
inline const char DirectKey = 0;

inline bool IsClassRecord(uint8_t type) {
    return type >= static_cast<uint8_t>(RecordType::ClassWithId) && type <= static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes);
}

inline bool IsArrayRecord(uint8_t type) {
    return type == static_cast<uint8_t>(RecordType::BinaryArray) ||
           (type >= static_cast<uint8_t>(RecordType::ArraySinglePrimitive) && type <= static_cast<uint8_t>(RecordType::ArraySingleString));
}

// Codecs are used with the member type they fill (custom codecs name no Value type).
template <class C, class M>
bool ReadErased(ReadContext& ctx, const Value& value, void* dest) {
    return C::Read(ctx, value, *static_cast<M*>(dest));
}

// A record or a list met as a plain value (a null, mostly) goes through the generic mapping of
// its whole subtree: out of line, or every flattened field reader that can meet one would carry
// its own copy of that mapping (the readers of a list field grew to 150-240 KB each).
template <class C, class M>
[[gnu::noinline]] void DeliverOutOfLine(Parser& p, const Value& value, M& out) {
    if (!C::Read(p.Context(), value, out)) throw GiveUp{};
}

template <class C, class M>
void Deliver(Parser& p, const Value& value, M& out) {
    if constexpr (Direct<C>::Objects) DeliverOutOfLine<C>(p, value, out);
    else if (!C::Read(p.Context(), value, out)) throw GiveUp{};
}

// A value read by its codec once the stream is parsed: the one in a slot, a graph object, or
// whatever an id forward names.
template <class C, class M>
void ReadLater(Parser& p, ReaderScratch::LateRead::From from, uint32_t where, M& out, int mapDepth) {
    if (mapDepth > UINT8_MAX) throw GiveUp{};
    ReaderScratch& scratch = p.Scratch();
    scratch.late.push_back({where, static_cast<uint32_t>(scratch.hooks.size()), from, static_cast<uint8_t>(mapDepth), &out, &ReadErased<C, M>});
}

// The object a record stands for: claimed (entry) or met where it stands (UINT32_MAX). Returns
// its entry.
inline uint32_t Own(Parser& p, int32_t id, const ClassInfo* info, uint32_t claimed) {
    if (claimed == UINT32_MAX) return p.RegisterDirect(id, info);
    ReaderScratch::DirectEntry& entry = p.Scratch().direct[claimed];
    entry.read = nullptr;
    entry.info = info;
    return claimed;
}

// Opens a class record for a typed reader, its type byte read: the limits, the object's id and
// class, and who owns it. Returns the class.
inline const ClassInfo* OpenClassRecord(Parser& p, uint8_t type, int depth, int mapDepth, uint32_t claimed) {
    if (!IsClassRecord(type)) throw GiveUp{};
    p.CheckDepth(depth);
    if (mapDepth >= ReadContext::MaxDepth || !p.Context().Spend(1)) throw GiveUp{};
    int32_t id = p.I32("object id");
    const ClassInfo* info = p.ReadClassInfo(static_cast<RecordType>(type));
    Own(p, id, info, claimed);
    return info;
}

// A value record whose type byte has been read, for codec C, into `out`. `depth` counts records
// nested in the stream (the parser's limit), `mapDepth` the records mapped around this value.
template <class C, class M>
void ReadValueRecord(Parser& p, uint8_t type, M& out, int depth, int mapDepth) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull: Deliver<C>(p, Value::Null(), out); return;
        case RecordType::BinaryObjectString: Deliver<C>(p, p.StringRecord(), out); return;
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType primitive = p.PrimitiveCode("primitive type");
            Deliver<C>(p, p.Primitive(primitive), out);
            return;
        }
        case RecordType::MemberReference: {
            int32_t id = p.I32("referenced id");
            uint32_t entry = p.Entry(id);
            if (entry == 0) {
                if constexpr (Direct<C>::Objects) {
                    if (!p.ClaimNew(id, &Direct<C>::ReadClaimed, &out, -1, mapDepth)) throw GiveUp{};
                } else {
                    ReadLater<C>(p, ReaderScratch::LateRead::From::Id, static_cast<uint32_t>(id), out, mapDepth);
                }
                return;
            }
            uint32_t code = entry - 1;
            if (!(code & Parser::ObjectBit)) {  // a string, in its value slot
                Deliver<C>(p, p.Doc().values[code], out);
                return;
            }
            if (code & Parser::DirectBit) throw GiveUp{};  // a record with two owners, or a cycle
            // An object of the graph: its codec maps it from there, as the generic pass would.
            ReadLater<C>(p, ReaderScratch::LateRead::From::Object, code & ~Parser::ObjectBit, out, mapDepth);
            return;
        }
        default: break;
    }
    if constexpr (Direct<C>::Objects) {
        Direct<C>::ReadRecord(p, type, out, depth, mapDepth, UINT32_MAX);
    } else {
        uint32_t slot = p.AddValues(1);
        p.ReadValueRecordInto(type, slot, depth, false);
        ReadLater<C>(p, ReaderScratch::LateRead::From::Slot, slot, out, mapDepth);
    }
}

// A member of a class record, typed by its metadata (null: the record carried no types).
template <class C, class M>
void ReadMember(Parser& p, const MemberType* member, M& out, int depth, int mapDepth) {
    if (member && member->binaryType == BinaryType::Primitive) {
        Deliver<C>(p, p.Primitive(member->primitive), out);
        return;
    }
    ReadValueRecord<C>(p, p.NextValueRecord(), out, depth, mapDepth);
}

// A member no declared field takes: parsed into the graph, never mapped.
inline void SkipMember(Parser& p, const MemberType* member, int depth) {
    if (member && member->binaryType == BinaryType::Primitive) {
        p.Primitive(member->primitive);
        return;
    }
    p.ReadValueInto(p.AddValues(1), depth, false);
}

// An integer member (a list's size, an enum's value): a primitive, not a reference.
inline Value ReadPrimitiveMember(Parser& p, const MemberType* member) {
    if (member && member->binaryType == BinaryType::Primitive) return p.Primitive(member->primitive);
    if (p.NextValueRecord() != static_cast<uint8_t>(RecordType::MemberPrimitiveTyped)) throw GiveUp{};
    PrimitiveType primitive = p.PrimitiveCode("primitive type");
    return p.Primitive(primitive);
}

// The elements of an array record (type byte read) into `out`, which is empty: the first `size`
// slots (all of them when negative) are mapped, the rest parsed and left.
template <class E>
void ReadItems(Parser& p, uint8_t type, std::vector<E>& out, int64_t size, int depth, int mapDepth, uint32_t claimed) {
    if (!IsArrayRecord(type)) throw GiveUp{};
    p.CheckDepth(depth);
    if (mapDepth >= ReadContext::MaxDepth || !p.Context().Spend(1)) throw GiveUp{};
    int32_t id = p.I32("object id");
    ArrayInfo local;
    ArrayInfo& info = claimed == UINT32_MAX ? local : p.Scratch().directArray;
    info.lengths.clear();
    info.elementType = {};
    size_t total = p.ReadArrayHeader(static_cast<RecordType>(type), info);
    // An array's entry keeps its number of slots: empty ones may be shared (see EmptyList).
    p.Scratch().direct[Own(p, id, nullptr, claimed)].extra = static_cast<int64_t>(total);
    if (info.lengths.size() != 1 || (size >= 0 && static_cast<size_t>(size) > total)) throw GiveUp{};
    size_t count = size < 0 ? total : static_cast<size_t>(size);
    out.resize(count);
    PrimitiveType element = info.elementType.primitive;
    bool primitive = info.elementType.binaryType == BinaryType::Primitive;
    size_t filled = 0;
    while (filled < total) {
        if (primitive) {
            Value value = p.Primitive(element);
            if (filled < count) Deliver<Codec<E>>(p, value, out[filled]);
            ++filled;
            continue;
        }
        uint8_t record = p.NextValueRecord();
        if (record == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) || record == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
            size_t run = record == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? p.U8("null count") : static_cast<size_t>(p.Count("null count"));
            if (run == 0 || run > total - filled) throw GiveUp{};
            for (size_t i = filled; i < std::min(filled + run, count); ++i) Deliver<Codec<E>>(p, Value::Null(), out[i]);
            filled += run;
            continue;
        }
        if (filled < count) ReadValueRecord<Codec<E>>(p, record, out[filled], depth + 1, mapDepth + 1);
        else p.ReadValueRecordInto(record, p.AddValues(1), depth + 1, true);
        ++filled;
    }
}

template <DeclaredRecord T>
struct Direct<Codec<T>> {
    static constexpr bool Objects = true;
    static constexpr RecordKind Kind = Record<T>::Kind;

    static void ReadClaimed(Parser& p, uint8_t type, uint32_t entry) {
        ReaderScratch::DirectEntry claim = p.Scratch().direct[entry];
        ReadRecord(p, type, *static_cast<T*>(claim.dest), 0, claim.mapDepth, entry);
    }

    static void ReadRecord(Parser& p, uint8_t type, T& out, int depth, int mapDepth, uint32_t claimed) {
        const ClassInfo* info = OpenClassRecord(p, type, depth, mapDepth, claimed);
        const auto& names = info->memberNames;
        const auto& types = info->memberTypes;
        if constexpr (Kind == RecordKind::Enum) {
            if (info->name != Record<T>::Name) throw GiveUp{};
            for (size_t i = 0; i < names.size(); ++i) {
                const MemberType* member = types.empty() ? nullptr : &types[i];
                if (names[i] != "value__") {
                    SkipMember(p, member, depth + 1);
                    continue;
                }
                int32_t raw = 0;
                if (!ReadInteger<int32_t>(p.Context(), ReadPrimitiveMember(p, member), raw)) throw GiveUp{};
                out = static_cast<T>(raw);
            }
        } else {
            if (info->mappedType != &DirectKey<T>) Map(info);
            if constexpr (requires { Record<T>::AfterRead(out); }) p.Scratch().hooks.push_back({&RunAfterRead, &out});
            if (info->mappedInOrder) {
                ReadInOrder(p, types.empty() ? nullptr : types.data(), out, depth + 1, mapDepth + 1, FieldSequence{});
                return;
            }
            for (size_t i = 0; i < names.size(); ++i) {
                const MemberType* member = types.empty() ? nullptr : &types[i];
                int field = info->mappedFields[i];
                if (field < 0) SkipMember(p, member, depth + 1);
                else readers[static_cast<size_t>(field)](p, member, out, depth + 1, mapDepth + 1);
            }
        }
    }

    // Which field each wire member fills, once per class; a class whose members would fill a
    // field twice is the generic mapping's.
    static void Map(const ClassInfo* info) {
        if (info->name != Record<T>::Name) throw GiveUp{};
        const auto& names = info->memberNames;
        info->mappedFields.assign(names.size(), -1);
        uint64_t seen = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            int16_t field = Codec<T>::FieldIndex(names[i]);
            if (field < 0) continue;
            if (field >= 64 || (seen >> field & 1)) throw GiveUp{};
            seen |= uint64_t{1} << field;
            info->mappedFields[i] = field;
        }
        bool inOrder = names.size() == FieldSequence::size();
        for (size_t i = 0; inOrder && i < names.size(); ++i) inOrder = info->mappedFields[i] == static_cast<int16_t>(i);
        info->mappedInOrder = inOrder;
        info->mappedType = &DirectKey<T>;
    }

    static void RunAfterRead(void* record) { Nrbf::AfterRead(*static_cast<T*>(record)); }

    using FieldReader = void (*)(Parser&, const MemberType*, T&, int, int);

    // Flattened: the member's whole path (record byte, string, codec) in one function.
    template <size_t I>
    [[gnu::flatten]] static void ReadField(Parser& p, const MemberType* member, T& out, int depth, int mapDepth) {
        const auto& field = std::get<I>(Record<T>::Members);
        using C = typename std::remove_cvref_t<decltype(field)>::CodecType;
        ReadMember<C>(p, member, out.*(field.member), depth, mapDepth);
    }

    template <size_t... I>
    static constexpr std::array<FieldReader, sizeof...(I)> FieldReaders(std::index_sequence<I...>) {
        return {&ReadField<I>...};
    }

    static constexpr size_t FieldCount = [] {
        if constexpr (Kind == RecordKind::Enum) return size_t{0};
        else return std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::Members)>>;
    }();
    using FieldSequence = std::make_index_sequence<FieldCount>;
    static constexpr auto readers = FieldReaders(FieldSequence{});

    // The members as declared, one after the other: the usual layout, read without the member
    // loop and its indirect calls, each member's whole path inlined (a tenth fewer instructions
    // than calling the field readers). Never inlined itself: it stops the flattening at each
    // nested record, which has its own (or the whole tree would be one function).
    template <size_t... I>
    [[gnu::noinline, gnu::flatten]] static void ReadInOrder(Parser& p, const MemberType* types, T& out, int depth, int mapDepth, std::index_sequence<I...>) {
        (ReadField<I>(p, types ? types + I : nullptr, out, depth, mapDepth), ...);
    }
};

// A List`1: its size from `_size`, its elements from the `_items` array (claimed when it comes
// later in the stream, read at once when it stands inside the list after `_size`).
template <class E>
struct Direct<Codec<std::vector<E>>> {
    static constexpr bool Objects = true;
    using List = Codec<std::vector<E>>;
    static constexpr int16_t Items = 0, Size = 1;

    static void ReadClaimed(Parser& p, uint8_t type, uint32_t entry) {
        ReaderScratch::DirectEntry claim = p.Scratch().direct[entry];
        ReadRecord(p, type, *static_cast<std::vector<E>*>(claim.dest), 0, claim.mapDepth, entry);
    }

    static void ReadItemsClaimed(Parser& p, uint8_t type, uint32_t entry) {
        ReaderScratch::DirectEntry claim = p.Scratch().direct[entry];
        ReadItems(p, type, *static_cast<std::vector<E>*>(claim.dest), claim.extra, 0, claim.mapDepth, entry);
    }

    static void ReadRecord(Parser& p, uint8_t type, std::vector<E>& out, int depth, int mapDepth, uint32_t claimed) {
        const ClassInfo* info = OpenClassRecord(p, type, depth, mapDepth, claimed);
        if (info->mappedType != &DirectKey<std::vector<E>>) Map(info);
        out.clear();
        int64_t size = -1;
        int32_t itemsId = 0;
        bool itemsNull = false, itemsRead = false;
        const auto& types = info->memberTypes;
        for (size_t i = 0; i < info->memberNames.size(); ++i) {
            const MemberType* member = types.empty() ? nullptr : &types[i];
            int16_t field = info->mappedFields[i];
            if (field == Size) {
                int32_t n = 0;
                if (!ReadInteger<int32_t>(p.Context(), ReadPrimitiveMember(p, member), n) || n < 0) throw GiveUp{};
                size = n;
            } else if (field == Items) {
                if (member && member->binaryType == BinaryType::Primitive) throw GiveUp{};
                uint8_t record = p.NextValueRecord();
                if (record == static_cast<uint8_t>(RecordType::ObjectNull)) {
                    itemsNull = true;
                } else if (record == static_cast<uint8_t>(RecordType::MemberReference)) {
                    itemsId = p.I32("referenced id");
                } else if (size >= 0) {
                    ReadItems(p, record, out, size, depth + 1, mapDepth + 1, UINT32_MAX);
                    itemsRead = true;
                } else {
                    throw GiveUp{};
                }
            } else {
                SkipMember(p, member, depth + 1);
            }
        }
        if (itemsRead) return;
        if (itemsNull) {
            if (size != 0) throw GiveUp{};
            return;
        }
        if (size == 0) {
            // .NET shares one empty array among the empty lists of a type: nothing to fill, so
            // no claim; whether the id names an array is checked once the stream is parsed.
            p.Scratch().emptyLists.push_back({itemsId, mapDepth + 1});
            return;
        }
        if (!p.Claim(itemsId, &ReadItemsClaimed, &out, size, mapDepth + 1)) throw GiveUp{};
    }

    // Where `_items` and `_size` are; a class without them, or with either twice, is the
    // generic mapping's.
    static void Map(const ClassInfo* info) {
        if (!List::IsListOf(info->name)) throw GiveUp{};
        const auto& names = info->memberNames;
        info->mappedFields.assign(names.size(), -1);
        int items = 0, sizes = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "_items") {
                info->mappedFields[i] = Items;
                ++items;
            } else if (names[i] == "_size") {
                info->mappedFields[i] = Size;
                ++sizes;
            }
        }
        if (items != 1 || sizes != 1) throw GiveUp{};
        info->mappedType = &DirectKey<std::vector<E>>;
    }
};

template <class E>
struct Direct<ArrayOf<E>> {
    static constexpr bool Objects = true;

    static void ReadClaimed(Parser& p, uint8_t type, uint32_t entry) {
        ReaderScratch::DirectEntry claim = p.Scratch().direct[entry];
        ReadRecord(p, type, *static_cast<std::vector<E>*>(claim.dest), 0, claim.mapDepth, entry);
    }

    static void ReadRecord(Parser& p, uint8_t type, std::vector<E>& out, int depth, int mapDepth, uint32_t claimed) {
        out.clear();
        ReadItems(p, type, out, -1, depth, mapDepth, claimed);
    }
};

// What the graph's mapping checks of an empty list's `_items`: a one-dimensional array, not
// being mapped already (an empty array never is, nor is one of the graph: the records around a
// direct one are all direct), within the depth and the budget.
inline void CheckEmptyList(Parser& p, ReadContext& ctx, const ReaderScratch::EmptyList& list) {
    uint32_t entry = p.Entry(list.itemsId);
    if (entry == 0 || list.mapDepth >= ReadContext::MaxDepth || !ctx.Spend(1)) throw GiveUp{};
    if (Parser::IsDirect(entry)) {
        const ReaderScratch::DirectEntry& items = p.Scratch().direct[Parser::DirectIndex(entry)];
        if (items.info || items.extra != 0) throw GiveUp{};
        return;
    }
    std::optional<Value> value = p.FindId(list.itemsId);
    const Object* array = p.Doc().Get(*value);
    if (!array || array->kind != Object::Kind::Array || array->array->lengths.size() != 1) throw GiveUp{};
}

inline void ReadLate(Parser& p, ReadContext& ctx, const ReaderScratch::LateRead& late) {
    using From = ReaderScratch::LateRead::From;
    Value value;
    if (late.from == From::Object) {
        value = Value::Ref(late.where);
    } else if (late.from == From::Slot) {
        value = p.Doc().values[late.where];
    } else {
        // A forward reference: to an id never defined, or to a record the direct pass built,
        // the generic pass says what is wrong.
        std::optional<Value> target = p.FindId(static_cast<int32_t>(late.where));
        if (!target) throw GiveUp{};
        value = *target;
    }
    ctx.ResumeAt(late.mapDepth);
    if (!late.read(ctx, value, late.dest)) throw GiveUp{};
}

// How the last Deserialize on this thread read its stream, for tests.
enum class ReadPath : uint8_t { None, Direct, Generic };
inline thread_local ReadPath lastReadPath = ReadPath::None;

// Reads `data` into `out` by the direct pass; false when it gave up (`out` is then to be
// discarded). Leaves `scratch` reset.
template <class T>
bool ReadDirect(std::span<const uint8_t> data, const ReadLimits& limits, ReaderScratch& scratch, T& out) {
    scratch.Reset();
    bool ok = false;
    try {
        Parser parser(data, limits, true, scratch);
        ReadContext ctx(scratch.document);
        parser.StartDirect(ctx, &Direct<Codec<T>>::ReadClaimed, &out);
        parser.Run();
        ctx.CoverObjects();
        for (const ReaderScratch::EmptyList& list : scratch.emptyLists) CheckEmptyList(parser, ctx, list);
        // A late value belongs to a record whose hook (if any) was queued before it, and must be
        // in place when that hook and its parents' run; hooks run children first. Both lists are
        // walked backwards together, so each record's late values and hook come one after the
        // other, while the record is still in the cache.
        size_t late = scratch.late.size();
        for (size_t hook = scratch.hooks.size(); hook-- > 0;) {
            while (late > 0 && scratch.late[late - 1].hooks > hook) ReadLate(parser, ctx, scratch.late[--late]);
            scratch.hooks[hook].run(scratch.hooks[hook].dest);
        }
        while (late > 0) ReadLate(parser, ctx, scratch.late[--late]);
        ok = true;
    } catch (const ParseError&) {
        ok = false;
    } catch (const GiveUp&) {
        ok = false;
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    scratch.Reset();
    return ok;
}

}  // namespace Engine::Nrbf::detail
