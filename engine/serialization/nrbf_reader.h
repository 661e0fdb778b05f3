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

#include "engine/serialization/nrbf_document.h"

namespace Engine::Nrbf {

struct ReadLimits {
    int maxDepth = 64;  // nesting of inline records (structs, enums inside records)
    // Array slots the whole stream may declare: runs of nulls are a few bytes on the wire but a
    // slot each in memory, so they are bounded by this and by the input's size.
    size_t minArraySlots = size_t{1} << 20;
    size_t arraySlotsPerInputByte = 16;
};

struct ReadResult {
    std::optional<Document> document;
    std::string error;  // "offset N (Kind): what went wrong" when document is empty
};

ReadResult ReadDocument(std::span<const uint8_t> data, const ReadLimits& limits = {});

}  // namespace Engine::Nrbf
