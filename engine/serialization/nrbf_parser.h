// The one MS-NRBF parser behind both ways of reading a stream: the generic object graph
// (ReadDocument) and the direct pass that builds declared records straight from the bytes
// (nrbf_direct.h). Both share its byte readers, metadata parsing, id tables, limits and messages,
// so a stream is checked the same way whichever pass reads it.
//
// The direct pass works through claims: an id that a record under construction refers to is
// registered as a pending direct entry holding a typed reader and the address to fill; when the
// record with that id arrives at the top level, the reader builds it in place. Anything else is
// parsed into the graph. A direct object sits in the id tables under a mark of its own, so a
// second use of its id, or a reference to it from the graph, is seen at once: the direct pass
// then gives up (throws GiveUp) and the caller reads the stream again the generic way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf_document.h"
#include "engine/serialization/nrbf_reader.h"
#include "engine/serialization/read_context.h"

namespace Engine::Nrbf::detail {

struct ParseError {
    std::string message;
};

// The direct pass met something only the generic graph can take: shared records, a layout that
// does not fit the declaration, a value its codec refuses.
struct GiveUp {};

class Parser {
public:
    Parser(std::span<const uint8_t> data, const ReadLimits& limits, bool borrow, ReaderScratch& scratch);

    // Reads the whole stream. With a root reader set (StartDirect), the root object is read by
    // it; the graph then holds only what no direct reader claimed.
    void Run();

    [[noreturn]] void Fail(const std::string& what) const;

    // ---- the direct pass ----
    // Reads the root object straight into `dest`, against `ctx` (budget, text checks).
    void StartDirect(ReadContext& ctx, DirectRead read, void* dest) {
        ctx_ = &ctx;
        rootRead_ = read;
        rootDest_ = dest;
    }
    ReadContext& Context() { return *ctx_; }
    ReaderScratch& Scratch() { return scratch_; }
    const ReadLimits& Limits() const { return limits_; }
    Document& Doc() { return document_; }

    // ---- bytes ----
    size_t Remaining() const { return data_.size() - pos_; }
    void Need(size_t n, const char* what) {
        if (n > Remaining()) InputEnds(n, what);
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
    int32_t Count(const char* what);
    TextSpan Text(const char* what) {
        // Short strings (a one-byte length) are most of them.
        if (Remaining() >= 1 && data_[pos_] < 0x80) {
            uint32_t length = data_[pos_];
            if (length < Remaining()) {
                TextSpan text{static_cast<uint32_t>(pos_ + 1), length};
                pos_ += 1 + length;
                return text;
            }
        }
        return LongText(what);
    }

    // ---- values ----
    Value Primitive(PrimitiveType type);
    PrimitiveType PrimitiveCode(const char* what);
    // The next record standing for a value, after any library records; sets the record being
    // read (for messages) and returns its type.
    uint8_t NextValueRecord() {
        while (true) {
            recordOffset_ = pos_;
            uint8_t type = U8("record type");
            recordKind_ = type;
            if (type != static_cast<uint8_t>(RecordType::BinaryLibrary)) return type;
            ReadLibrary();
        }
    }
    // A string record (type byte read): stored in a value slot, which its id names.
    Value StringRecord() {
        int32_t id = I32("object id");
        Value text;
        text.kind = Value::Kind::String;
        text.text = Text("string value");
        text.object = static_cast<uint32_t>(id);
        size_t slot = document_.values.size();
        if (slot >= ObjectBit) Fail("too many values");
        document_.values.push_back(text);
        RegisterId(id, static_cast<uint32_t>(slot));
        return text;
    }
    // Parses one value record (type byte read) into the graph's slot; returns the slots it
    // fills (null runs, in arrays).
    int32_t ReadValueRecordInto(uint8_t type, uint32_t slot, int depth, bool inArray);
    int32_t ReadValueInto(uint32_t slot, int depth, bool inArray);
    Value ReadObjectRecord(uint8_t type, int depth, const char* notAnObject, uint32_t slot);
    uint32_t AddValues(size_t count) {
        size_t first = document_.values.size();
        if (first + count >= ObjectBit) Fail("too many values");
        document_.values.resize(first + count);
        return static_cast<uint32_t>(first);
    }
    void CheckDepth(int depth) const {
        if (depth > limits_.maxDepth) DepthExceeded();
    }

    // ---- records ----
    // The class metadata of a class record whose type and id have been read.
    const ClassInfo* ReadClassInfo(RecordType type) {
        if (type != RecordType::ClassWithId) return ReadNewClass(type);
        int32_t metadataId = I32("metadata id");
        uint32_t entry = Entry(metadataId);
        // Inline: a class the direct pass read, as most records of a direct read name theirs.
        if (IsDirect(entry))
            if (const ClassInfo* info = scratch_.direct[DirectIndex(entry)].info) return info;
        return EarlierClass(metadataId, entry);
    }
    // The header of an array record whose type and id have been read, into `info`; returns the
    // number of slots, taken from the stream's budget.
    size_t ReadArrayHeader(RecordType type, ArrayInfo& info);

    // ---- ids ----
    // What an id stands for: a graph object (ObjectBit | index), a direct entry (ObjectBit |
    // DirectBit | index) or a string's value slot. Entries are that code + 1 (0: none).
    static constexpr uint32_t ObjectBit = 0x8000'0000u;
    static constexpr uint32_t DirectBit = 0x4000'0000u;
    uint32_t Entry(int32_t id) const {
        uint64_t magnitude = id > 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id));
        const std::vector<uint32_t>& table = id > 0 ? positiveIds_ : negativeIds_;
        if (magnitude < table.size() && table[magnitude] != 0) return table[magnitude];
        if (otherIds_.empty()) return 0;  // the usual case: every id was dense
        auto it = otherIds_.find(id);
        return it == otherIds_.end() ? 0 : it->second;
    }
    static bool IsDirect(uint32_t entry) { return entry != 0 && ((entry - 1) & (ObjectBit | DirectBit)) == (ObjectBit | DirectBit); }
    static uint32_t DirectIndex(uint32_t entry) { return (entry - 1) & ~(ObjectBit | DirectBit); }
    std::optional<Value> FindId(int32_t id) const {
        uint32_t entry = Entry(id);
        if (entry == 0) return std::nullopt;
        uint32_t code = entry - 1;
        if (code & ObjectBit) {
            // The graph cannot point into a record the direct pass builds.
            if (code & DirectBit) PointsIntoDirect();
            return Value::Ref(code & ~ObjectBit);
        }
        return document_.values[code];
    }
    void RegisterId(int32_t id, uint32_t code) {
        // The usual case inline: a new, small, positive id.
        if (id > 0 && static_cast<size_t>(id) < positiveIds_.size() && positiveIds_[static_cast<size_t>(id)] == 0 && otherIds_.empty()) {
            positiveIds_[static_cast<size_t>(id)] = code + 1;
            return;
        }
        RegisterOtherId(id, code);
    }
    // A direct object read where it stands (not claimed beforehand): a new entry for its id.
    uint32_t RegisterDirect(int32_t id, const ClassInfo* info);
    // Claims a forward reference for a direct reader; false when the id is known already.
    bool Claim(int32_t id, DirectRead read, void* dest, int64_t extra, int mapDepth) { return Entry(id) == 0 && ClaimNew(id, read, dest, extra, mapDepth); }
    // The same for an id known to be new.
    bool ClaimNew(int32_t id, DirectRead read, void* dest, int64_t extra, int mapDepth) {
        if (id == 0) return false;
        auto index = static_cast<uint32_t>(scratch_.direct.size());
        if (index >= DirectBit) return false;
        RegisterId(id, index | ObjectBit | DirectBit);
        scratch_.direct.push_back({read, dest, nullptr, extra, mapDepth});
        return true;
    }

private:
    void RegisterOtherId(int32_t id, uint32_t code);
    [[noreturn]] static void PointsIntoDirect();
    [[gnu::always_inline]] inline Value PrimitiveHere(PrimitiveType type);
    [[gnu::always_inline]] inline int32_t ValueHere(uint32_t slot, int depth, bool inArray);
    [[gnu::always_inline]] inline int32_t ValueInto(uint8_t type, uint32_t slot, int depth, bool inArray);
    const ClassInfo* ReadNewClass(RecordType type);
    const ClassInfo* EarlierClass(int32_t metadataId, uint32_t entry);
    [[noreturn]] void InputEnds(size_t n, const char* what) const;
    [[noreturn]] void DepthExceeded() const;
    TextSpan LongText(const char* what);
    std::string String(const char* what);
    int64_t Char();
    void ReadLibrary();
    const std::string& Library(int32_t id);
    MemberType AdditionalInfo(BinaryType type);
    BinaryType BinaryTypeCode(const char* what);
    uint32_t AddObject(Object object);
    size_t DenseLimit() const { return 4 * (pos_ + 1024); }
    void RegisterObject(int32_t id, uint32_t index) { RegisterId(id, index | ObjectBit); }
    void TakeSlots(size_t n);
    uint32_t ReadClass(RecordType type, int depth);
    uint32_t ReadArray(RecordType type, int depth);
    void ResolveFixups();
    bool TopLevelDirect(uint8_t type);

    std::span<const uint8_t> data_;
    ReadLimits limits_;
    size_t pos_ = 0;
    size_t recordOffset_ = 0;
    uint8_t recordKind_ = 0;
    size_t slotBudget_ = 0;
    ReaderScratch& scratch_;
    Document& document_;
    std::vector<uint32_t>& positiveIds_;
    std::vector<uint32_t>& negativeIds_;
    std::unordered_map<int32_t, uint32_t>& otherIds_;
    std::vector<ReaderScratch::Fixup>& fixups_;
    std::unordered_map<int32_t, std::string> libraries_;
    ReadContext* ctx_ = nullptr;
    DirectRead rootRead_ = nullptr;
    void* rootDest_ = nullptr;
};

}  // namespace Engine::Nrbf::detail
