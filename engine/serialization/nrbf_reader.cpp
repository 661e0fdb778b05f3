#include "engine/serialization/nrbf_reader.h"

#include <fmt/format.h>

#include <cstring>
#include <unordered_map>
#include <utility>

namespace Engine::Nrbf {

namespace {

struct ParseError {
    std::string message;
};

struct Fixup {
    uint32_t objectIndex;  // UINT32_MAX: the value is held by a pending array/class (see Slot)
    uint32_t valueIndex;
    int32_t id;
    size_t offset;
};

class Parser {
public:
    Parser(std::span<const uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {
        slotBudget_ = std::max(limits.minArraySlots, data.size() * limits.arraySlotsPerInputByte);
    }

    Document Run() {
        document_.inputSize = data_.size();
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

        while (true) {
            recordOffset_ = pos_;
            uint8_t type = U8("record type");
            recordKind_ = type;
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            std::optional<uint32_t> index = ReadObjectRecord(type, 0);
            if (!index) Fail("this record cannot stand at the top level of a stream");
        }

        ResolveFixups();
        auto root = ids_.find(rootId);
        if (root == ids_.end()) {
            recordOffset_ = 0;
            recordKind_ = 0;
            Fail(fmt::format("the root object {} is not in the stream", rootId));
        }
        document_.root = Value::Ref(root->second);
        return std::move(document_);
    }

    [[noreturn]] void Fail(const std::string& what) const {
        std::string kind(RecordTypeName(recordKind_));
        if (kind == "unknown") kind = fmt::format("record type {}", recordKind_);
        throw ParseError{fmt::format("offset {} ({}): {}", recordOffset_, kind, what)};
    }

private:
    // ---- bytes ----
    size_t Remaining() const { return data_.size() - pos_; }

    void Need(size_t n, const char* what) {
        if (n > Remaining()) Fail(fmt::format("input ends inside the {} (needs {} bytes at offset {}, {} left)", what, n, pos_, Remaining()));
    }

    uint8_t U8(const char* what) {
        Need(1, what);
        return data_[pos_++];
    }

    template <class T>
    T Fixed(const char* what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));  // the format is little-endian, as are our targets
        pos_ += sizeof(T);
        return value;
    }

    int32_t I32(const char* what) { return Fixed<int32_t>(what); }

    int32_t Count(const char* what) {
        int32_t n = I32(what);
        if (n < 0) Fail(fmt::format("negative {} {}", what, n));
        return n;
    }

    std::string String(const char* what) {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8(what);
            if (i == 4 && (b & 0xF8) != 0) Fail(fmt::format("the length prefix of the {} is too large", what));
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
            if (i == 4) Fail(fmt::format("the length prefix of the {} is longer than 5 bytes", what));
        }
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    // ---- primitives ----
    Value Primitive(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitive = type;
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
            case PrimitiveType::Decimal: {
                Object text;
                text.kind = Object::Kind::String;
                text.offset = pos_;
                text.text = String("Decimal");
                v.object = AddObject(std::move(text));
                break;
            }
            default: Fail(fmt::format("{} is not a value type", PrimitiveTypeName(type)));
        }
        return v;
    }

    int64_t Char() {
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

    PrimitiveType PrimitiveCode(const char* what) {
        uint8_t code = U8(what);
        if (!IsValidPrimitive(code)) Fail(fmt::format("unknown primitive type {} in the {}", code, what));
        return static_cast<PrimitiveType>(code);
    }

    // ---- metadata ----
    void ReadLibrary() {
        int32_t id = I32("library id");
        std::string name = String("library name");
        if (!libraries_.emplace(id, std::move(name)).second) Fail(fmt::format("library id {} is declared twice", id));
    }

    const std::string& Library(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail(fmt::format("library id {} was not declared before its use", id));
        return it->second;
    }

    MemberType AdditionalInfo(BinaryType type) {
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

    BinaryType BinaryTypeCode(const char* what) {
        uint8_t code = U8(what);
        if (code > 7) Fail(fmt::format("unknown binary type {} in the {}", code, what));
        return static_cast<BinaryType>(code);
    }

    // ---- records ----
    uint32_t AddObject(Object object) {
        document_.objects.push_back(std::move(object));
        return static_cast<uint32_t>(document_.objects.size() - 1);
    }

    void RegisterId(int32_t id, uint32_t index) {
        if (id == 0) Fail("object id 0 is reserved");
        if (!ids_.emplace(id, index).second) Fail(fmt::format("object id {} is used twice", id));
    }

    void TakeSlots(size_t n) {
        if (n > slotBudget_) Fail(fmt::format("{} array slots exceed what this input may declare", n));
        slotBudget_ -= n;
    }

    // Reads an object-defining record whose type byte has been consumed; returns its object index.
    std::optional<uint32_t> ReadObjectRecord(uint8_t type, int depth) {
        if (depth > limits_.maxDepth) Fail(fmt::format("records nest deeper than {}", limits_.maxDepth));
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ReadClass(static_cast<RecordType>(type), depth);
            case RecordType::BinaryObjectString: {
                Object object;
                object.kind = Object::Kind::String;
                object.offset = recordOffset_;
                object.id = I32("object id");
                object.text = String("string value");
                uint32_t index = AddObject(std::move(object));
                RegisterId(document_.objects[index].id, index);
                return index;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return ReadArray(static_cast<RecordType>(type), depth);
            case RecordType::SerializedStreamHeader:
            case RecordType::MemberPrimitiveTyped:
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::MessageEnd:
            case RecordType::BinaryLibrary:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: return std::nullopt;
            case RecordType::MethodCall:
            case RecordType::MethodReturn: Fail("remote method records are not supported");
        }
        Fail(fmt::format("unknown record type {}", type));
    }

    uint32_t ReadClass(RecordType type, int depth) {
        size_t offset = recordOffset_;
        int32_t id = I32("object id");
        const ClassInfo* info = nullptr;
        if (type == RecordType::ClassWithId) {
            int32_t metadataId = I32("metadata id");
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) Fail(fmt::format("metadata id {} names no earlier class record", metadataId));
            info = it->second;
        } else {
            ClassInfo& created = document_.classes.emplace_back();
            created.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
            created.name = String("class name");
            int32_t count = Count("member count");
            if (static_cast<size_t>(count) > Remaining()) Fail(fmt::format("member count {} exceeds the input", count));
            created.memberNames.reserve(count);
            for (int32_t i = 0; i < count; ++i) created.memberNames.push_back(String("member name"));
            bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
            if (typed) {
                std::vector<BinaryType> kinds;
                kinds.reserve(count);
                for (int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeCode("member type"));
                created.memberTypes.reserve(count);
                for (int32_t i = 0; i < count; ++i) created.memberTypes.push_back(AdditionalInfo(kinds[i]));
            }
            if (!created.system) created.library = Library(I32("library id"));
            for (const MemberType& member : created.memberTypes)
                if (member.binaryType == BinaryType::Class) Library(member.libraryId);
            if (!metadata_.emplace(id, &created).second) Fail(fmt::format("class metadata id {} is used twice", id));
            info = &created;
        }

        Object object;
        object.kind = Object::Kind::Class;
        object.id = id;
        object.offset = offset;
        object.classInfo = info;
        uint32_t index = AddObject(std::move(object));
        RegisterId(id, index);

        std::vector<Value> values;
        values.reserve(info->memberNames.size());
        for (size_t i = 0; i < info->memberNames.size(); ++i) {
            const MemberType* member = info->memberTypes.empty() ? nullptr : &info->memberTypes[i];
            if (member && member->binaryType == BinaryType::Primitive) {
                values.push_back(Primitive(member->primitive));
            } else {
                values.push_back(ReadValueRecord(index, static_cast<uint32_t>(values.size()), depth + 1, false).first);
            }
        }
        document_.objects[index].values = std::move(values);
        return index;
    }

    // Reads one record standing for a value (member or array slot). Returns the value and, for
    // the null runs that arrays allow, how many slots it fills.
    std::pair<Value, int32_t> ReadValueRecord(uint32_t owner, uint32_t slot, int depth, bool inArray) {
        size_t saveOffset = recordOffset_;
        uint8_t saveKind = recordKind_;
        while (true) {
            recordOffset_ = pos_;
            uint8_t type = U8("record type");
            recordKind_ = type;
            std::pair<Value, int32_t> result{Value::Null(), 1};
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ObjectNull: break;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) Fail("a run of nulls can only fill array slots");
                    int32_t n = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? U8("null count") : Count("null count");
                    if (n == 0) Fail("a run of zero nulls");
                    result.second = n;
                    break;
                }
                case RecordType::MemberReference: {
                    int32_t id = I32("referenced id");
                    fixups_.push_back({owner, slot, id, recordOffset_});
                    result.first.kind = Value::Kind::Object;
                    break;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType primitive = PrimitiveCode("primitive type");
                    result.first = Primitive(primitive);
                    break;
                }
                default: {
                    std::optional<uint32_t> index = ReadObjectRecord(type, depth);
                    if (!index) Fail("this record cannot stand for a value");
                    result.first = Value::Ref(*index);
                }
            }
            recordOffset_ = saveOffset;
            recordKind_ = saveKind;
            return result;
        }
    }

    uint32_t ReadArray(RecordType type, int depth) {
        size_t offset = recordOffset_;
        Object object;
        object.kind = Object::Kind::Array;
        object.offset = offset;
        object.id = I32("object id");
        size_t total = 0;
        if (type == RecordType::BinaryArray) {
            uint8_t shape = U8("array shape");
            if (shape > 5) Fail(fmt::format("unknown array shape {}", shape));
            object.arrayType = static_cast<BinaryArrayType>(shape);
            int32_t rank = Count("rank");
            if (rank < 1 || rank > 32) Fail(fmt::format("array rank {} is out of range", rank));
            total = 1;
            for (int32_t i = 0; i < rank; ++i) {
                int32_t length = Count("array length");
                object.lengths.push_back(length);
                if (length != 0 && total > static_cast<size_t>(INT32_MAX) / static_cast<size_t>(length)) Fail("the array has more elements than a stream can hold");
                total *= static_cast<size_t>(length);
            }
            bool offsets = shape == 3 || shape == 4 || shape == 5;
            if (offsets)
                for (int32_t i = 0; i < rank; ++i) I32("lower bound");
            object.elementType = AdditionalInfo(BinaryTypeCode("element type"));
            if (object.elementType.binaryType == BinaryType::Class) Library(object.elementType.libraryId);
        } else {
            int32_t length = Count("array length");
            object.lengths.push_back(length);
            total = static_cast<size_t>(length);
            if (type == RecordType::ArraySinglePrimitive) {
                object.elementType.binaryType = BinaryType::Primitive;
                object.elementType.primitive = PrimitiveCode("element type");
                if (object.elementType.primitive == PrimitiveType::Null || object.elementType.primitive == PrimitiveType::String) Fail("an array cannot hold the primitive type Null or String");
            } else {
                object.elementType.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }

        bool primitive = object.elementType.binaryType == BinaryType::Primitive;
        if (primitive) {
            int size = PrimitiveSize(object.elementType.primitive);
            // Variable-size primitives take at least one byte each.
            if (total > Remaining() / static_cast<size_t>(size == 0 ? 1 : size)) Fail(fmt::format("{} elements exceed the input", total));
        }
        TakeSlots(total);

        uint32_t index = AddObject(std::move(object));
        RegisterId(document_.objects[index].id, index);
        MemberType elementType = document_.objects[index].elementType;
        std::vector<Value> values;
        values.reserve(std::min(total, Remaining()));
        while (values.size() < total) {
            if (primitive) {
                values.push_back(Primitive(elementType.primitive));
                continue;
            }
            auto [value, run] = ReadValueRecord(index, static_cast<uint32_t>(values.size()), depth + 1, true);
            if (static_cast<size_t>(run) > total - values.size()) Fail(fmt::format("a run of {} nulls overflows the array", run));
            if (run == 1) {
                values.push_back(value);
            } else {
                values.resize(values.size() + static_cast<size_t>(run));
            }
        }
        document_.objects[index].values = std::move(values);
        return index;
    }

    void ResolveFixups() {
        for (const Fixup& fixup : fixups_) {
            auto it = ids_.find(fixup.id);
            if (it == ids_.end()) {
                recordOffset_ = fixup.offset;
                recordKind_ = static_cast<uint8_t>(RecordType::MemberReference);
                Fail(fmt::format("reference to object {}, which is not in the stream", fixup.id));
            }
            document_.objects[fixup.objectIndex].values[fixup.valueIndex] = Value::Ref(it->second);
        }
    }

    std::span<const uint8_t> data_;
    ReadLimits limits_;
    size_t pos_ = 0;
    size_t recordOffset_ = 0;
    uint8_t recordKind_ = 0;
    size_t slotBudget_ = 0;
    Document document_;
    std::unordered_map<int32_t, uint32_t> ids_;
    std::unordered_map<int32_t, const ClassInfo*> metadata_;
    std::unordered_map<int32_t, std::string> libraries_;
    std::vector<Fixup> fixups_;
};

}  // namespace

ReadResult ReadDocument(std::span<const uint8_t> data, const ReadLimits& limits) {
    ReadResult result;
    try {
        Parser parser(data, limits);
        result.document = parser.Run();
    } catch (const ParseError& error) {
        result.error = error.message;
    } catch (const std::bad_alloc&) {
        result.error = "the stream needs more memory than is available";
    }
    return result;
}

}  // namespace Engine::Nrbf
