// The generic object graph of an MS-NRBF stream, as the reader returns it: every record that
// carries an object id (class, string, array) is an Object, members and array slots are Values,
// and references between them are already resolved to object indexes. Record mappers and
// `rovanter inspect` work from this graph, so the parsing rules live in one place.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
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
};

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    union {
        bool boolean;
        int64_t integer;    // signed integer types, Char (code point), TimeSpan ticks
        uint64_t unsignedInteger;  // unsigned integer types, DateTime (encoded with its kind)
        double real;        // Single and Double
    };
    // Index into Document::objects when kind is Object; for a Decimal, the String object that
    // keeps its text form (decimals are not converted: nothing of ours stores them).
    uint32_t object = 0;

    Value() : integer(0) {}
    static Value Null() { return {}; }
    static Value Ref(uint32_t index) {
        Value v;
        v.kind = Kind::Object;
        v.object = index;
        return v;
    }
    bool IsNull() const { return kind == Kind::Null; }
};

struct Object {
    enum class Kind : uint8_t { String, Class, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;                 // of the record in the stream, for messages
    std::string text;                  // String
    const ClassInfo* classInfo = nullptr;  // Class
    std::vector<Value> values;         // Class members (metadata order) or array elements
    // Array: element type and shape.
    MemberType elementType;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
};

struct Document {
    std::deque<ClassInfo> classes;  // stable addresses: objects point into it
    std::vector<Object> objects;
    Value root;
    size_t inputSize = 0;

    const Object* Get(const Value& value) const {
        return value.kind == Value::Kind::Object ? &objects[value.object] : nullptr;
    }
};

}  // namespace Engine::Nrbf
