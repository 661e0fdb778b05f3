#include "narrative/dialog/ar_character_initializer.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Rovanter {

void ArCharacterInitializer::InitArCharacter(const Engine::TexturePtr& characterTexture, const Engine::TexturePtr& dialogSpeech,
                                             const std::string& dialogText) {
    if (Engine::Image* character = CharacterSpriteRenderer.Get(); character && characterTexture) {
        character->sprite = Engine::Sprite::FromTexture(characterTexture);
        character->color = Engine::Color::White();
        const float aspect = static_cast<float>(characterTexture->Width()) / static_cast<float>(std::max(characterTexture->Height(), 1));
        if (auto* rt = character->GetComponent<Engine::RectTransform>()) rt->sizeDelta = {standingUnits * aspect, standingUnits};
    }
    if (Engine::Image* balloon = DialogSpeechSpriteRenderer.Get(); balloon && dialogSpeech) {
        balloon->sprite = Engine::Sprite::FromTexture(dialogSpeech);
        balloon->type = Engine::Image::Type::Simple;
        balloon->color = Engine::Color::White();
        // The drawn puffs belong to the drawn balloon.
        for (auto& child : balloon->GetGameObject().Children())
            if (child->name.starts_with("Puff")) child->SetActive(false);
    }
    if (Orvik::MiniGames::Dialog* dialog = game.Get()) dialog->InitializeDialogs({dialogText});
    else if (Engine::Text* text = DialogText.Get()) text->text = dialogText;
}

void ArCharacterInitializer::OnLateUpdate() {
    Engine::RectTransform* balloon = DialogTransform.Get();
    const Engine::Image* character = CharacterSpriteRenderer.Get();
    if (balloon == nullptr || character == nullptr || !character->GetGameObject().ActiveInHierarchy()) return;
    const Engine::RectTransform* body = character->GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = balloon->ParentRect();
    if (body == nullptr || parent == nullptr) return;
    // The head's top in the balloon's parent, then the balloon's lower edge a little above it.
    const Engine::Rect own = body->rect();
    const Engine::Vector2 head = parent->WorldToLocal(body->LocalToWorld({own.center().x, own.yMax()}));
    const Engine::Rect area = parent->rect();
    const float height = balloon->rect().height;
    // Clear of the header above, and of the buttons below.
    const float top = area.yMax() - 230, bottom = area.yMin() + 300;
    const float lower = std::clamp(head.y + 200, bottom, top - height);  // room for the puffs
    // Anchored to the top edge, pivot at its middle: the centre's offset from the top.
    balloon->anchoredPosition.y = (lower + height * balloon->pivot.y) - area.yMax();
    // The two puffs lead down from the balloon to the speaker's head.
    const Engine::Vector2 inBalloon = balloon->WorldToLocal(body->LocalToWorld({own.center().x, own.yMax()}));
    const Engine::Rect b = balloon->rect();
    const float x = std::clamp(inBalloon.x - b.xMin(), 140.0f, std::max(140.0f, b.width - 140));
    for (auto& child : balloon->GetGameObject().Children()) {
        auto* puff = child->GetComponent<Engine::RectTransform>();
        if (puff == nullptr) continue;
        if (child->name == "PuffBig") puff->anchoredPosition.x = x + 30;
        if (child->name == "PuffSmall") puff->anchoredPosition.x = x;
    }
}

}  // namespace Rovanter
