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

#include "engine/serialization/nrbf_codecs.h"
#include "engine/serialization/nrbf_declaration.h"
#include "engine/serialization/nrbf_direct.h"
#include "engine/serialization/nrbf_list_codec.h"
#include "engine/serialization/nrbf_record_codec.h"

namespace Engine::Nrbf {

// ---- whole streams ----

// Size of the last stream written for a root type: files of one kind have similar sizes, so
// the next one reserves that much (plus a margin) and never copies while it grows.
template <class T>
struct SizeHint {
    static inline std::atomic<size_t> bytes{0};
    static inline std::atomic<size_t> strings{0};
};

template <class T>
std::vector<uint8_t> Serialize(const T& root, const WriterSettings& settings = {}) {
    Writer w(settings, WriterTables::TakeSpare());
    size_t bytes = SizeHint<T>::bytes.load(std::memory_order_relaxed);
    size_t strings = SizeHint<T>::strings.load(std::memory_order_relaxed);
    w.Reserve(bytes + bytes / 8, strings + strings / 8);
    int32_t id = w.NextId();
    w.Header(id);
    Codec<T>::WriteObject(w, id, root);
    w.Finish();
    SizeHint<T>::strings.store(w.StringCount(), std::memory_order_relaxed);
    std::vector<uint8_t> out = w.Take();
    SizeHint<T>::bytes.store(out.size(), std::memory_order_relaxed);
    WriterTables::GiveBack(w.TakeTables());
    return out;
}

template <class T>
struct Deserialized {
    std::optional<T> value;
    std::string error;
};

namespace detail {

// The generic way: the whole graph first, then the records mapped from it.
template <class T>
Deserialized<T> DeserializeGeneric(std::span<const uint8_t> data, const ReadLimits& limits, ReaderScratch& scratch) {
    Deserialized<T> result;
    lastReadPath = ReadPath::Generic;
    // The graph lives only during this call, so it may borrow `data`.
    result.error = ReadInto(data, limits, true, scratch);
    if (!result.error.empty()) return result;
    {
        ReadContext ctx(scratch.document);
        T value{};
        if (Codec<T>::ReadObject(ctx, scratch.document.root, value)) result.value = std::move(value);
        else result.error = ctx.Error();
    }
    scratch.Reset();
    return result;
}

// The thread's reader tables, kept from one read to the next.
inline ReaderScratch& ThreadScratch() {
    thread_local ReaderScratch scratch;
    return scratch;
}

}  // namespace detail

// Records are read in one pass straight from the bytes where the stream has the shape our
// writer and .NET give it; any other stream (shared records, say) and every faulty one is read
// through the generic graph, whose results and messages are the reference.
template <class T>
Deserialized<T> Deserialize(std::span<const uint8_t> data, const ReadLimits& limits = {}) {
    detail::ReaderScratch& scratch = detail::ThreadScratch();
    if constexpr (detail::Direct<Codec<T>>::Objects) {
        T value{};
        if (detail::ReadDirect(data, limits, scratch, value)) {
            detail::lastReadPath = detail::ReadPath::Direct;
            Deserialized<T> result;
            result.value = std::move(value);
            return result;
        }
    }
    return detail::DeserializeGeneric<T>(data, limits, scratch);
}

}  // namespace Engine::Nrbf
