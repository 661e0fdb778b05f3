// A label of the interface's own built in code (a game's title, a button, a hint, a
// placeholder): it shows its key's text now and again whenever a string table has been
// loaded, so a language chosen in the middle of a scene reaches it at once. Without tables it
// keeps its built-in text, as InterfaceText does. Once something else has written the label
// (a scene record's own title replacing the default one), the label is that writer's and a
// new language leaves it alone.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "narrative/localisation/interface_language_listener.h"

namespace Orvik::Utility {

class InterfaceLabel : public Engine::Cloneable<InterfaceLabel> {
public:
    std::string key;
    std::string builtIn;

    // Shows another key's text from now on (a label whose words follow the game's state).
    void Show(std::string newKey, std::string newBuiltIn);
    // Puts the key's text in the current language, unless another writer has the label.
    void Refill();

protected:
    void OnCreate() override;
    void OnDestroy() override { listener_.Stop(); }

private:
    void Put(Engine::Text& label);
    // What this label put last: a different text was written by someone else.
    std::string shown_;
    InterfaceLanguageListener listener_;
};

// `label` shows the key's text (or `builtIn` without tables) and follows the interface language.
Engine::Text& FollowInterfaceText(Engine::Text& label, std::string key, std::string builtIn);
// The same for a button's label (its child "Text").
Engine::Button& FollowInterfaceText(Engine::Button& button, std::string key, std::string builtIn);

}  // namespace Orvik::Utility
