/*
 * Splits marked-up label text into styled runs and works out how much room it takes. ParseRichText
 * is the one parser: StripRichText joins its runs back into bare text, and PreferredSize hands
 * that to the current measurer with the wrap width. Measurer choice is one pointer shared by all
 * labels, and while it is null the built-in Estimate answers, so measuring needs no prior Install
 * call.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {
// Not owned: whoever installs a measurer keeps it alive until it is replaced or cleared with
// nullptr.
TextMeasurer* installed = nullptr;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Counts code points, not bytes, so accented letters measure as one character.
int CodePoints(std::string_view s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// At font size 40 and lineSpacing 1 a character counts as 22 wide and a line as 48 high, so ten
// characters measure 220 by 48.
struct Estimate final : TextMeasurer {
    Vector2 Measure(const Text& label, std::string_view text, float wrapWidth) override {
        const float charWidth = label.fontSize * 0.55f;
        const float lineHeight = label.fontSize * 1.2f * label.lineSpacing;
        float widest = 0;
        int lines = 0;
        size_t start = 0;
        // The test is <= so that empty text, or the empty line after a trailing newline, still
        // counts as a line.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            float w = CodePoints(line) * charWidth;
            if (wrapWidth > 0 && w > wrapWidth) {
                // Rounds up: 220 units of text in a width of 100 take 3 lines. Word boundaries
                // play no part.
                lines += static_cast<int>(std::ceil(w / wrapWidth));
                widest = std::max(widest, wrapWidth);
            } else {
                ++lines;
                widest = std::max(widest, w);
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return {widest, lines * lineHeight};
    }
};
}  // namespace

void TextMeasurer::Install(TextMeasurer* measurer) { installed = measurer; }
TextMeasurer* TextMeasurer::Current() {
    static Estimate estimate;
    return installed ? installed : &estimate;
}

std::optional<Color> ParseColor(std::string_view v) {
    static const std::array<std::pair<std::string_view, Color>, 10> names{{
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}},
    }};
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        int bytes[4] = {0, 0, 0, 255};
        // Steps of two digits: i = 0, 2, 4 fill bytes 0, 1, 2, so "#FF8000" becomes 255, 128, 0
        // and keeps the preset alpha of 255.
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = hi * 16 + lo;
        }
        return Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const auto& [name, c] : names)
        if (name == v) return c;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view s) {
    struct Style {
        bool bold = false, italic = false;
        std::optional<Color> color;
        std::optional<int> size;
        std::string link;
        std::string tag;
    };
    // The bottom entry is the unstyled default. It is never popped, so stack.back() always exists.
    std::vector<Style> stack{Style{}};
    std::vector<TextRun> runs;
    std::string current;
    // Emits the gathered text under the style on top of the stack, so it has to run before each
    // push or pop; afterwards the text would take the wrong style.
    auto flush = [&] {
        if (current.empty()) return;
        const Style& st = stack.back();
        runs.push_back({current, st.bold, st.italic, st.color, st.size, st.link});
        current.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool closing = !tag.empty() && tag[0] == '/';
                std::string_view name = closing ? tag.substr(1) : tag.substr(0, tag.find('='));
                std::string_view value = tag.find('=') == std::string_view::npos ? std::string_view{} : tag.substr(tag.find('=') + 1);
                // A closing tag matches just the innermost open one: in "<b><i>x</b>" the "</b>"
                // stays as text.
                if (closing && stack.size() > 1 && stack.back().tag == name) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
                if (!closing) {
                    // Starting from a copy of the enclosing style is what makes nested tags add
                    // up.
                    Style next = stack.back();
                    next.tag = std::string(name);
                    bool known = true;
                    if (name == "b" && value.empty()) next.bold = true;
                    else if (name == "i" && value.empty()) next.italic = true;
                    else if (name == "color") {
                        next.color = ParseColor(value);
                        known = next.color.has_value();
                    } else if (name == "size") {
                        int n = 0;
                        auto r = std::from_chars(value.data(), value.data() + value.size(), n);
                        // Reads leading digits, so "12px" gives 12; zero, negative or non-numeric
                        // sizes leave the tag as text.
                        known = r.ec == std::errc() && n > 0;
                        next.size = n;
                    } else if (name == "link" || name == "a") {
                        std::string_view id = value;
                        if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
                        next.link = std::string(id);
                    } else known = false;
                    if (known) {
                        flush();
                        stack.push_back(std::move(next));
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A rejected '<' is copied alone and the scan moves one byte, so in "a < b <b>x</b>" the
        // real tag after it is still found.
        current += s[i++];
    }
    // No tag follows the last run to flush it. A style left open lasts to the end of the string.
    flush();
    return runs;
}

std::string StripRichText(std::string_view s) {
    std::string out;
    for (const auto& r : ParseRichText(s)) out += r.text;
    return out;
}

Vector2 Text::PreferredSize() const {
    const std::string shown = richText ? StripRichText(text) : text;
    // Stays 0, which Measure takes as no wrapping, when wrap is off or the label has no rectangle.
    float wrapWidth = 0;
    if (wrap)
        if (auto* rt = rectTransform()) wrapWidth = rt->rect().width;
    return TextMeasurer::Current()->Measure(*this, shown, wrapWidth);
}

// Finding the link is left to the measurer. Estimate does not override LinkAt, so with it the
// answer is empty.
std::string Text::LinkAt(Vector2 world) const {
    auto* rt = rectTransform();
    if (rt == nullptr || !rt->ContainsWorldPoint(world)) return {};
    return TextMeasurer::Current()->LinkAt(*this, rt->WorldToLocal(world));
}

}  // namespace Engine
