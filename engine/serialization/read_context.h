// State of one mapping from a parsed graph (or a JSON document) onto C++ records: the member
// path for error messages ("stages[2].scenes[0].order"), the objects being mapped (a reference
// back to one of them is a cycle, which records cannot hold) and a work budget, so that a small
// file whose objects share each other many times cannot make the mapping explode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/nrbf_document.h"

namespace Engine::Nrbf {

class ReadContext {
public:
    explicit ReadContext(const Document& document);

    const Document& doc;

    bool Fail(std::string_view what);
    bool WrongType(std::string_view expected, const Value& found);
    bool Spend(size_t cost);
    const std::string& Error() const { return error_; }
    std::string Path() const;

    // Scoped path entries: a member name or an element index.
    class Segment {
    public:
        Segment(ReadContext& ctx, std::string_view name);
        Segment(ReadContext& ctx, size_t index);
        ~Segment();
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        ReadContext& ctx_;
    };

    // Marks an object as being mapped while it lives; `ok` is false (and the error set) when the
    // object is already being mapped further up, or when records nest too deep.
    class Visit {
    public:
        Visit(ReadContext& ctx, uint32_t object);
        ~Visit();
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        bool ok;

    private:
        ReadContext& ctx_;
        uint32_t object_;
    };

private:
    struct PathEntry {
        std::string_view name;
        size_t index;
        bool isIndex;
    };

    std::vector<PathEntry> path_;
    std::vector<uint8_t> visiting_;
    size_t budget_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace Engine::Nrbf
