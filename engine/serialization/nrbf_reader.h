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

    // Empties everything; keeps the memory unless it grew beyond what is worth keeping.
    void Reset();
};

// Reads into `scratch.document`; returns the error, empty on success. With `borrow`, strings
// point into `data` instead of a copy: for callers that drop the document before the input.
std::string ReadInto(std::span<const uint8_t> data, const ReadLimits& limits, bool borrow, ReaderScratch& scratch);

}  // namespace detail

}  // namespace Engine::Nrbf
