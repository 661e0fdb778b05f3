// Story text that appears letter by letter at a reading pace, with a touch to show it whole.
// The whole text stays in `source`, a label drawn invisible that keeps the layout (wrapping,
// scroll content size) as it will be at the end, so words never jump from one line to the next
// as they appear. The label this component sits on shows what has been revealed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/text.h"

namespace Rovanter {

class TypewriterText : public Engine::Cloneable<TypewriterText> {
public:
    Engine::Ref<Engine::Text> source;
    float charactersPerSecond = 45;
    Engine::EventList<> onCompleted;

    // Shows the whole text at once (a touch on the text, or the next text coming).
    void Complete();
    bool IsComplete() const { return revealed_ >= boundaries_.size(); }
    // Characters (code points) shown so far, and in the whole text.
    size_t Revealed() const { return revealed_; }
    size_t Length() const { return boundaries_.size(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Restart();
    void Show();
    std::string text_;                // the source's text when the reveal began
    std::vector<size_t> boundaries_;  // byte offset after each code point
    size_t revealed_ = 0;
    float elapsed_ = 0;
};

// Adds a TypewriterText over `label`: a child label that fills it with the same look, while
// `label` itself goes invisible and keeps holding the whole text.
TypewriterText& AddTypewriter(Engine::Text& label, float charactersPerSecond = 45);

}  // namespace Rovanter
