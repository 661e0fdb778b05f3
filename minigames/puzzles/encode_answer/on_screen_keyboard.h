// The keyboard drawn on the screen under the answer field: digits, the French letters of a phone
// (accented ones included), the apostrophe, the hyphen, space and backspace. Each key reports what
// it types; the game puts it into the field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/selectable.h"

namespace Rovanter::EncodeAnswer {

class OnScreenKeyboard : public Engine::Cloneable<OnScreenKeyboard> {
public:
    static constexpr const char* kBackspace = "\b";
    struct Key {
        std::string types;  // UTF-8; kBackspace for the erase key
        Engine::Ref<Engine::Button> button;
    };
    std::vector<Key> keys;

    // The key that types `characters`, or none.
    Engine::Button* KeyFor(const std::string& characters) const;
};

// Builds the keyboard's rows under `parent` (filling its width) and sends every key to `onKey`.
OnScreenKeyboard& BuildKeyboard(Engine::GameObject& parent, Engine::Vector2 size, const std::function<void(const std::string&)>& onKey);

}  // namespace Rovanter::EncodeAnswer
