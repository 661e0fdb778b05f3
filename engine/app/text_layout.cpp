/*
 * LayOutText resolves the source into styled runs, cuts them into measured fragments and feeds
 * these to a LineBuilder, which turns each finished line into positioned pieces. Lines that exceed
 * the height are then dropped and the rest shifted for alignment. TtfTextMeasurer builds on that
 * one function: Measure caches its sizes, BestFitSize calls it repeatedly and LinkAt walks its
 * pieces. Fragments refer to runs by index and the builder holds pointers to fragments, so both
 * lists must stay in place until the last line is finished.
 */
#include "engine/app/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/app/font_library.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

struct StyledRun {
    std::string text;
    TTF_Font* font;
    Color color;
    std::string link;
};

// A stretch of text from one run; run is an index into the run list, and width stays 0 for a
// newline.
struct Fragment {
    enum Kind { Word, Space, Newline } kind;
    size_t run;
    std::string text;
    float width = 0;
};

float TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

std::vector<StyledRun> StyleRuns(FontLibrary& fonts, const TextLayoutRequest& r) {
    const bool bold = r.style == FontStyle::Bold || r.style == FontStyle::BoldAndItalic;
    const bool italic = r.style == FontStyle::Italic || r.style == FontStyle::BoldAndItalic;
    // Font sizes are whole pixels of at least 1: 15 label units at scale 0.5 give 7.5, rounded to
    // 8.
    auto px = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * r.scale))); };
    std::vector<StyledRun> runs;
    if (!r.richText) {
        runs.push_back({std::string(r.source), fonts.Get(px(r.fontSize), bold, italic), r.color, {}});
        return runs;
    }
    for (TextRun& run : ParseRichText(r.source)) {
        const float size = run.size ? static_cast<float>(*run.size) : r.fontSize;
        runs.push_back({std::move(run.text), fonts.Get(px(size), bold || run.bold, italic || run.italic),
                        run.color.value_or(r.color), std::move(run.link)});
    }
    return runs;
}

// Words, spaces and line breaks, each within one run.
std::vector<Fragment> Cut(const std::vector<StyledRun>& runs) {
    // For example, two letters with two spaces between them and a line break after become a word,
    // one fragment holding both spaces, a word and a newline.
    std::vector<Fragment> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& s = runs[i].text;
        size_t p = 0;
        while (p < s.size()) {
            if (s[p] == '\n') {
                out.push_back({Fragment::Newline, i, {}});
                ++p;
                continue;
            }
            const bool space = s[p] == ' ' || s[p] == '\t';
            size_t q = p;
            while (q < s.size() && s[q] != '\n' && (s[q] == ' ' || s[q] == '\t') == space) ++q;
            out.push_back({space ? Fragment::Space : Fragment::Word, i, s.substr(p, q - p)});
            p = q;
        }
    }
    for (Fragment& f : out) f.width = TextWidth(runs[f.run].font, f.text);
    return out;
}

// The code points of a word, each a fragment of its own, kept alive in `store`.
std::vector<Fragment>& Letters(const Fragment& word, TTF_Font* font, std::deque<std::vector<Fragment>>& store) {
    // A deque leaves its existing elements in place when one is appended, so letters already held
    // by a line stay valid.
    std::vector<Fragment>& letters = store.emplace_back();
    size_t p = 0;
    while (p < word.text.size()) {
        // The step begins after the lead byte and passes UTF-8 continuation bytes (binary
        // 10xxxxxx), so é, bytes C3 A9, stays one letter.
        size_t q = p + 1;
        while (q < word.text.size() && (static_cast<unsigned char>(word.text[q]) & 0xC0) == 0x80) ++q;
        Fragment letter{Fragment::Word, word.run, word.text.substr(p, q - p)};
        letter.width = TextWidth(font, letter.text);
        letters.push_back(std::move(letter));
        p = q;
    }
    return letters;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<StyledRun>& runs, TTF_Font* baseFont, float lineSpacing)
        : runs_(runs), base_(baseFont), spacing_(lineSpacing) {}

    float Width() const { return width_; }
    bool Empty() const { return parts_.empty(); }
    void Add(const Fragment& f) {
        parts_.push_back(&f);
        width_ += f.width;
    }
    // Closes the line: trailing spaces go, neighbouring parts of one run become one piece so
    // they are drawn with the font's own kerning.
    void Finish(TextLayout& layout) {
        while (!parts_.empty() && parts_.back()->kind == Fragment::Space) parts_.pop_back();
        TextLine line;
        size_t run = SIZE_MAX;
        for (const Fragment* f : parts_) {
            if (f->run != run || line.pieces.empty()) {
                const StyledRun& r = runs_[f->run];
                line.pieces.push_back({{}, r.font, r.color, r.link});
                run = f->run;
            }
            line.pieces.back().text += f->text;
        }
        float x = 0, ascent = 0, height = 0;
        for (TextPiece& p : line.pieces) {
            p.x = x;
            // Measured again as joined text, since kerning can make a piece differ from the sum of
            // its fragments' widths that Width() reports.
            p.width = TextWidth(p.font, p.text);
            x += p.width;
            if (p.font) {
                ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(p.font)));
                height = std::max(height, static_cast<float>(TTF_FontLineSkip(p.font)));
            }
        }
        // A blank line has no piece to take a height from, so the base font supplies it.
        if (line.pieces.empty() && base_) {
            ascent = static_cast<float>(TTF_FontAscent(base_));
            height = static_cast<float>(TTF_FontLineSkip(base_));
        }
        line.width = x;
        line.ascent = ascent;
        line.height = height * spacing_;
        // Lines stack by their spaced heights: a font line skip of 20 with spacing 1.5 puts tops
        // at 0, 30 and 60.
        line.top = layout.height;
        layout.height += line.height;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        parts_.clear();
        width_ = 0;
    }

private:
    const std::vector<StyledRun>& runs_;
    TTF_Font* base_;
    float spacing_;
    std::vector<const Fragment*> parts_;
    float width_ = 0;
};

}  // namespace

TextLayout LayOutText(FontLibrary& fonts, const TextLayoutRequest& r) {
    TextLayout layout;
    const std::vector<StyledRun> runs = StyleRuns(fonts, r);
    const std::vector<Fragment> fragments = Cut(runs);
    const bool bold = r.style == FontStyle::Bold || r.style == FontStyle::BoldAndItalic;
    const bool italic = r.style == FontStyle::Italic || r.style == FontStyle::BoldAndItalic;
    TTF_Font* base = fonts.Get(std::max(1, static_cast<int>(std::lround(r.fontSize * r.scale))), bold, italic);
    LineBuilder line(runs, base, r.lineSpacing);
    std::deque<std::vector<Fragment>> pieces;  // letters of cut words; lines point into them

    // Words glued across runs ("<b>É</b>tape") wrap as one word.
    size_t i = 0;
    // Spaces wait here until the next word shows whether the line goes on; at a wrap or line break
    // they are dropped, so a wrapped line does not start with them.
    std::vector<const Fragment*> pendingSpaces;
    while (i < fragments.size()) {
        const Fragment& f = fragments[i];
        if (f.kind == Fragment::Newline) {
            line.Finish(layout);
            pendingSpaces.clear();
            ++i;
            continue;
        }
        if (f.kind == Fragment::Space) {
            pendingSpaces.push_back(&f);
            ++i;
            continue;
        }
        size_t end = i;
        float wordWidth = 0;
        while (end < fragments.size() && fragments[end].kind == Fragment::Word) wordWidth += fragments[end++].width;
        float spaceWidth = 0;
        for (const Fragment* s : pendingSpaces) spaceWidth += s->width;
        // With a limit of 100, a line at 60, a space of 5 and a word of 40 make 105 and wrap. The
        // Empty test avoids closing a blank line before a wide first word.
        if (r.wrapWidth > 0 && !line.Empty() && line.Width() + spaceWidth + wordWidth > r.wrapWidth) {
            line.Finish(layout);
        } else {
            for (const Fragment* s : pendingSpaces) line.Add(*s);
        }
        pendingSpaces.clear();
        if (r.wrapWidth > 0 && wordWidth > r.wrapWidth) {
            // A word wider than the label (a web address, a code) is cut between letters
            // rather than running out of its box.
            for (; i < end; ++i)
                for (Fragment& letter : Letters(fragments[i], runs[fragments[i].run].font, pieces)) {
                    // A letter wider than the limit still goes on an empty line, so the cutting
                    // moves forward at any width.
                    if (!line.Empty() && line.Width() + letter.width > r.wrapWidth) line.Finish(layout);
                    line.Add(letter);
                }
            continue;
        }
        for (; i < end; ++i) line.Add(fragments[i]);
    }
    // Besides leftover text, this gives empty input one blank line, and text ending in a line
    // break a blank last line.
    if (!line.Empty() || layout.lines.empty() || (!fragments.empty() && fragments.back().kind == Fragment::Newline))
        line.Finish(layout);

    if (r.maxHeight > 0) {
        // Half a pixel of slack absorbs rounding, and the first line stays even when too tall.
        // Three lines of 20 against a limit of 50 end at 60, so one goes and the height becomes
        // 40.
        while (layout.lines.size() > 1 && layout.lines.back().top + layout.lines.back().height > r.maxHeight + 0.5f)
            layout.lines.pop_back();
        layout.height = layout.lines.empty() ? 0 : layout.lines.back().top + layout.lines.back().height;
        layout.width = 0;
        for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    }
    // Lines sit left, centred or right within the block, which is then placed in the label.
    const int column = static_cast<int>(r.alignment) % 3;
    for (TextLine& l : layout.lines) {
        // Flooring keeps centred text on whole pixels: a line of 75 in a block of 100 moves 12,
        // not 12.5.
        const float shift = column == 0 ? 0 : column == 1 ? std::floor((layout.width - l.width) / 2) : layout.width - l.width;
        for (TextPiece& p : l.pieces) p.x += shift;
    }
    return layout;
}

Vector2 PlaceTextBlock(const Rect& rect, Vector2 size, TextAnchor alignment) {
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - size.x / 2 : rect.xMax() - size.x;
    // y grows upward, so the top edge is the larger value: in a rectangle from 0 to 100, a block
    // 20 high has its top at 100, 60 or 20.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + size.y / 2 : rect.yMin() + size.y;
    return {x, top};
}

// The request leaves color and maxHeight at their defaults; a caller that needs them sets them
// afterwards, as callers also do to replace fontSize.
TextLayoutRequest TtfTextMeasurer::RequestFor(const Text& label, std::string_view source, float scale, float wrapWidth) {
    TextLayoutRequest r;
    r.source = source;
    r.richText = label.richText;
    r.fontSize = static_cast<float>(label.fontSize);
    r.scale = scale;
    r.style = label.fontStyle;
    r.wrapWidth = wrapWidth > 0 ? wrapWidth * scale : 0;
    r.lineSpacing = label.lineSpacing;
    r.alignment = label.alignment;
    return r;
}

Vector2 TtfTextMeasurer::Measure(const Text& label, std::string_view text, float wrapWidth) {
    // Layouts measure the label's text with its tags removed; the runs' sizes and styles count,
    // so the tagged source is laid out instead when that is what was asked.
    std::string_view source = text;
    bool rich = false;
    // Only text that is the label's own, tagged or stripped, is laid out as rich; another string
    // is measured plain.
    if (label.richText && (label.text == text || StripRichText(label.text) == text)) {
        source = label.text;
        rich = true;
    }
    std::string key;
    key.reserve(source.size() + 48);
    key.append(source).push_back('\0');
    key += std::to_string(label.fontSize) + '/' + std::to_string(static_cast<int>(label.fontStyle)) + '/' +
           std::to_string(wrapWidth) + '/' + std::to_string(label.lineSpacing) + (rich ? "/r" : "/p");
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    TextLayoutRequest r = RequestFor(label, source, 1, wrapWidth);
    r.richText = rich;
    const TextLayout layout = LayOutText(fonts_, r);
    if (measured_.size() > 8192) measured_.clear();
    return measured_[key] = Vector2{layout.width, layout.height};
}

std::string TtfTextMeasurer::LinkAt(const Text& label, Vector2 local) {
    const RectTransform* rt = label.rectTransform();
    if (rt == nullptr) return {};
    const Rect rect = rt->rect();
    const TextLayout layout = LayOutText(fonts_, RequestFor(label, label.text, 1, label.wrap ? rect.width : 0));
    const Vector2 topLeft = PlaceTextBlock(rect, {layout.width, layout.height}, label.alignment);
    // A block top of 50 and a touch at 45 give 5, a distance down from the block's top, which is
    // how line.top is measured.
    const Vector2 p{local.x - topLeft.x, topLeft.y - local.y};  // within the block, y down
    for (const TextLine& line : layout.lines) {
        if (p.y < line.top || p.y >= line.top + line.height) continue;
        for (const TextPiece& piece : line.pieces)
            if (p.x >= piece.x && p.x < piece.x + piece.width) return piece.link;
    }
    return {};
}

float TtfTextMeasurer::BestFitSize(const Text& label, Vector2 rectSize, float scale) {
    // Keeps 1 <= lo <= hi, even when minSize is zero or above fontSize.
    int lo = std::max(1, std::min(label.minSize, label.fontSize)), hi = std::max(lo, label.fontSize);
    auto fits = [&](int size) {
        TextLayoutRequest r = RequestFor(label, label.text, scale, label.wrap ? rectSize.x : 0);
        r.fontSize = static_cast<float>(size);
        const TextLayout layout = LayOutText(fonts_, r);
        // Width is tested only without wrapping, since wrapping already breaks lines to suit the
        // width.
        return layout.height <= rectSize.y * scale + 0.5f && (label.wrap || layout.width <= rectSize.x * scale + 0.5f);
    };
    if (fits(hi)) return static_cast<float>(hi);
    while (lo < hi) {  // largest size that fits; minSize when none does
        // Rounding up is what ends the search: with lo 10 and hi 11, mid is 11, whereas a mid of
        // 10 that fits would leave lo unchanged forever.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return static_cast<float>(lo);
}

}  // namespace Engine
