// Laying text out with real fonts: runs of rich text (bold, italic, colour, size, links) are cut
// into words, wrapped at a width and placed on lines. Drawing, measuring and finding the link
// under a finger all use this one layout, so a label is drawn exactly as big as layouts think.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class FontLibrary;

struct TextLayoutRequest {
    std::string_view source;
    bool richText = false;
    float fontSize = 40;   // label units
    float scale = 1;       // pixels per label unit: layouts happen in pixels at the drawn size
    FontStyle style = FontStyle::Normal;
    Color color = Color::White();  // of runs without a colour of their own
    float wrapWidth = 0;   // pixels; <= 0: no wrapping
    float maxHeight = 0;   // pixels; > 0: lines that do not fit are dropped
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;  // only its horizontal part matters here
};

struct TextPiece {
    std::string text;
    TTF_Font* font = nullptr;
    Color color;
    std::string link;
    float x = 0, width = 0;  // pixels within the layout
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float top = 0, width = 0, height = 0, ascent = 0;  // pixels, top from the layout's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // pixels
};

TextLayout LayOutText(FontLibrary& fonts, const TextLayoutRequest& request);

// Where a laid-out block of `size` (label units) sits in a label's rectangle for an alignment:
// the block's top-left corner in the label's local space (y up).
Vector2 PlaceTextBlock(const Rect& rect, Vector2 size, TextAnchor alignment);

// The fonts' measurer for layouts and rich-text links; results are cached by their inputs.
class TtfTextMeasurer final : public TextMeasurer {
public:
    explicit TtfTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
    Vector2 Measure(const Text& label, std::string_view text, float wrapWidth) override;
    std::string LinkAt(const Text& label, Vector2 local) override;

    // The request that draws or measures a label at a scale (pixels per label unit).
    static TextLayoutRequest RequestFor(const Text& label, std::string_view source, float scale, float wrapWidth);
    // The size a best-fit label takes: the largest size from fontSize down to minSize that fits,
    // tried at the scale it is drawn at, since small pixel sizes wrap differently.
    float BestFitSize(const Text& label, Vector2 rectSize, float scale = 1);

private:
    FontLibrary& fonts_;
    std::unordered_map<std::string, Vector2> measured_;
};

}  // namespace Engine
