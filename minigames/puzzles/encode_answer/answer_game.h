// Encode answer: the scene asks a question (a text, a sound, or both) or, in the code variant,
// shows a picture of a code; the player types an answer with the on-screen or a physical
// keyboard and validates. Holding an accepted answer wins at once; anything else loses at once
// and empties the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "minigames/puzzles/encode_answer/answer_matching.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

struct QuestionBlock {
    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::Text> Question;
    Engine::Ref<Engine::ScrollRect> QuestionScrollView;
    Engine::Ref<Engine::Image> SoundBoutton;
};

class AnswerGame : public Engine::Cloneable<AnswerGame, MiniGame> {
public:
    QuestionBlock OnlyQuestionBlock, OnlySoundBlock, QuestionSoundBlock;
    Engine::Ref<Engine::InputField> AnswerField;
    std::vector<std::string> Answers;
    bool IsCaseSensitive = false;
    bool IsAccentSensitive = false;
    Engine::Ref<Engine::AudioSource> AudioSource;
    Engine::Ref<Engine::Image> PauseButtonImage;
    Engine::SpritePtr PlaySprite, PauseSprite;
    bool isInPause = false;
    bool IsAudioClipDone = false;
    bool IsCodeGame = false;
    Engine::Ref<Engine::Image> CodeImage;
    QuestionBlock actualBlock;
    // Our own: the forgiving comparison (punctuation, spaces, apostrophes, ligatures) unless a
    // scene asks for the strict one.
    bool IsForgiving = true;
    // A scene without any accepted answer takes any answer rather than none (logged by the
    // configuration): it would otherwise never be won.
    bool acceptsAnything = false;
    // The on-screen keyboard, shown while the player types.
    Engine::Ref<Engine::GameObject> keyboard;
    Engine::Ref<Engine::Button> validateButton;

    void SetGameContent(bool isCaseSensitive, bool isAccentSensitive, std::vector<std::string> answers, const std::string& question,
                        Engine::AudioClipPtr sound, bool isCode, Engine::SpritePtr codeSprite);
    void PlaySound();
    void CheckAnswer();
    // What the on-screen keyboard types: a character, or backspace.
    void Type(std::string_view characters);
    void Backspace();
    void ShowKeyboard(bool shown);
    void ResetGame() override;
    Rovanter::EncodeAnswer::AnswerRules Rules() const { return {IsCaseSensitive, IsAccentSensitive, IsForgiving}; }

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    void HideBlocks();
    void UseBlock(const QuestionBlock& block, const std::string& question);
};

}  // namespace Orvik::MiniGames

namespace Rovanter::EncodeAnswer {

inline constexpr std::string_view kQuestionType = "EncodeAnswer";
inline constexpr std::string_view kCodeType = "CodeGame";
inline constexpr std::string_view kTutorialText =
    "Touchez le champ, tapez votre réponse avec le clavier puis validez. Une mauvaise réponse fait perdre la manche.";
inline constexpr std::string_view kCodeTutorialText =
    "Déchiffrez l'image, tapez la réponse avec le clavier puis validez. Une mauvaise réponse fait perdre la manche.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-encodeanswer";
inline constexpr std::string_view kCodeTutorialTextKey = "text-tutorial-codegame";
// A scene's choice of comparison: the word "strict" keeps the exact form.
inline constexpr std::string_view kMatchingKey = "matching-encodeanswer";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::EncodeAnswer
