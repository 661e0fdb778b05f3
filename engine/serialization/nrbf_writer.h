// Writer of MS-NRBF streams in the shapes .NET's BinaryFormatter produces: the library record
// before the first class that needs it, full class metadata once per class and ClassWithId
// after, repeated strings as references, referenced objects written after the object that
// refers to them (in the order they were met), runs of nulls in arrays. Record declarations
// (nrbf_record.h) drive it; nothing here knows a record type.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf_document.h"
#include "engine/serialization/nrbf_format.h"
#include "engine/serialization/string_table.h"

namespace Engine::Nrbf {

struct WriterSettings {
    // Library (assembly) name of our own classes, in the library record and in generic type
    // names; a .NET reader must find an assembly of that name to accept the file.
    std::string libraryName{DefaultLibraryName};
};

struct ClassLayout {
    std::string name;
    bool system = false;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

class Writer;

// Asks for every cache line of [data, data + size): a path of 60 bytes or more spans two or
// three lines, and hashing it would wait for each line not asked for. The empty volatile asm is
// the call's effect: GCC takes a function that only prefetches for one without effects and
// drops every call to it, prefetches and all (the prefetches of the writer's queue never ran).
inline void PrefetchBytes(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(p + at);
    if (size > 0) __builtin_prefetch(p + size - 1);
    asm volatile("");
}

// A write of a referenced object, queued until the object referring to it is done.
struct DeferredWrite {
    void (*write)(Writer&, const void*, int32_t);
    // Asks for the object's memory ahead of its write (see Writer::Finish); may be null.
    void (*prefetch)(const void*, int stage);
    const void* object;
    int32_t id;
};

// The writer's working tables. Serialize keeps them from one file to the next: a big file then
// writes into warm memory instead of faulting in fresh pages for every table and every growth
// step, which made the cost per string climb with the size of the file. They hold nothing of
// a file once the writer gives them back.
struct WriterTables {
    StringTable strings;
    std::unordered_map<const void*, int32_t> metadata;
    std::unordered_map<const void*, int32_t> shared;
    std::vector<DeferredWrite> deferred;

    void Clear();

    // The thread's spare tables, shared by the writes of every root type: taken for a write,
    // given back after it. A write nested in another (none today) starts from empty ones.
    static WriterTables TakeSpare();
    static void GiveBack(WriterTables tables);
};

class Writer {
public:
    explicit Writer(WriterSettings settings = {}, WriterTables tables = {});
    // The tables, emptied, for the next writer.
    WriterTables TakeTables();

    // Room for a stream of about this size and string count, so that writing never copies.
    void Reserve(size_t bytes, size_t strings);
    size_t StringCount() const { return tables_.strings.Size(); }

    const std::string& LibraryName() const { return settings_.libraryName; }

    int32_t NextId() { return nextId_++; }
    int32_t NextValueId() { return -(nextValueId_++); }
    // Id of our library; writes its record on first use, so call it before the record using it.
    int32_t Library();

    void Header(int32_t rootId);
    // Writes the record that opens a class object. `key` identifies the class (one static per
    // declared type); the layout is built, and the full metadata written, only the first time.
    template <class MakeLayout>
    void ClassHeader(const void* key, MakeLayout&& makeLayout, int32_t id) {
        if (!KnownClass(key, id)) NewClass(key, makeLayout(), id);
    }

    void U8(uint8_t v) { out_.push_back(v); }
    void Bool(bool v) { out_.push_back(v ? 1 : 0); }
    void I32(int32_t v) { Raw(&v, sizeof v); }
    void U32(uint32_t v) { Raw(&v, sizeof v); }
    void I64(int64_t v) { Raw(&v, sizeof v); }
    void U64(uint64_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    void F64(double v) { Raw(&v, sizeof v); }
    void LengthPrefixed(std::string_view text);
    void Record(RecordType type) { out_.push_back(static_cast<uint8_t>(type)); }

    // A string value: BinaryObjectString the first time, a reference to it afterwards. The
    // text must outlive the writer (it is the key that finds the repeats).
    // Returns the string's id (the first copy's, for a repeat).
    int32_t String(std::string_view text);
    // A string member of a record. Such members mostly repeat the previous record's value for
    // the same member (a type, a language, a group), so each member remembers its last text
    // and id: a repeat of it is a reference at the cost of one comparison with text still in
    // cache, without hashing or a table lookup. `member` identifies the member (MemberKey).
    void MemberString(const void* member, std::string_view text) {
        Memo& memo = memo_[reinterpret_cast<uintptr_t>(member) % MemoSlots];
        if (memo.member == member && memo.size == text.size() && SameBytes(memo.data, text.data(), text.size())) {
            Reference(memo.id);
            return;
        }
        memo = {member, text.data(), text.size(), String(text)};
    }
    void Null() { Record(RecordType::ObjectNull); }
    void Nulls(int32_t count);  // a run of array slots
    void Reference(int32_t id);

    // One object written once and referenced everywhere (as .NET shares a type object): true
    // with its id when `key` was seen before; false with a new id to write it under.
    bool Shared(const void* key, int32_t& id);

    // Queues the writing of a referenced object; queued objects follow the current one, in the
    // order they were queued. `object` must outlive Finish().
    template <class T, void (*WriteObject)(Writer&, int32_t, const T&)>
    void Defer(const T& object, int32_t id) {
        tables_.deferred.push_back({[](Writer& w, const void* p, int32_t i) { WriteObject(w, i, *static_cast<const T*>(p)); }, nullptr, &object, id});
    }
    // The same, with `Prefetch` called twice before the object is written: with stage 0 (touch
    // the object), then 1 (touch what it points to).
    template <class T, void (*WriteObject)(Writer&, int32_t, const T&), void (*Prefetch)(const T&, int)>
    void Defer(const T& object, int32_t id) {
        tables_.deferred.push_back({[](Writer& w, const void* p, int32_t i) { WriteObject(w, i, *static_cast<const T*>(p)); },
                                    [](const void* p, int stage) { Prefetch(*static_cast<const T*>(p), stage); }, &object, id});
    }
    // Writes every queued object (and what they queue), then the end record.
    void Finish();

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    using Deferred = DeferredWrite;

    void Raw(const void* data, size_t size);
    void MemberTypeInfo(const MemberType& type);
    bool KnownClass(const void* key, int32_t id);
    void NewClass(const void* key, const ClassLayout& layout, int32_t id);

    struct Memo {
        const void* member = nullptr;
        const char* data = nullptr;
        size_t size = 0;
        int32_t id = 0;
    };
    static constexpr size_t MemoSlots = 64;  // member keys are consecutive bytes: few collide

    WriterSettings settings_;
    Memo memo_[MemoSlots];
    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    int32_t nextValueId_ = 1;
    int32_t libraryId_ = 0;
    WriterTables tables_;  // the queue of deferred writes is written from deferredNext_ on
    size_t deferredNext_ = 0;
};

}  // namespace Engine::Nrbf
