/*
 * Reveals a source label's text character by character in the Text on its own object. Restart
 * copies the text and records where each character ends, OnLateUpdate turns elapsed time into a
 * revealed count, and Show cuts the copy there. A changed source text restarts the reveal.
 * onCompleted fires from OnLateUpdate or Complete, not when Restart shows a text whole.
 */
#include "ui/typewriter_text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/factory.h"

namespace Rovanter {
using namespace Engine;

void TypewriterText::OnStart() { Restart(); }

void TypewriterText::OnLateUpdate() {
    Text* whole = source.Get();
    if (whole == nullptr) return;
    if (whole->text != text_) Restart();
    if (IsComplete()) return;
    elapsed_ += Time().deltaTime;
    // At 20 characters per second, 0.26 s gives floor(5.2) = 5 characters due; the min below caps
    // a long frame at the end.
    const auto due = static_cast<size_t>(std::floor(elapsed_ * charactersPerSecond));
    if (due <= revealed_) return;
    revealed_ = std::min(due, boundaries_.size());
    Show();
    if (IsComplete()) onCompleted.Invoke();
}

void TypewriterText::Complete() {
    if (Text* whole = source.Get(); whole && whole->text != text_) Restart();
    if (IsComplete()) return;
    revealed_ = boundaries_.size();
    Show();
    onCompleted.Invoke();
}

void TypewriterText::Restart() {
    Text* whole = source.Get();
    text_ = whole ? whole->text : std::string();
    boundaries_.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
        const auto next = i + 1 < text_.size() ? static_cast<unsigned char>(text_[i + 1]) : 0;
        // UTF-8 continuation bytes have the top bits 10, so no boundary falls before one. A
        // two-byte letter followed by a plain one gives boundaries 2 and 3.
        if (i + 1 == text_.size() || (next & 0xC0) != 0x80) boundaries_.push_back(i + 1);
    }
    // Markup of the author's own would be cut in half: such a text is shown whole at once.
    const bool styled = whole && whole->richText && text_.find('<') != std::string::npos;
    revealed_ = styled || charactersPerSecond <= 0 ? boundaries_.size() : 0;
    elapsed_ = 0;
    Show();
}

void TypewriterText::Show() {
    Text* shown = GetComponent<Text>();
    if (shown == nullptr) return;
    if (IsComplete()) {
        shown->text = text_;
        return;
    }
    const size_t cut = revealed_ == 0 ? 0 : boundaries_[revealed_ - 1];
    // The rest is laid out but transparent, so the revealed words sit where they will stay.
    shown->text = text_.substr(0, cut) + "<color=#00000000>" + text_.substr(cut) + "</color>";
}

TypewriterText& AddTypewriter(Text& label, float charactersPerSecond) {
    RectTransform& fill = UI::CreateFill(label.GetGameObject(), label.GetGameObject().name + "Shown");
    Text& shown = UI::AddText(fill, "", label.fontSize, label.alignment, label.color);
    shown.fontStyle = label.fontStyle;
    shown.lineSpacing = label.lineSpacing;
    shown.wrap = label.wrap;
    shown.richText = true;
    // Zero alpha hides the source while its text stays readable for the typewriter; the shown
    // label is given the colour above, before this change.
    label.color.a = 0;
    return fill.GetGameObject().AddComponentWith<TypewriterText>([&](TypewriterText& t) {
        t.source = label;
        t.charactersPerSecond = charactersPerSecond;
    });
}

}  // namespace Rovanter
