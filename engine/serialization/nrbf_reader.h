// Reader of MS-NRBF streams into the generic object graph (nrbf_document.h). It is hardened for
// untrusted files: every count, length, id and nesting depth is checked against the input and
// the limits below, and any fault is reported as an error naming the record's offset and kind.
// It never reads outside the input. Bytes after the end record are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf_document.h"

namespace Engine::Nrbf {
class ReadContext;
}

namespace Engine::Nrbf {

struct ReadLimits {
    int maxDepth = 64;  // nesting of inline records (structs, enums inside records)
    // Array slots the whole stream may declare: runs of nulls are a few bytes on the wire but a
    // slot each in memory, so they are bounded by this and by the input's size.
    size_t minArraySlots = size_t{1} << 20;
    size_t arraySlotsPerInputByte = 2;
};

struct ReadResult {
    std::optional<Document> document;
    std::string error;  // "offset N (Kind): what went wrong" when document is empty
};

ReadResult ReadDocument(std::span<const uint8_t> data, const ReadLimits& limits = {});

namespace detail {

class Parser;

// A typed reader of the direct pass (nrbf_direct.h) for a record it claimed: called with the
// record's type byte read, and the index of the claim in ReaderScratch::direct.
using DirectRead = void (*)(Parser& parser, uint8_t recordType, uint32_t entry);

// A document with the reader's working tables, kept from one read to the next: loading a big
// file then reuses warm memory instead of faulting in fresh pages for every table.
struct ReaderScratch {
    struct Fixup {
        uint32_t valueIndex;  // in Document::values
        int32_t id;
        size_t offset;
    };
    Document document;
    std::vector<uint32_t> positiveIds;  // by id: what it stands for + 1; 0: none
    std::vector<uint32_t> negativeIds;
    std::unordered_map<int32_t, uint32_t> otherIds;
    std::vector<Fixup> fixups;

    // The direct pass: its objects (claimed and still to come, or read), the fields it leaves to
    // codecs that read from the graph once the stream is parsed, and the records whose AfterRead
    // hook runs at the end (in reverse order: children before parents).
    struct DirectEntry {
        DirectRead read;  // null once the object is read
        void* dest;
        const ClassInfo* info;  // of a class read, for later records naming it by ClassWithId
        int64_t extra;          // the reader's datum (a list's size); once read, an array's slots
        int32_t mapDepth;       // records being mapped around it, as the graph's mapping counts them
    };
    struct LateRead {
        enum class From : uint8_t { Slot, Object, Id };
        uint32_t where;  // a slot of Document::values, a graph object's index, or an id
        uint32_t hooks;  // how many hooks were queued before it: it runs before those
        From from;
        uint8_t mapDepth;  // at most one past ReadContext::MaxDepth
        void* dest;
        bool (*read)(ReadContext&, const Value&, void*);
    };
    struct Hook {
        void (*run)(void*);
        void* dest;
    };
    // An empty list whose `_items` are checked at the end (the array may be shared).
    struct EmptyList {
        int32_t itemsId;
        int32_t mapDepth;
    };
    std::vector<DirectEntry> direct;
    std::vector<EmptyList> emptyLists;
    ArrayInfo directArray;  // the header of the claimed array being read (never nested)
    std::vector<LateRead> late;
    std::vector<Hook> hooks;

    // Empties everything; keeps the memory unless it grew beyond what is worth keeping.
    void Reset();
};

// Reads into `scratch.document`; returns the error, empty on success. With `borrow`, strings
// point into `data` instead of a copy: for callers that drop the document before the input.
std::string ReadInto(std::span<const uint8_t> data, const ReadLimits& limits, bool borrow, ReaderScratch& scratch);

}  // namespace detail

}  // namespace Engine::Nrbf
