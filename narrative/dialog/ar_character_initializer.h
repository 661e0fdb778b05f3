// The AR dialog's speaker: the character's picture, the balloon's picture and the words, given
// by the scene's record (InitArCharacter). The character keeps its picture's proportions at a
// standing height the target's handler scales; the balloon stays as wide as the screen allows
// and floats just above the character's head, kept on screen, so the words read at phone size
// wherever the picture is held.
#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/detect_click_on_sprite.h"
#include "narrative/dialog/dialog_game.h"

namespace Rovanter {

class ArCharacterInitializer : public Engine::Cloneable<ArCharacterInitializer> {
public:
    Engine::Ref<Engine::Image> CharacterSpriteRenderer;
    Engine::Ref<Engine::Image> DialogSpeechSpriteRenderer;
    Engine::Ref<DetectClickOnSprite> DialogDetectClickOnSprite;
    Engine::Ref<Engine::RectTransform> DialogTransform;
    Engine::Ref<Engine::Text> DialogText;
    Engine::Ref<Orvik::MiniGames::Dialog> game;  // shows the words, block by block
    float standingUnits = 700;  // the character's height before the target's scale

    // Either picture may be none: the drawn one stays.
    void InitArCharacter(const Engine::TexturePtr& characterTexture, const Engine::TexturePtr& dialogSpeech, const std::string& dialogText);

protected:
    void OnLateUpdate() override;
};

}  // namespace Rovanter
