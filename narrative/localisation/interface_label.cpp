/*
 * Writes a key's text into a label and remembers it, so a later refill can tell whether other code
 * has changed the label since. FollowInterfaceText reuses or adds the component, Show stores the
 * key and writes at once, and the listener started in OnCreate refills after each table load.
 */
#include "narrative/localisation/interface_label.h"

#include "engine/core/game_object.h"
#include "narrative/localisation/language_choice.h"

namespace Orvik::Utility {

void InterfaceLabel::Put(Engine::Text& label) {
    Engine::World* world = GetGameObject().GetWorld();
    label.text = world ? InterfaceText(*world, key, builtIn) : builtIn;
    shown_ = label.text;
}

void InterfaceLabel::Show(std::string newKey, std::string newBuiltIn) {
    key = std::move(newKey);
    builtIn = std::move(newBuiltIn);
    if (Engine::Text* label = GetComponent<Engine::Text>()) Put(*label);
}

void InterfaceLabel::Refill() {
    Engine::Text* label = GetComponent<Engine::Text>();
    // If this label put "Play" and other code has since written "Level 2", the comparison fails
    // and the label stays as it is.
    if (label != nullptr && !key.empty() && label->text == shown_) Put(*label);
}

void InterfaceLabel::OnCreate() {
    // A label copied, or built while hidden, may have missed a change of language.
    Refill();
    Engine::World* world = GetGameObject().GetWorld();
    if (world == nullptr) return;
    Engine::Ref<InterfaceLabel> self(this);
    listener_.Start(*world, [self] {
        if (self) self->Refill();
    });
}

Engine::Text& FollowInterfaceText(Engine::Text& label, std::string key, std::string builtIn) {
    Engine::GameObject& owner = label.GetGameObject();
    // Keeps one key per label: a second call replaces the first key and its built-in text.
    if (auto* existing = owner.GetComponent<InterfaceLabel>()) {
        existing->Show(std::move(key), std::move(builtIn));
        return label;
    }
    owner.AddComponent<InterfaceLabel>().Show(std::move(key), std::move(builtIn));
    return label;
}

Engine::Button& FollowInterfaceText(Engine::Button& button, std::string key, std::string builtIn) {
    if (Engine::GameObject* child = button.GetGameObject().Find("Text"))
        if (auto* label = child->GetComponent<Engine::Text>()) FollowInterfaceText(*label, std::move(key), std::move(builtIn));
    return button;
}

}  // namespace Orvik::Utility
