#include "engine/serialization/read_context.h"

#include <fmt/format.h>

namespace Engine::Nrbf {

namespace {
constexpr int MaxDepth = 100;
constexpr size_t BudgetPerInputByte = 64;
constexpr size_t MinBudget = size_t{1} << 16;

std::string Describe(const Document& doc, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Primitive: return std::string(PrimitiveTypeName(value.primitive));
        case Value::Kind::Object: {
            const Object& object = doc.objects[value.object];
            switch (object.kind) {
                case Object::Kind::String: return "a string";
                case Object::Kind::Array: return "an array";
                case Object::Kind::Class: return object.classInfo->name;
            }
        }
    }
    return "?";
}
}  // namespace

ReadContext::ReadContext(const Document& document)
    : doc(document), visiting_(document.objects.size(), 0), budget_(std::max(MinBudget, document.inputSize * BudgetPerInputByte)) {}

std::string ReadContext::Path() const {
    std::string text;
    for (const PathEntry& entry : path_) {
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
    if (error_.empty()) {
        std::string where = Path();
        error_ = where.empty() ? std::string(what) : where + ": " + std::string(what);
    }
    return false;
}

bool ReadContext::WrongType(std::string_view expected, const Value& found) {
    return Fail(fmt::format("expected {}, found {}", expected, Describe(doc, found)));
}

bool ReadContext::Spend(size_t cost) {
    if (cost > budget_) return Fail("the object graph expands far beyond the size of its file");
    budget_ -= cost;
    return true;
}

ReadContext::Segment::Segment(ReadContext& ctx, std::string_view name) : ctx_(ctx) {
    ctx_.path_.push_back({name, 0, false});
}

ReadContext::Segment::Segment(ReadContext& ctx, size_t index) : ctx_(ctx) {
    ctx_.path_.push_back({{}, index, true});
}

ReadContext::Segment::~Segment() {
    ctx_.path_.pop_back();
}

ReadContext::Visit::Visit(ReadContext& ctx, uint32_t object) : ok(false), ctx_(ctx), object_(object) {
    if (object_ >= ctx_.visiting_.size()) {
        object_ = UINT32_MAX;
        ctx_.Fail("reference outside the graph");
        return;
    }
    if (ctx_.visiting_[object_]) {
        const Object& target = ctx_.doc.objects[object_];
        ctx_.Fail(fmt::format("object {} (record at offset {}) contains itself", target.id, target.offset));
        object_ = UINT32_MAX;
        return;
    }
    if (ctx_.depth_ >= MaxDepth) {
        ctx_.Fail(fmt::format("records nest deeper than {}", MaxDepth));
        object_ = UINT32_MAX;
        return;
    }
    if (!ctx_.Spend(1)) {
        object_ = UINT32_MAX;
        return;
    }
    ctx_.visiting_[object_] = 1;
    ++ctx_.depth_;
    ok = true;
}

ReadContext::Visit::~Visit() {
    if (object_ != UINT32_MAX) {
        ctx_.visiting_[object_] = 0;
        --ctx_.depth_;
    }
}

}  // namespace Engine::Nrbf
