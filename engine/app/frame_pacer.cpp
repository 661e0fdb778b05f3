/*
 * Decides whether a built frame needs drawing and how long to wait after it. DrawListSignature
 * boils the draw list down to one number, MustDraw compares that with the last one and counts
 * unchanged frames, and WaitSeconds reads the count through Idle to pick the normal or the slow
 * period. MustDraw therefore has to run before WaitSeconds for the wait to reflect the current
 * frame.
 */
#include "engine/app/frame_pacer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/ui/text.h"

namespace Engine {
namespace {

// FNV-1a over eight bytes at a time: a frame's vertices are tens of kilobytes, hashed on every
// paced frame. Multiplying by an odd number loses nothing, so a change in any one word of the
// picture always changes its signature.
struct Hasher {
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            // Copying the bytes avoids a misaligned read, as p need not lie on an eight-byte
            // boundary.
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * kPrime;
        }
        for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
    }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    void String(std::string_view s) {
        // The length goes in first, so "ab" then "c" feeds different bytes from "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

}  // namespace

std::uint64_t DrawListSignature(const DrawList& list) {
    Hasher h;
    h.Value(list.vertices.size());
    for (const UIVertex& v : list.vertices) {
        // Fields are hashed one by one so that padding bytes, which may hold anything, cannot make
        // equal vertices differ.
        h.Value(v.position.x), h.Value(v.position.y), h.Value(v.uv.x), h.Value(v.uv.y);
        h.Value(v.color.r), h.Value(v.color.g), h.Value(v.color.b), h.Value(v.color.a);
    }
    h.Value(list.indices.size());
    if (!list.indices.empty()) h.Bytes(list.indices.data(), list.indices.size() * sizeof(int));
    h.Value(list.commands.size());
    for (const DrawCommand& c : list.commands) {
        h.Value(c.kind), h.Value(c.filter), h.Value(c.firstIndex), h.Value(c.indexCount);
        h.Value(c.texture ? c.texture->Id() : 0), h.Value(c.texture ? c.texture->Version() : 0);
        h.Value(c.matrix);
        h.Value(c.localRect.x), h.Value(c.localRect.y), h.Value(c.localRect.width), h.Value(c.localRect.height);
        h.Value(c.color.r), h.Value(c.color.g), h.Value(c.color.b), h.Value(c.color.a);
        // Hashing the flag keeps a command without a clip distinct from one whose clip is all
        // zeros.
        h.Value(c.clip.has_value());
        if (c.clip) h.Value(c.clip->x), h.Value(c.clip->y), h.Value(c.clip->width), h.Value(c.clip->height);
        if (const Text* t = c.text) {
            h.String(t->text);
            h.Value(t->fontSize), h.Value(t->fontStyle), h.Value(t->alignment), h.Value(t->wrap);
            h.Value(t->clipVertical), h.Value(t->lineSpacing), h.Value(t->richText), h.Value(t->bestFit);
            h.Value(t->minSize);
        }
    }
    return h.h;
}

FramePacer::FramePacer(double refreshHz) : frameSeconds_(1.0 / (refreshHz > 0 ? refreshHz : 60)) {}

bool FramePacer::MustDraw(std::uint64_t signature, bool inputOrRedraw) {
    const bool changed = !drewOnce_ || signature != lastSignature_ || inputOrRedraw;
    if (changed) {
        unchangedFrames_ = 0;
        lastSignature_ = signature;
        drewOnce_ = true;
    } else if (unchangedFrames_ < kIdleAfterFrames) {
        ++unchangedFrames_;
    }
    return changed;
}

double FramePacer::WaitSeconds(double spentSeconds) const {
    const double period = Idle() ? kIdleFrameSeconds : frameSeconds_;
    // At 60 Hz a frame that took 5 ms waits about 11.7 ms, or 95 ms when idle; one that overran
    // its period waits 0.
    return std::max(0.0, period - spentSeconds);
}

}  // namespace Engine
