/*
 * Converts DateTime values to and from their single 64-bit wire form, and maps record and
 * primitive codes to names, validity and byte widths. The functions share no state and can be
 * called in any order. Both name lookups return a fallback text for codes they do not know, so a
 * message can be built from input that has not been checked yet.
 */
#include "engine/serialization/nrbf_format.h"

namespace Engine::Nrbf {

namespace {
// The low 62 bits; the two above them hold the kind.
constexpr uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
}

// Ticks from 0 to 2^62 - 1 survive the round trip; a negative count loses its top two bits to the
// mask. Ticks 5 with kind Utc gives 0x4000000000000005.
uint64_t DateTime::Encoded() const {
    return (static_cast<uint64_t>(ticks) & TicksMask) | (static_cast<uint64_t>(kind) << 62);
}

// Decoding folds kind 3 into Local, so encoding again need not give the same bits:
// 0xC000000000000005 reads as 5 ticks, Local, and goes back out as 0x8000000000000005.
DateTime DateTime::FromEncoded(uint64_t data) {
    DateTime result;
    result.ticks = static_cast<int64_t>(data & TicksMask);
    // Kind 3 exists on the wire (local time in the ambiguous daylight-saving hour); it is local.
    uint8_t kind = static_cast<uint8_t>(data >> 62);
    result.kind = kind == 0 ? DateTimeKind::Unspecified : kind == 1 ? DateTimeKind::Utc : DateTimeKind::Local;
    return result;
}

// Takes the raw byte, not a RecordType, because a stream can hold values without an enumerator,
// such as 18 to 20.
std::string_view RecordTypeName(uint8_t code) {
    switch (code) {
        case 0: return "SerializedStreamHeader";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        case 13: return "ObjectNullMultiple256";
        case 14: return "ObjectNullMultiple";
        case 15: return "ArraySinglePrimitive";
        case 16: return "ArraySingleObject";
        case 17: return "ArraySingleString";
        case 21: return "MethodCall";
        case 22: return "MethodReturn";
        default: return "unknown";
    }
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
        default: return "none";
    }
}

// 0 is our own None marker and 4 is a gap in the numbering. Null (17) and String (18) pass,
// although PrimitiveSize has no width for them.
bool IsValidPrimitive(uint8_t code) {
    return code >= 1 && code <= 18 && code != 4;
}

// Null and None give 0 as well, so test for 0 before multiplying by an element count.
int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

}  // namespace Engine::Nrbf
