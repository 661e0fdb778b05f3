/*
 * Turns single JSON values into C++ members and keeps the state that the record templates share:
 * the error being built and the thread's parser. A reader returns true once it has stored a value
 * or accepted a null, and otherwise returns false with a message left in MapContext. Callers add
 * path entries while that false travels outwards, and Error() joins path and message at the end.
 * Parsed elements live in the parser's buffers, so a ParserLease has to outlast the mapping of its
 * document.
 */
#include "engine/serialization/json_record.h"

#include <fmt/format.h>

namespace Engine::Json {

namespace {
std::string_view TypeName(simdjson::dom::element e) {
    switch (e.type()) {
        case simdjson::dom::element_type::ARRAY: return "array";
        case simdjson::dom::element_type::OBJECT: return "object";
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64: return "integer";
        case simdjson::dom::element_type::DOUBLE: return "number";
        case simdjson::dom::element_type::STRING: return "string";
        case simdjson::dom::element_type::BOOL: return "boolean";
        case simdjson::dom::element_type::NULL_VALUE: return "null";
    }
    return "?";
}
}  // namespace

namespace detail {

namespace {
// Buffers for documents up to this size stay with the thread; a larger one is parsed, then
// its buffers are given back.
constexpr size_t KeepCapacity = 32u << 20;
thread_local std::unique_ptr<simdjson::dom::parser> threadParser;
thread_local bool threadParserInUse = false;
}  // namespace

ParserLease::ParserLease() {
    if (threadParserInUse) {  // a document mapped while another is: rare, and given its own
        own_ = std::make_unique<simdjson::dom::parser>();
        parser_ = own_.get();
        return;
    }
    // Missing on the thread's first document, and again after a lease dropped an oversized parser.
    if (!threadParser) threadParser = std::make_unique<simdjson::dom::parser>();
    // Set after the allocation: if that throws, no destructor runs to clear the flag.
    threadParserInUse = true;
    parser_ = threadParser.get();
}

ParserLease::~ParserLease() {
    // A lease with its own parser never took the flag. Clearing it here would let a third lease
    // parse over the outer document while it is still being mapped.
    if (own_) return;
    threadParserInUse = false;
    if (threadParser->capacity() > KeepCapacity) threadParser.reset();
}

}  // namespace detail

bool MapContext::Fail(std::string_view what) {
    // The first message wins, being the one nearest the cause. The constant false lets readers
    // return the call directly.
    if (error_.empty()) error_ = std::string(what);
    return false;
}

std::string MapContext::Error() const {
    std::string where;
    // Entries order, 0, scenes, 2, stages come out as "stages[2].scenes[0].order".
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
        if (it->isIndex) {
            where += fmt::format("[{}]", it->index);
        } else {
            if (!where.empty()) where += '.';
            where += it->name;
        }
    }
    return where.empty() ? error_ : where + ": " + error_;
}

bool MapContext::WrongType(std::string_view expected, simdjson::dom::element found) {
    return Fail(fmt::format("expected {}, found {}", expected, TypeName(found)));
}

// Strings first: most values are strings, and the type is then checked once.
bool ReadValue(MapContext& ctx, simdjson::dom::element e, std::optional<std::string>& out) {
    std::string_view text;
    if (e.get_string().get(text) == simdjson::SUCCESS) {
        if (out) out->assign(text);
        else out.emplace(text);
        return true;
    }
    if (e.is_null()) return true;  // like a missing member: the default stays
    return ctx.WrongType("a string", e);
}

bool ReadValue(MapContext& ctx, simdjson::dom::element e, std::string& out) {
    std::string_view text;
    if (e.get_string().get(text) == simdjson::SUCCESS) {
        out.assign(text);
        return true;
    }
    if (e.is_null()) {  // a string that is never null in memory: null reads as empty
        out.clear();
        return true;
    }
    return ctx.WrongType("a string", e);
}

bool ReadValue(MapContext& ctx, simdjson::dom::element e, bool& out) {
    if (e.get_bool().get(out) != simdjson::SUCCESS) return ctx.WrongType("true or false", e);
    return true;
}

bool ReadValue(MapContext& ctx, simdjson::dom::element e, int32_t& out) {
    int64_t value = 0;
    // The parser reports UINT64 only for integers above the int64_t maximum, so those are out of
    // range rather than mistyped. 3.0 is a DOUBLE and is refused as a wrong type.
    if (e.type() != simdjson::dom::element_type::INT64 || e.get_int64().get(value) != simdjson::SUCCESS) {
        if (e.type() == simdjson::dom::element_type::UINT64) return ctx.Fail("integer out of range");
        return ctx.WrongType("an integer", e);
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return ctx.Fail("integer out of range");
    out = static_cast<int32_t>(value);
    return true;
}

bool ReadValue(MapContext& ctx, simdjson::dom::element e, double& out) {
    // Integers pass too: 3 reads as 3.0.
    if (!e.is_number() || e.get_double().get(out) != simdjson::SUCCESS) return ctx.WrongType("a number", e);
    return true;
}

bool ReadValue(MapContext& ctx, simdjson::dom::element e, float& out) {
    double value = 0;
    if (!ReadValue(ctx, e, value)) return false;
    // Rounds to the nearest float, so 16777217 becomes 16777216.
    out = static_cast<float>(value);
    return true;
}

}  // namespace Engine::Json
