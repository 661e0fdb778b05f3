/*
 * Parses an NRBF byte stream into a Document of flat tables, in which an object names its member
 * or element values as a range of one shared value table. ReadInto empties the scratch tables,
 * builds a Parser on them and calls Run, which checks the header and then reads records until
 * MessageEnd. Class and array records recurse through ValueHere, ValueInto and ReadObjectRecord
 * for their contents. The id tables tie references to what they name, and those that point forward
 * wait in a fixup list until the last record is read. Faults travel as a ParseError up to
 * ReadInto, which returns the message.
 */
#include "engine/serialization/nrbf_reader.h"

#include "engine/serialization/nrbf_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Engine::Nrbf {

using detail::ParseError;
using detail::Parser;
using Fixup = detail::ReaderScratch::Fixup;

Parser::Parser(std::span<const uint8_t> data, const ReadLimits& limits, bool borrow, detail::ReaderScratch& scratch)
    : limits_(limits),
      scratch_(scratch),
      document_(scratch.document),
      positiveIds_(scratch.positiveIds),
      negativeIds_(scratch.negativeIds),
      otherIds_(scratch.otherIds),
      fixups_(scratch.fixups) {
    // The parser reads through data_, which views either the caller's bytes or the document's own
    // copy. Text spans are offsets into those bytes, so with borrow the caller must keep the input
    // alive as long as it uses the document.
    if (borrow) {
        document_.borrowed = data;
    } else {
        document_.storage.assign(data.begin(), data.end());
        document_.borrowed = document_.storage;
    }
    data_ = document_.borrowed;
    document_.inputSize = data_.size();
    // Typical densities of save files (a value per 11 to 12 bytes, an object per 100):
    // rarely copied on growth, yet small enough to come from reused heap pages, not fresh
    // ones, and to stay within what Reset keeps.
    size_t cap = std::min<size_t>(data.size(), size_t{1} << 26);
    // At the 64 MB cap this reserves about 6.1 million values, below the 8,388,608 that Reset
    // keeps. Larger inputs simply grow the tables as they go.
    document_.objects.reserve(cap / 64 + 16);
    document_.values.reserve(cap / 11 + 16);
    // With the default limits a 1,000-byte input may declare 1,048,576 array slots, the fixed
    // minimum, while a 1 MB one may declare 2,097,152, two per byte.
    slotBudget_ = std::max(limits.minArraySlots, data.size() * limits.arraySlotsPerInputByte);
}

void Parser::Run() {
    document_.inputSize = data_.size();
    // Text offsets and lengths are stored in 32 bits, so a larger input could not be addressed.
    if (data_.size() > UINT32_MAX) Fail("the input is larger than 4 GB");
    recordOffset_ = 0;
    recordKind_ = 0;
    uint8_t first = U8("record type");
    recordKind_ = first;
    if (first != 0) Fail(fmt::format("the stream must start with a SerializedStreamHeader, found {}", RecordTypeName(first)));
    int32_t rootId = I32("root id");
    I32("header id");
    int32_t major = I32("major version");
    int32_t minor = I32("minor version");
    if (major != 1 || minor != 0) Fail(fmt::format("unsupported version {}.{}", major, minor));
    // The root is claimed before any record is read, so that TopLevelDirect finds the claim when
    // the root's record comes up.
    if (rootRead_ && !Claim(rootId, rootRead_, rootDest_, -1, 0)) throw detail::GiveUp{};

    while (true) {
        recordOffset_ = pos_;
        uint8_t type = U8("record type");
        recordKind_ = type;
        if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
        if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            ReadLibrary();
            continue;
        }
        if (rootRead_ && TopLevelDirect(type)) continue;
        // A top-level string still needs a slot: ids of strings name the slot that holds them.
        uint32_t slot = AddValues(1);
        // The value is stored only once the whole record is read: nested records append to
        // document_.values and may move it, so a reference to the slot taken before the call could
        // dangle. The slot number stays valid.
        Value value = ReadObjectRecord(type, 0, "this record cannot stand at the top level of a stream", slot);
        document_.values[slot] = value;
    }

    // This has to wait for the end of the stream, since a reference may name an object defined in
    // the very last record.
    ResolveFixups();
    if (rootRead_) {
        // Every claim must have found its record: a reference to an object not in the stream
        // is an error the generic pass reports.
        for (const detail::ReaderScratch::DirectEntry& entry : scratch_.direct)
            if (entry.read) throw detail::GiveUp{};
    } else {
        std::optional<Value> root = FindId(rootId);
        if (!root) {
            // The fault belongs to no single record, so the error position goes back to the stream
            // header, which holds the root id.
            recordOffset_ = 0;
            recordKind_ = 0;
            Fail(fmt::format("the root object {} is not in the stream", rootId));
        }
        document_.root = *root;
    }
    // The spans are set last because the value table can move whenever it grows. Until then an
    // object knows its values only by firstValue and valueCount.
    for (Object& object : document_.objects)
        object.values = std::span<const Value>(document_.values.data() + object.firstValue, object.valueCount);
}

// A record at the top level whose id a direct reader claimed goes to that reader.
bool Parser::TopLevelDirect(uint8_t type) {
    // The id is only peeked at: pos_ stays put, so when this returns false the generic path reads
    // the same record from its id on. With fewer than 4 bytes left there is no id to peek at, and
    // the generic path reports the short input.
    if (type > static_cast<uint8_t>(RecordType::ArraySingleString) || Remaining() < 4) return false;
    int32_t id;
    std::memcpy(&id, data_.data() + pos_, 4);
    uint32_t entry = Entry(id);
    if (!IsDirect(entry)) return false;
    uint32_t index = DirectIndex(entry);
    DirectRead read = scratch_.direct[index].read;
    if (!read) return false;  // read already: the generic parse reports the id used twice
    read(*this, type, index);
    return true;
}

// The offset is where the current record starts, not the byte at fault. Callers rely on this
// throwing: many go straight on to code that is valid only if the check passed.
void Parser::Fail(const std::string& what) const {
    std::string kind(RecordTypeName(recordKind_));
    if (kind == "unknown") kind = fmt::format("record type {}", recordKind_);
    throw ParseError{fmt::format("offset {} ({}): {}", recordOffset_, kind, what)};
}

void Parser::InputEnds(size_t n, const char* what) const {
    Fail(fmt::format("input ends inside the {} (needs {} bytes at offset {}, {} left)", what, n, pos_, Remaining()));
}

void Parser::DepthExceeded() const { Fail(fmt::format("records nest deeper than {}", limits_.maxDepth)); }

int32_t Parser::Count(const char* what) {
    int32_t n = I32(what);
    if (n < 0) Fail(fmt::format("negative {} {}", what, n));
    return n;
}

std::string Parser::String(const char* what) {
    TextSpan span = Text(what);
    return std::string(reinterpret_cast<const char*>(data_.data()) + span.offset, span.length);
}

// The length comes in groups of 7 bits, lowest first, with the high bit set while more follow. The
// bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. A fifth byte may carry only its three lowest
// bits, which keeps the length within 31 bits.
TextSpan Parser::LongText(const char* what) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        uint8_t b = U8(what);
        if (i == 4 && (b & 0xF8) != 0) Fail(fmt::format("the length prefix of the {} is too large", what));
        length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
        if (i == 4) Fail(fmt::format("the length prefix of the {} is longer than 5 bytes", what));
    }
    // The check comes before pos_ moves, so a length past the end of the input fails here and a
    // returned span lies wholly inside data_.
    Need(length, what);
    TextSpan text{static_cast<uint32_t>(pos_), length};
    pos_ += length;
    return text;
}

// ---- primitives ----
Value Parser::Primitive(PrimitiveType type) { return PrimitiveHere(type); }

Value Parser::PrimitiveHere(PrimitiveType type) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.primitive = type;
    // Signed types land in integer and unsigned ones in unsignedInteger, so a consumer must pick
    // the field by v.primitive. The cast in the SByte case extends the sign: byte FF becomes -1,
    // not 255. TimeSpan and DateTime keep their raw 64 bits, undecoded.
    switch (type) {
        case PrimitiveType::Boolean: {
            uint8_t b = U8("Boolean");
            if (b > 1) Fail(fmt::format("Boolean byte {} is neither 0 nor 1", b));
            v.boolean = b == 1;
            break;
        }
        case PrimitiveType::Byte: v.unsignedInteger = U8("Byte"); break;
        case PrimitiveType::SByte: v.integer = static_cast<int8_t>(U8("SByte")); break;
        case PrimitiveType::Int16: v.integer = Fixed<int16_t>("Int16"); break;
        case PrimitiveType::UInt16: v.unsignedInteger = Fixed<uint16_t>("UInt16"); break;
        case PrimitiveType::Int32: v.integer = Fixed<int32_t>("Int32"); break;
        case PrimitiveType::UInt32: v.unsignedInteger = Fixed<uint32_t>("UInt32"); break;
        case PrimitiveType::Int64: v.integer = Fixed<int64_t>("Int64"); break;
        case PrimitiveType::UInt64: v.unsignedInteger = Fixed<uint64_t>("UInt64"); break;
        case PrimitiveType::Single: v.real = Fixed<float>("Single"); break;
        case PrimitiveType::Double: v.real = Fixed<double>("Double"); break;
        case PrimitiveType::TimeSpan: v.integer = Fixed<int64_t>("TimeSpan"); break;
        case PrimitiveType::DateTime: v.unsignedInteger = Fixed<uint64_t>("DateTime"); break;
        case PrimitiveType::Char: v.integer = Char(); break;
        // A Decimal is text on the wire, so the value holds a span into the input rather than a
        // number.
        case PrimitiveType::Decimal: v.text = Text("Decimal"); break;
        // Types that have no inline value end here, among them Null and String. Member and array
        // declarations refuse those two earlier, but a MemberPrimitiveTyped record does not.
        default: Fail(fmt::format("{} is not a value type", PrimitiveTypeName(type)));
    }
    return v;
}

// Decodes one UTF-8 character to its code point. The lead byte tells how many bytes follow, and
// the shifted mask strips its length bits. E2 82 AC has two more bytes: E2 & 0F = 2, then 2 * 64 +
// 2 = 130, then 130 * 64 + 44 = 8364, the euro sign.
int64_t Parser::Char() {
    uint8_t lead = U8("Char");
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) Fail("a Char is not valid UTF-8");
    int64_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        uint8_t b = U8("Char");
        if ((b & 0xC0) != 0x80) Fail("a Char is not valid UTF-8");
        code = (code << 6) | (b & 0x3F);
    }
    return code;
}

PrimitiveType Parser::PrimitiveCode(const char* what) {
    uint8_t code = U8(what);
    if (!IsValidPrimitive(code)) Fail(fmt::format("unknown primitive type {} in the {}", code, what));
    return static_cast<PrimitiveType>(code);
}

// ---- metadata ----
void Parser::ReadLibrary() {
    int32_t id = I32("library id");
    std::string name = String("library name");
    if (!libraries_.emplace(id, std::move(name)).second) Fail(fmt::format("library id {} is declared twice", id));
}

// The returned name is often ignored: callers use this just to make sure that the id was declared.
const std::string& Parser::Library(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail(fmt::format("library id {} was not declared before its use", id));
    return it->second;
}

// Reads what follows a type code, which depends on the code: a primitive type, a class name, a
// class name with a library id, or nothing at all. The library id is stored unchecked, and
// ReadNewClass and ReadArrayHeader look it up afterwards.
MemberType Parser::AdditionalInfo(BinaryType type) {
    MemberType info;
    info.binaryType = type;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            info.primitive = PrimitiveCode("member type");
            if (info.primitive == PrimitiveType::Null || info.primitive == PrimitiveType::String) Fail("a member cannot have the primitive type Null or String");
            break;
        case BinaryType::SystemClass: info.className = String("class name"); break;
        case BinaryType::Class:
            info.className = String("class name");
            info.libraryId = I32("library id");
            break;
        default: break;
    }
    return info;
}

BinaryType Parser::BinaryTypeCode(const char* what) {
    uint8_t code = U8(what);
    if (code > 7) Fail(fmt::format("unknown binary type {} in the {}", code, what));
    return static_cast<BinaryType>(code);
}

// ---- records ----
uint32_t Parser::AddObject(Object object) {
    // An object takes at least 9 bytes of a stream under 4 GB: the bound is never reached, and
    // leaves the direct mark free in the id tables.
    if (document_.objects.size() >= DirectBit) Fail("too many objects");
    document_.objects.push_back(std::move(object));
    return static_cast<uint32_t>(document_.objects.size() - 1);
}

void Parser::PointsIntoDirect() { throw detail::GiveUp{}; }

// Ids are small counters in practice: dense tables keep them, bounded by how far the input
// has been read; anything else goes to a hash map.
void Parser::RegisterOtherId(int32_t id, uint32_t code) {
    if (id == 0) Fail("object id 0 is reserved");
    if (Entry(id) != 0) Fail(fmt::format("object id {} is used twice", id));
    // Entries are stored one higher than the code, so that 0, which fills the gaps when a table
    // grows, can mean that the id is unknown.
    uint32_t entry = code + 1;
    // The id is widened before it is negated, because -2147483648 has no positive counterpart in
    // 32 bits.
    uint64_t magnitude = id > 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id));
    std::vector<uint32_t>& table = id > 0 ? positiveIds_ : negativeIds_;
    if (magnitude < DenseLimit()) {
        // Doubling keeps growth cheap when ids rise one by one: a table of 8 entries that meets id
        // 9 grows to 16, not 10. The cap at DenseLimit still leaves room for this id, as the
        // branch requires a magnitude below it.
        if (magnitude >= table.size()) table.resize(std::min<size_t>(DenseLimit(), std::max<size_t>(magnitude + 1, table.size() * 2)));
        table[magnitude] = entry;
    } else {
        otherIds_.emplace(id, entry);
    }
}

uint32_t Parser::RegisterDirect(int32_t id, const ClassInfo* info) {
    auto index = static_cast<uint32_t>(scratch_.direct.size());
    if (index >= DirectBit) Fail("too many objects");
    RegisterId(id, index | ObjectBit | DirectBit);
    // The entry starts with a null reader and so counts as read already: TopLevelDirect will not
    // dispatch to it, and the closing check in Run passes over it.
    scratch_.direct.push_back({nullptr, nullptr, info, 0, 0});
    return index;
}

void Parser::TakeSlots(size_t n) {
    // The budget is shared by all arrays of the stream. From 1,048,576 slots, an array of 600,000
    // leaves 448,576, and a second one of that size fails. Comparing first also keeps the unsigned
    // subtraction from wrapping.
    if (n > slotBudget_) Fail(fmt::format("{} array slots exceed what this input may declare", n));
    slotBudget_ -= n;
}

// Reads an object-defining record whose type byte has been consumed; returns the value that
// stands for it (a reference to the new object, or the string).
Value Parser::ReadObjectRecord(uint8_t type, int depth, const char* notAnObject, uint32_t slot) {
    // Class and array records recurse through here, so this bounds the use of the call stack.
    // Top-level records have depth 0, so a limit of 64 allows depths 0 to 64.
    if (depth > limits_.maxDepth) Fail(fmt::format("records nest deeper than {}", limits_.maxDepth));
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: return Value::Ref(ReadClass(static_cast<RecordType>(type), depth));
        case RecordType::BinaryObjectString: {
            int32_t id = I32("object id");
            Value text;
            text.kind = Value::Kind::String;
            text.text = Text("string value");
            text.object = static_cast<uint32_t>(id);
            // The slot is registered without ObjectBit. That tells a string from an object in the
            // id tables, and lets EarlierClass refuse a string's id as class metadata.
            RegisterId(id, slot);  // the caller stores `text` in that slot
            return text;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return Value::Ref(ReadArray(static_cast<RecordType>(type), depth));
        case RecordType::SerializedStreamHeader:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::MessageEnd:
        case RecordType::BinaryLibrary:
        case RecordType::ObjectNullMultiple256:
        // The caller supplies the message because the same record is wrong for different reasons
        // at the top level and in a member.
        case RecordType::ObjectNullMultiple: Fail(notAnObject);
        case RecordType::MethodCall:
        case RecordType::MethodReturn: Fail("remote method records are not supported");
    }
    Fail(fmt::format("unknown record type {}", type));
}

// A ClassWithId record's metadata: that of an earlier class record (kept with its entry when
// the direct pass read it).
const ClassInfo* Parser::EarlierClass(int32_t metadataId, uint32_t entry) {
    uint32_t code = entry - 1;
    // The entry test must come first, because an unknown id has entry 0 and code then wraps to all
    // ones. Only a plain object passes the mask. Its index is used just below, and an index into
    // the direct table would pick an unrelated object.
    bool isObject = entry != 0 && (code & (ObjectBit | DirectBit)) == ObjectBit;
    if (!isObject || document_.objects[code & ~ObjectBit].kind != Object::Kind::Class)
        Fail(fmt::format("metadata id {} names no earlier class record", metadataId));
    // Objects that share metadata point to the same ClassInfo, so changing it for one would change
    // it for all.
    return document_.objects[code & ~ObjectBit].classInfo;
}

const ClassInfo* Parser::ReadNewClass(RecordType type) {
    ClassInfo& created = document_.classes.emplace_back();
    created.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    created.name = String("class name");
    int32_t count = Count("member count");
    // Each name takes at least its length byte, so a count above the bytes left cannot be honest.
    // Checking before reserve keeps a count of two billion in a tiny input from asking for that
    // much memory.
    if (static_cast<size_t>(count) > Remaining()) Fail(fmt::format("member count {} exceeds the input", count));
    created.memberNames.reserve(count);
    for (int32_t i = 0; i < count; ++i) created.memberNames.push_back(String("member name"));
    bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    if (typed) {
        std::vector<BinaryType> kinds;
        kinds.reserve(count);
        // The stream lists the type codes of all members first and their extra data afterwards, so
        // the codes are collected in one loop and completed in a second.
        for (int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeCode("member type"));
        created.memberTypes.reserve(count);
        for (int32_t i = 0; i < count; ++i) created.memberTypes.push_back(AdditionalInfo(kinds[i]));
    }
    if (!created.system) created.library = Library(I32("library id"));
    for (const MemberType& member : created.memberTypes)
        if (member.binaryType == BinaryType::Class) Library(member.libraryId);
    return &created;
}

uint32_t Parser::ReadClass(RecordType type, int depth) {
    size_t offset = recordOffset_;
    int32_t id = I32("object id");
    const ClassInfo* info = ReadClassInfo(type);

    Object object;
    object.kind = Object::Kind::Class;
    object.id = id;
    object.offset = offset;
    object.classInfo = info;
    uint32_t index = AddObject(std::move(object));
    // The id is registered before the members are read, so a member that refers back to its own
    // object resolves at once.
    RegisterObject(id, index);

    // The object's slots are taken in one run before any member is read, which keeps them
    // contiguous. If three members get slots 10 to 12, a nested class with two members gets 13 and
    // 14.
    uint32_t first = AddValues(info->memberNames.size());
    document_.objects[index].firstValue = first;
    document_.objects[index].valueCount = static_cast<uint32_t>(info->memberNames.size());
    for (size_t i = 0; i < info->memberNames.size(); ++i) {
        // Records without type information leave memberTypes empty. Each of their members is then
        // a full record with its own type byte, whereas a member declared primitive is bare bytes.
        const MemberType* member = info->memberTypes.empty() ? nullptr : &info->memberTypes[i];
        uint32_t slot = first + static_cast<uint32_t>(i);
        if (member && member->binaryType == BinaryType::Primitive) {
            Value value = PrimitiveHere(member->primitive);  // assigned after the read: the table may grow
            document_.values[slot] = value;
        } else {
            ValueHere(slot, depth + 1, false);
        }
    }
    return index;
}

// Reads one record standing for a value (member or array slot) into document_.values[slot],
// which starts out null. Returns how many slots it fills: more than one for the runs of
// nulls that arrays allow.
int32_t Parser::ReadValueInto(uint32_t slot, int depth, bool inArray) { return ValueHere(slot, depth, inArray); }

int32_t Parser::ValueHere(uint32_t slot, int depth, bool inArray) {
    // Reading the inner record overwrites the error position. Restoring it lets a later fault in
    // the outer record, such as a run of nulls that overflows its array, name the outer record.
    size_t saveOffset = recordOffset_;
    uint8_t saveKind = recordKind_;
    uint8_t type = NextValueRecord();
    int32_t filled = ValueInto(type, slot, depth, inArray);
    recordOffset_ = saveOffset;
    recordKind_ = saveKind;
    return filled;
}

int32_t Parser::ReadValueRecordInto(uint8_t type, uint32_t slot, int depth, bool inArray) { return ValueInto(type, slot, depth, inArray); }

// Inlined into the generic parse's loops, which spend most of their time here.
int32_t Parser::ValueInto(uint8_t type, uint32_t slot, int depth, bool inArray) {
    int32_t filled = 1;
    switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull: break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            // Nothing is written for nulls, as the slots start out null. Count refuses negative
            // numbers and the test below refuses zero, so a run fills at least one slot and the
            // loop in ReadArray always advances.
            if (!inArray) Fail("a run of nulls can only fill array slots");
            filled = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? U8("null count") : Count("null count");
            if (filled == 0) Fail("a run of zero nulls");
            break;
        }
        case RecordType::MemberReference: {
            int32_t id = I32("referenced id");
            // Backward references (repeated strings, mostly) resolve at once.
            if (std::optional<Value> target = FindId(id)) document_.values[slot] = *target;
            else fixups_.push_back({slot, id, recordOffset_});
            break;
        }
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType primitive = PrimitiveCode("primitive type");
            Value value = PrimitiveHere(primitive);
            document_.values[slot] = value;
            break;
        }
        default: {
            // The slot is passed down because a string registers its id under it, so the value has
            // to be stored in exactly that slot.
            Value value = ReadObjectRecord(type, depth, "this record cannot stand for a value", slot);
            document_.values[slot] = value;
        }
    }
    return filled;
}

size_t Parser::ReadArrayHeader(RecordType type, ArrayInfo& info) {
    size_t total = 0;
    if (type == RecordType::BinaryArray) {
        uint8_t shape = U8("array shape");
        if (shape > 5) Fail(fmt::format("unknown array shape {}", shape));
        info.arrayType = static_cast<BinaryArrayType>(shape);
        int32_t rank = Count("rank");
        if (rank < 1 || rank > 32) Fail(fmt::format("array rank {} is out of range", rank));
        total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = Count("array length");
            info.lengths.push_back(length);
            // Dividing the limit tests the product before it is formed. For 50,000 by 50,000 the
            // second round compares 50,000 with 2147483647 / 50,000 = 42,949 and fails. A length
            // of 0 skips the division and makes the total 0.
            if (length != 0 && total > static_cast<size_t>(INT32_MAX) / static_cast<size_t>(length)) Fail("the array has more elements than a stream can hold");
            total *= static_cast<size_t>(length);
        }
        bool offsets = shape == 3 || shape == 4 || shape == 5;
        // These shapes carry one lower bound per dimension. The bounds are read only to move past
        // them and are not kept.
        if (offsets)
            for (int32_t i = 0; i < rank; ++i) I32("lower bound");
        info.elementType = AdditionalInfo(BinaryTypeCode("element type"));
        if (info.elementType.binaryType == BinaryType::Class) Library(info.elementType.libraryId);
    } else {
        int32_t length = Count("array length");
        info.lengths.push_back(length);
        total = static_cast<size_t>(length);
        if (type == RecordType::ArraySinglePrimitive) {
            info.elementType.binaryType = BinaryType::Primitive;
            info.elementType.primitive = PrimitiveCode("element type");
            if (info.elementType.primitive == PrimitiveType::Null || info.elementType.primitive == PrimitiveType::String) Fail("an array cannot hold the primitive type Null or String");
        } else {
            info.elementType.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }

    if (info.elementType.binaryType == BinaryType::Primitive) {
        int size = PrimitiveSize(info.elementType.primitive);
        // Variable-size primitives take at least one byte each.
        if (total > Remaining() / static_cast<size_t>(size == 0 ? 1 : size)) Fail(fmt::format("{} elements exceed the input", total));
    }
    // The budget is charged before ReadArray allocates the slots. For arrays of records it is the
    // main bound on memory, since a few bytes can declare a long run of nulls.
    TakeSlots(total);
    return total;
}

uint32_t Parser::ReadArray(RecordType type, int depth) {
    size_t offset = recordOffset_;
    Object object;
    object.kind = Object::Kind::Array;
    object.offset = offset;
    object.id = I32("object id");
    ArrayInfo& info = document_.arrays.emplace_back();
    object.array = &info;
    size_t total = ReadArrayHeader(type, info);
    bool primitive = info.elementType.binaryType == BinaryType::Primitive;

    uint32_t first = AddValues(total);
    object.firstValue = first;
    object.valueCount = static_cast<uint32_t>(total);
    uint32_t index = AddObject(std::move(object));
    // As with classes, the array is registered before its elements are read, so an element may
    // refer to the array that holds it.
    RegisterObject(document_.objects[index].id, index);
    PrimitiveType elementPrimitive = info.elementType.primitive;
    size_t filled = 0;
    while (filled < total) {
        uint32_t slot = first + static_cast<uint32_t>(filled);
        if (primitive) {
            Value value = PrimitiveHere(elementPrimitive);
            document_.values[slot] = value;
            ++filled;
            continue;
        }
        int32_t run = ValueHere(slot, depth + 1, true);
        // With 7 of 10 slots filled, a run of 3 ends the array and a run of 4 fails. Without this
        // check filled would pass total, and a malformed array would be accepted.
        if (static_cast<size_t>(run) > total - filled) Fail(fmt::format("a run of {} nulls overflows the array", run));
        filled += static_cast<size_t>(run);
    }
    return index;
}

void Parser::ResolveFixups() {
    for (const Fixup& fixup : fixups_) {
        std::optional<Value> target = FindId(fixup.id);
        if (!target) {
            // The error position moves back to the reference itself, whose offset was saved when
            // it was queued. Otherwise the message would name the last record of the stream.
            recordOffset_ = fixup.offset;
            recordKind_ = static_cast<uint8_t>(RecordType::MemberReference);
            Fail(fmt::format("reference to object {}, which is not in the stream", fixup.id));
        }
        document_.values[fixup.valueIndex] = *target;
    }
}

void detail::ReaderScratch::Reset() {
    // 128 MB of values: the tables of a 64 MB file stay for the next read; beyond, they go back.
    constexpr size_t KeepValues = size_t{1} << 23;
    document.storage.clear();
    document.borrowed = {};
    document.classes.clear();
    document.arrays.clear();
    document.objects.clear();
    document.values.clear();
    document.root = Value::Null();
    document.inputSize = 0;
    positiveIds.clear();
    negativeIds.clear();
    otherIds.clear();
    fixups.clear();
    direct.clear();
    emptyLists.clear();
    late.clear();
    hooks.clear();
    // The capacity of the value table decides for the others too. Clearing alone keeps the
    // capacity, so only shrinking an emptied table can hand its memory back.
    if (document.values.capacity() > KeepValues) {
        document.values.shrink_to_fit();
        document.objects.shrink_to_fit();
        positiveIds.shrink_to_fit();
        negativeIds.shrink_to_fit();
        fixups.shrink_to_fit();
        direct.shrink_to_fit();
        emptyLists.shrink_to_fit();
        late.shrink_to_fit();
        hooks.shrink_to_fit();
    }
}

std::string detail::ReadInto(std::span<const uint8_t> data, const ReadLimits& limits, bool borrow, ReaderScratch& scratch) {
    // Resetting first means that tables left half filled by an earlier failed read cannot leak
    // into this one.
    scratch.Reset();
    try {
        // The parser is built inside the try because its constructor already allocates, for the
        // copy of the input and for the first reserves.
        Parser parser(data, limits, borrow, scratch);
        parser.Run();
        return {};
    } catch (const ParseError& error) {
        return error.message;
    } catch (const std::bad_alloc&) {
        return "the stream needs more memory than is available";
    }
}

ReadResult ReadDocument(std::span<const uint8_t> data, const ReadLimits& limits) {
    detail::ReaderScratch scratch;
    ReadResult result;
    result.error = detail::ReadInto(data, limits, false, scratch);
    // The objects hold spans into the value table, so this relies on the move handing over its
    // buffer rather than copying the elements. The read above does not borrow, so the document can
    // outlive data.
    if (result.error.empty()) result.document = std::move(scratch.document);
    return result;
}

}  // namespace Engine::Nrbf
