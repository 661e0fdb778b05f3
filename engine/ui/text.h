// Text labels. A Text holds a UTF-8 string, size, style, colour, alignment and wrapping; with
// rich text on, <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> and <link=ID> tags style runs of
// it. Measuring needs a font: the front end installs a TextMeasurer; without one (headless) an
// estimate keeps layouts stable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<int> size;
    std::string link;
    bool operator==(const TextRun&) const = default;
};

// Unknown or unbalanced tags are kept as plain text, as an author would expect to see them.
std::vector<TextRun> ParseRichText(std::string_view source);
std::string StripRichText(std::string_view source);
std::optional<Color> ParseColor(std::string_view value);  // "#RRGGBB", "#RRGGBBAA" or a colour name

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // wrap at the rectangle's width (else overflow horizontally)
    bool clipVertical = false; // hide lines below the rectangle
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = false;  // shrink from fontSize down to minSize until the text fits
    int minSize = 10;
    Text() {
        raycastTarget = false;
        AddRole(UiRole::Text);
    }

    Vector2 PreferredSize() const override;
    // The link id of the run under a world point, or empty.
    std::string LinkAt(Vector2 world) const;
};

// Installed by the front end that owns the font files.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the text at the label's size and style, wrapped at wrapWidth (<= 0: no wrapping).
    virtual Vector2 Measure(const Text& label, std::string_view text, float wrapWidth) = 0;
    // The link under a point in the label's local rectangle, or empty.
    virtual std::string LinkAt(const Text&, Vector2) { return {}; }
    static void Install(TextMeasurer* measurer);
    static TextMeasurer* Current();
};

}  // namespace Engine
