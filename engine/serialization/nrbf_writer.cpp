#include "engine/serialization/nrbf_writer.h"

#include <cstring>

namespace Engine::Nrbf {

Writer::Writer(WriterSettings settings) : settings_(std::move(settings)) {
    out_.reserve(1 << 16);
}

void Writer::Reserve(size_t bytes, size_t strings) {
    out_.reserve(bytes);
    strings_.Reserve(strings);
}

void Writer::Raw(const void* data, size_t size) {
    size_t at = out_.size();
    out_.resize(at + size);
    std::memcpy(out_.data() + at, data, size);  // little-endian on every target we build for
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
    auto known = metadata_.find(key);
    if (known == metadata_.end()) return false;
    Record(RecordType::ClassWithId);
    I32(id);
    I32(known->second);
    return true;
}

// The layout was built before this call: building it may write the library record, which must
// precede the class record.
void Writer::NewClass(const void* key, const ClassLayout& layout, int32_t id) {
    int32_t library = layout.system ? 0 : Library();
    metadata_.emplace(key, id);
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
    if (int32_t known = strings_.FindOrAdd(text, id)) {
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
    auto [it, inserted] = shared_.try_emplace(key, 0);
    if (inserted) it->second = NextId();
    id = it->second;
    return !inserted;
}

void Writer::Reference(int32_t id) {
    Record(RecordType::MemberReference);
    I32(id);
}

void Writer::Finish() {
    // Indexes, not iterators: writing an object may queue more.
    while (deferredNext_ < deferred_.size()) {
        Deferred next = deferred_[deferredNext_++];
        next.write(*this, next.object, next.id);
    }
    Record(RecordType::MessageEnd);
}

}  // namespace Engine::Nrbf
