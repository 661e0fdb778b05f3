#include "engine/serialization/nrbf_writer.h"

#include <cstring>

namespace Engine::Nrbf {

void WriterTables::Clear() {
    strings.Clear();
    metadata.clear();
    shared.clear();
    deferred.clear();
    constexpr size_t KeepDeferred = size_t{1} << 21;  // 48 MB; a queue that grew beyond goes back
    if (deferred.capacity() > KeepDeferred) deferred.shrink_to_fit();
}

namespace {
thread_local WriterTables spareTables;
}

WriterTables WriterTables::TakeSpare() {
    return std::move(spareTables);
}

void WriterTables::GiveBack(WriterTables tables) {
    tables.Clear();
    spareTables = std::move(tables);
}

Writer::Writer(WriterSettings settings, WriterTables tables) : settings_(std::move(settings)), tables_(std::move(tables)) {
    tables_.Clear();
    out_.reserve(1 << 16);
}

WriterTables Writer::TakeTables() {
    deferredNext_ = 0;
    tables_.Clear();
    return std::move(tables_);
}

void Writer::Reserve(size_t bytes, size_t strings) {
    out_.reserve(bytes);
    tables_.strings.Reserve(strings);
}

void Writer::Raw(const void* data, size_t size) {
    // Inserted, not resized then copied over: a resize first zeroes the bytes it adds.
    const auto* bytes = static_cast<const uint8_t*>(data);  // little-endian on every target we build for
    out_.insert(out_.end(), bytes, bytes + size);
}

void Writer::LengthPrefixed(std::string_view text) {
    size_t length = text.size();
    do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        out_.push_back(b);
    } while (length);
    Raw(text.data(), text.size());
}

int32_t Writer::Library() {
    if (libraryId_ == 0) {
        libraryId_ = NextId();
        Record(RecordType::BinaryLibrary);
        I32(libraryId_);
        LengthPrefixed(settings_.libraryName);
    }
    return libraryId_;
}

void Writer::Header(int32_t rootId) {
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
}

void Writer::MemberTypeInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(type.primitive)); break;
        case BinaryType::SystemClass: LengthPrefixed(type.className); break;
        case BinaryType::Class:
            LengthPrefixed(type.className);
            I32(type.libraryId);
            break;
        default: break;
    }
}

bool Writer::KnownClass(const void* key, int32_t id) {
    auto known = tables_.metadata.find(key);
    if (known == tables_.metadata.end()) return false;
    Record(RecordType::ClassWithId);
    I32(id);
    I32(known->second);
    return true;
}

// The layout was built before this call: building it may write the library record, which must
// precede the class record.
void Writer::NewClass(const void* key, const ClassLayout& layout, int32_t id) {
    int32_t library = layout.system ? 0 : Library();
    tables_.metadata.emplace(key, id);
    Record(layout.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    I32(id);
    LengthPrefixed(layout.name);
    I32(static_cast<int32_t>(layout.memberNames.size()));
    for (const std::string& name : layout.memberNames) LengthPrefixed(name);
    for (const MemberType& type : layout.memberTypes) U8(static_cast<uint8_t>(type.binaryType));
    for (const MemberType& type : layout.memberTypes) MemberTypeInfo(type);
    if (!layout.system) I32(library);
}

int32_t Writer::String(std::string_view text) {
    int32_t id = nextId_;
    if (int32_t known = tables_.strings.FindOrAdd(text, id)) {
        Reference(known);
        return known;
    }
    ++nextId_;
    Record(RecordType::BinaryObjectString);
    I32(id);
    LengthPrefixed(text);
    return id;
}

void Writer::Nulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        I32(count);
    }
}

bool Writer::Shared(const void* key, int32_t& id) {
    auto [it, inserted] = tables_.shared.try_emplace(key, 0);
    if (inserted) it->second = NextId();
    id = it->second;
    return !inserted;
}

void Writer::Reference(int32_t id) {
    Record(RecordType::MemberReference);
    I32(id);
}

void Writer::Finish() {
    // Most queued objects are records of a big list, one after the other; once the records
    // outgrow the caches, each would wait for its own memory, then for its strings'. Asking
    // for both some objects ahead lets those waits overlap with the writing. Distances from 8/4
    // to 32/16 time the same. Hashing the texts a few objects ahead as well, to ask for the
    // string filter's word before the lookup (a miss once the filter outgrows the core's cache),
    // removes that wait but costs more than it saves: 16x the scenario took 8 ms longer, 1x 0.6.
    constexpr size_t ObjectAhead = 12, TextAhead = 6;
    auto prefetch = [this](size_t at, int stage) {
        if (at < tables_.deferred.size() && tables_.deferred[at].prefetch) tables_.deferred[at].prefetch(tables_.deferred[at].object, stage);
    };
    // Indexes, not iterators: writing an object may queue more.
    while (deferredNext_ < tables_.deferred.size()) {
        prefetch(deferredNext_ + ObjectAhead, 0);
        prefetch(deferredNext_ + TextAhead, 1);
        Deferred next = tables_.deferred[deferredNext_++];
        next.write(*this, next.object, next.id);
    }
    Record(RecordType::MessageEnd);
}

}  // namespace Engine::Nrbf
