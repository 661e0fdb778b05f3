// The generic object graph of an MS-NRBF stream, as the reader returns it: class and array
// records are Objects, members and array slots are Values (strings among them), and references
// are already resolved (to object indexes, or to the string they name). Record mappers and
// `rovanter inspect` work from this graph, so the parsing rules live in one place.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/nrbf_format.h"

namespace Engine::Nrbf {

// Type of a member as the class metadata declares it.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    int32_t libraryId = 0;                          // Class
};

struct ClassInfo {
    std::string name;
    std::string library;  // empty for system classes
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when the record carried no types
    bool system = false;
    // Which declared field each member maps to, for the record type last mapped from this
    // class (see nrbf_record.h): computed once per class instead of once per object. A mapping
    // cache, so a Document is mapped from one thread at a time.
    mutable const void* mappedType = nullptr;
    mutable std::vector<int16_t> mappedFields;
    // Set with mappedFields by a mapping that can take a shortcut when member i fills field i,
    // for every field in declaration order (as our writer and .NET's lay them out).
    mutable bool mappedInOrder = false;
};

// Where a string's bytes are in Document::storage.
struct TextSpan {
    uint32_t offset;
    uint32_t length;
};

struct Value {
    // Strings are values, not objects: they are most of a stream's records, and a reference to
    // a string resolves to a copy of its value (same text span, same id).
    enum class Kind : uint8_t { Null, Primitive, String, Object };
    // Payload first, tags last: 16 bytes, and the reader creates a value per member and slot.
    union {
        bool boolean;
        int64_t integer;           // signed integer types, Char (code point), TimeSpan ticks
        uint64_t unsignedInteger;  // unsigned integer types, DateTime (encoded with its kind)
        double real;               // Single and Double
        TextSpan text;             // String, and Decimal (kept as text: nothing of ours stores one)
    };
    // Object: index into Document::objects. String: the string's id in the stream.
    uint32_t object = 0;
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    // Named so that a copy moves all 16 bytes at once: with two bytes of padding left, copies
    // were made of two overlapping 8-byte halves, and reading one back stalled the store.
    uint16_t spare = 0;

    Value() : integer(0) {}
    static Value Null() { return {}; }
    static Value Ref(uint32_t index) {
        Value v;
        v.kind = Kind::Object;
        v.object = index;
        return v;
    }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsString() const { return kind == Kind::String; }
};
static_assert(sizeof(Value) == 16);

struct ArrayInfo {
    MemberType elementType;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
};

struct Object {
    enum class Kind : uint8_t { Class, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;                     // of the record in the stream, for messages
    const ClassInfo* classInfo = nullptr;  // Class
    const ArrayInfo* array = nullptr;      // Array
    std::span<const Value> values;         // Class members (metadata order) or array elements
    uint32_t firstValue = 0;               // where `values` starts in Document::values
    uint32_t valueCount = 0;
};

// Move-only: objects and strings point into its own storage.
struct Document {
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    std::vector<uint8_t> storage;       // a copy of the input, unless it was borrowed
    std::span<const uint8_t> borrowed;  // the input: strings are views into it
    std::deque<ClassInfo> classes;  // stable addresses: objects point into them
    std::deque<ArrayInfo> arrays;
    std::vector<Object> objects;
    std::vector<Value> values;
    Value root;
    size_t inputSize = 0;

    const Object* Get(const Value& value) const {
        return value.kind == Value::Kind::Object ? &objects[value.object] : nullptr;
    }
    // The text of a String (or Decimal) value.
    std::string_view Text(const Value& value) const {
        return {reinterpret_cast<const char*>(borrowed.data()) + value.text.offset, value.text.length};
    }
};

}  // namespace Engine::Nrbf
