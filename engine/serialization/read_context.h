// State of one mapping from a parsed graph onto C++ records: the member path for error messages ("stages[2].scenes[0].order"), the objects being mapped (a reference
// back to one of them is a cycle, which records cannot hold) and a work budget, so that a small
// file whose objects share each other many times cannot make the mapping explode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/nrbf_document.h"

namespace Engine::Nrbf {

class ReadContext {
public:
    static constexpr int MaxDepth = 100;

    explicit ReadContext(const Document& document);

    const Document& doc;

    bool Fail(std::string_view what);
    bool WrongType(std::string_view expected, const Value& found);
    bool Spend(size_t cost) {
        if (cost > budget_) return Overspent();
        budget_ -= cost;
        return true;
    }
    // True when `text` (the text of `value`) is well-formed UTF-8; otherwise fails naming where
    // the string is in the stream. Records hold UTF-8 only: a string that is not came from a
    // damaged or hostile file, and would reach the screen, the logs and JSON output.
    bool CheckText(std::string_view text, const Value& value) {
        // Most text is ASCII, checked sixteen bytes (two words) at a time; the rest goes to the
        // full check. The last words overlap the ones before, and text under eight bytes (most
        // keys and words) is covered by two overlapping loads, so no string pays a byte-wise tail.
        const char* s = text.data();
        size_t n = text.size();
        uint64_t high = 0;
        if (n >= 16) {
            for (size_t i = 0; i + 16 < n; i += 16) high |= Load<uint64_t>(s + i) | Load<uint64_t>(s + i + 8);
            high |= Load<uint64_t>(s + n - 16) | Load<uint64_t>(s + n - 8);
        } else if (n >= 8) {
            high = Load<uint64_t>(s) | Load<uint64_t>(s + n - 8);
        } else if (n >= 4) {
            high = Load<uint32_t>(s) | Load<uint32_t>(s + n - 4);
        } else if (n > 0) {
            high = static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[n / 2]) | static_cast<unsigned char>(s[n - 1]);
        }
        return (high & 0x8080808080808080ull) == 0 || CheckUtf8(text, value);
    }
    std::string Error() const;  // "path: what went wrong"

    // For a mapping that began while the graph was still growing (the direct pass in
    // nrbf_direct.h): takes in the objects added since, and resumes at `depth` levels of records
    // mapped around the value about to be read.
    void CoverObjects() { visiting_.resize(doc.objects.size(), 0); }
    void ResumeAt(int depth) { depth_ = depth; }
    std::string Path() const;

    // The path is built while a failure unwinds, so mapping pays nothing for it on success:
    // each level that returns false adds its member name or element index.
    bool FailedIn(std::string_view member);
    bool FailedAt(size_t index);

    // Marks an object as being mapped while it lives; `ok` is false (and the error set) when the
    // object is already being mapped further up, or when records nest too deep.
    class Visit {
    public:
        Visit(ReadContext& ctx, uint32_t object) : ok(false), ctx_(ctx), object_(object) {
            // Inline: every record mapped passes here. The rare refusals are out of line.
            if (object_ < ctx_.visiting_.size() && !ctx_.visiting_[object_] && ctx_.depth_ < MaxDepth && ctx_.Spend(1)) {
                ctx_.visiting_[object_] = 1;
                ++ctx_.depth_;
                ok = true;
            } else {
                Refuse();
                object_ = UINT32_MAX;
            }
        }
        ~Visit() {
            if (object_ != UINT32_MAX) {
                ctx_.visiting_[object_] = 0;
                --ctx_.depth_;
            }
        }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        bool ok;

    private:
        void Refuse();
        ReadContext& ctx_;
        uint32_t object_;
    };

private:
    template <class Word>
    static Word Load(const char* at) {
        Word word;
        std::memcpy(&word, at, sizeof(Word));
        return word;
    }
    bool Overspent();
    bool CheckUtf8(std::string_view text, const Value& value);

    struct PathEntry {
        std::string_view name;
        size_t index;
        bool isIndex;
    };

    std::vector<PathEntry> path_;  // innermost first
    std::vector<uint8_t> visiting_;
    size_t budget_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace Engine::Nrbf
