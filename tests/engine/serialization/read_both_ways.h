// Both ways of reading a stream side by side: Deserialize, which builds the records in one pass
// from the bytes where it can, and the generic graph alone, whose outcome is the reference. They
// must agree on every stream: the same records (compared by what they write back and by ==),
// or the same error.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/serialization/nrbf_record.h"

namespace ReadBothWays {

struct Outcome {
    bool same = false;
    bool direct = false;  // Deserialize took the direct pass
    std::string why;      // how the two differ
};

template <class T>
Outcome Compare(std::span<const uint8_t> bytes, const Engine::Nrbf::ReadLimits& limits = {}) {
    using namespace Engine::Nrbf;
    Outcome outcome;
    Deserialized<T> read = Deserialize<T>(bytes, limits);
    outcome.direct = detail::lastReadPath == detail::ReadPath::Direct;
    detail::ReaderScratch scratch;
    Deserialized<T> reference = detail::DeserializeGeneric<T>(bytes, limits, scratch);
    if (read.value.has_value() != reference.value.has_value()) {
        outcome.why = read.value ? "only Deserialize read it; the graph says: " + reference.error : "only the graph read it; Deserialize says: " + read.error;
    } else if (read.error != reference.error) {
        outcome.why = "errors differ: \"" + read.error + "\" against \"" + reference.error + "\"";
    } else if (read.value && Serialize(*read.value) != Serialize(*reference.value)) {
        outcome.why = "the records read differ in what they write";
    } else if constexpr (std::equality_comparable<T>) {
        // == also sees the run-time members AfterRead derives; a NaN read makes it useless.
        bool comparable = read.value && *reference.value == *reference.value;
        if (comparable && !(*read.value == *reference.value)) outcome.why = "the records read differ";
    }
    outcome.same = outcome.why.empty();
    return outcome;
}

// gtest form: both ways agree, and Deserialize took the path expected of it.
template <class T>
::testing::AssertionResult Agree(std::span<const uint8_t> bytes, bool expectDirect, const Engine::Nrbf::ReadLimits& limits = {}) {
    Outcome outcome = Compare<T>(bytes, limits);
    if (!outcome.same) return ::testing::AssertionFailure() << outcome.why;
    if (outcome.direct != expectDirect)
        return ::testing::AssertionFailure() << (outcome.direct ? "read by the direct pass, expected the graph" : "read through the graph, expected the direct pass");
    return ::testing::AssertionSuccess();
}

}  // namespace ReadBothWays
