// Binary object-serialization format (MS-NRBF): the record, type and primitive codes that the
// reader and the writer share. Save and cache files are streams of these records; .NET's
// BinaryFormatter is the peer that must read what we write and the other way round.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine::Nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,  // not a wire value: marks "no primitive" in our own structures
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// DateTime kind, stored in the top two bits of the 64-bit value.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    int64_t ticks = 0;  // 100 ns units since 0001-01-01, without the kind bits
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool operator==(const DateTime&) const = default;

    uint64_t Encoded() const;
    static DateTime FromEncoded(uint64_t data);
};

struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

std::string_view RecordTypeName(uint8_t code);
std::string_view PrimitiveTypeName(PrimitiveType type);
bool IsValidPrimitive(uint8_t code);
// Size in bytes of a fixed-size primitive; 0 for Char, Decimal and String (variable size).
int PrimitiveSize(PrimitiveType type);

// The name under which .NET's core library appears inside generic type names.
inline constexpr std::string_view CoreLibraryName =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The name of a .NET game assembly; our classes carry it unless a setting says otherwise.
inline constexpr std::string_view DefaultLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace Engine::Nrbf
