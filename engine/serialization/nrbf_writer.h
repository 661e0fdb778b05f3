// Writer of MS-NRBF streams in the shapes .NET's BinaryFormatter produces: the library record
// before the first class that needs it, full class metadata once per class and ClassWithId
// after, repeated strings as references, referenced objects written after the object that
// refers to them (in the order they were met), runs of nulls in arrays. Record declarations
// (nrbf_record.h) drive it; nothing here knows a record type.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf_document.h"
#include "engine/serialization/nrbf_format.h"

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

class Writer {
public:
    explicit Writer(WriterSettings settings = {});

    const std::string& LibraryName() const { return settings_.libraryName; }

    int32_t NextId() { return nextId_++; }
    int32_t NextValueId() { return -(nextValueId_++); }
    // Id of our library; writes its record on first use, so call it before the record using it.
    int32_t Library();

    void Header(int32_t rootId);
    // Writes the record that opens a class object. `key` identifies the class (one static per
    // declared type); the layout is built, and the full metadata written, only the first time.
    void ClassHeader(const void* key, const std::function<ClassLayout()>& makeLayout, int32_t id);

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

    // A string value: BinaryObjectString the first time, a reference to it afterwards.
    void String(std::string_view text);
    void Null() { Record(RecordType::ObjectNull); }
    void Nulls(int32_t count);  // a run of array slots
    void Reference(int32_t id);

    // Queues the writing of a referenced object; queued objects follow the current one.
    void Defer(std::function<void()> write) { deferred_.push_back(std::move(write)); }
    // Writes every queued object (and what they queue), then the end record.
    void Finish();

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    void Raw(const void* data, size_t size);
    void MemberTypeInfo(const MemberType& type);

    WriterSettings settings_;
    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    int32_t nextValueId_ = 1;
    int32_t libraryId_ = 0;
    std::unordered_map<const void*, int32_t> metadata_;
    std::unordered_map<std::string, int32_t> strings_;
    std::deque<std::function<void()>> deferred_;
};

}  // namespace Engine::Nrbf
