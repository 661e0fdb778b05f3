/*
 * Keeps the failure state of mapping a parsed graph onto records and turns it into one readable
 * message. A failing step stores its text through Fail and returns false; callers then add their
 * member name or index on the way out, and Error puts the reversed path before the text. Visit
 * comes here only when it refuses an object.
 */
#include "engine/serialization/read_context.h"

#include <fmt/format.h>
#include <simdjson.h>

namespace Engine::Nrbf {

namespace {
// The larger of the two limits applies: 100 input bytes would give 6400, so the minimum of 65536
// holds, while 2000 bytes give 128000.
constexpr size_t BudgetPerInputByte = 64;
constexpr size_t MinBudget = size_t{1} << 16;

std::string Describe(const Document& doc, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Primitive: return std::string(PrimitiveTypeName(value.primitive));
        case Value::Kind::String: return "a string";
        case Value::Kind::Object: {
            const Object& object = doc.objects[value.object];
            switch (object.kind) {
                case Object::Kind::Array: return "an array";
                case Object::Kind::Class: return object.classInfo->name;
            }
        }
    }
    return "?";
}
}  // namespace

bool ReadContext::CheckUtf8(std::string_view text, const Value& value) {
    if (simdjson::validate_utf8(text.data(), text.size())) return true;
    return Fail(fmt::format("the string at offset {} is not valid UTF-8", value.text.offset));
}

ReadContext::ReadContext(const Document& document)
    : doc(document), visiting_(document.objects.size(), 0), budget_(std::max(MinBudget, document.inputSize * BudgetPerInputByte)) {}

std::string ReadContext::Path() const {
    std::string text;
    // Entries were pushed innermost first, so "order", 0, "scenes" is read backwards as
    // scenes[0].order.
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
        const PathEntry& entry = *it;
        if (entry.isIndex) {
            text += fmt::format("[{}]", entry.index);
        } else {
            if (!text.empty()) text += '.';
            text += entry.name;
        }
    }
    return text;
}

bool ReadContext::Fail(std::string_view what) {
    // The first message wins, so a later failure during unwinding cannot hide the cause.
    if (error_.empty()) error_ = std::string(what);
    return false;
}

std::string ReadContext::Error() const {
    std::string where = Path();
    return where.empty() ? error_ : where + ": " + error_;
}

bool ReadContext::WrongType(std::string_view expected, const Value& found) {
    return Fail(fmt::format("expected {}, found {}", expected, Describe(doc, found)));
}

bool ReadContext::Overspent() {
    return Fail("the object graph expands far beyond the size of its file");
}

bool ReadContext::FailedIn(std::string_view member) {
    // The name is kept as a view, so its text must outlive this context.
    path_.push_back({member, 0, false});
    return false;
}

bool ReadContext::FailedAt(size_t index) {
    path_.push_back({{}, index, true});
    return false;
}

void ReadContext::Visit::Refuse() {
    // The bounds test comes first because the next branch indexes visiting_ with object_.
    if (object_ >= ctx_.visiting_.size()) {
        ctx_.Fail("reference outside the graph");
    } else if (ctx_.visiting_[object_]) {
        const Object& target = ctx_.doc.objects[object_];
        ctx_.Fail(fmt::format("object {} (record at offset {}) contains itself", target.id, target.offset));
    } else if (ctx_.depth_ >= MaxDepth) {
        ctx_.Fail(fmt::format("records nest deeper than {}", MaxDepth));
    }  // else the budget ran out, and Spend said so
}

}  // namespace Engine::Nrbf
