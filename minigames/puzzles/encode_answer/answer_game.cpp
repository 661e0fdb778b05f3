/*
 * Runs a round in which the player types an answer. SetGameContent stores the accepted answers and
 * shows either the code picture or the block that suits the question's text and sound; keys then
 * edit AnswerField through Type and Backspace, and CheckAnswer compares its text and ends the
 * round. Sound playback works on actualBlock, the block in use, while OnUpdate polls the field's
 * focus, the Enter key and the end of the sound. Typing and checking do nothing outside the PLAY
 * state.
 */
#include "minigames/puzzles/encode_answer/answer_game.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "minigames/framework/touch_feedback.h"
#include "engine/core/utf8.h"
#include "narrative/localisation/accent_character_replacer.h"

namespace Orvik::MiniGames {

void AnswerGame::HideBlocks() {
    for (QuestionBlock* b : {&OnlyQuestionBlock, &OnlySoundBlock, &QuestionSoundBlock})
        if (b->Panel) b->Panel->SetActive(false);
    if (CodeImage) CodeImage->GetGameObject().SetActive(false);
}

void AnswerGame::UseBlock(const QuestionBlock& block, const std::string& question) {
    actualBlock = block;
    if (block.Question) block.Question->text = question;
    if (block.QuestionScrollView) block.QuestionScrollView->SetVerticalNormalizedPosition(1);
    if (block.Panel) block.Panel->SetActive(true);
}

void AnswerGame::SetGameContent(bool isCaseSensitive, bool isAccentSensitive, std::vector<std::string> answers,
                                const std::string& question, Engine::AudioClipPtr sound, bool isCode, Engine::SpritePtr codeSprite) {
    Answers = std::move(answers);
    IsCaseSensitive = isCaseSensitive;
    IsAccentSensitive = isAccentSensitive;
    IsCodeGame = isCode;
    // BuildScene and the configuration both call this method, so the previous content is hidden
    // and its clip dropped before the new one is shown.
    HideBlocks();
    actualBlock = {};
    if (AudioSource) {
        AudioSource->Stop();
        AudioSource->clip = nullptr;
    }
    isInPause = false;
    // The code variant ignores question and sound; the clip stays null, which makes PlaySound
    // return at once.
    if (isCode) {
        if (CodeImage) {
            CodeImage->sprite = std::move(codeSprite);
            CodeImage->GetGameObject().SetActive(true);
        }
        return;
    }
    const bool hasText = !question.empty();
    if (!hasText && !sound) return;
    if (!sound) {
        UseBlock(OnlyQuestionBlock, question);
        return;
    }
    UseBlock(hasText ? QuestionSoundBlock : OnlySoundBlock, question);
    if (AudioSource) AudioSource->clip = std::move(sound);
    // The two pictures come from the widgets: the pause one from PauseButtonImage, the play one
    // from OnlySoundBlock's button even when the block in use is QuestionSoundBlock.
    if (PauseButtonImage) PauseSprite = PauseButtonImage->sprite;
    if (OnlySoundBlock.SoundBoutton) PlaySprite = OnlySoundBlock.SoundBoutton->sprite;
    if (actualBlock.SoundBoutton) actualBlock.SoundBoutton->sprite = PlaySprite;
}

void AnswerGame::PlaySound() {
    Engine::AudioSource* source = AudioSource.Get();
    if (source == nullptr || !source->clip) return;
    Engine::Image* button = actualBlock.SoundBoutton.Get();
    if (source->isPlaying()) {
        if (button) button->sprite = PlaySprite;
        source->Pause();
        // isPlaying() is false both for a paused sound and for one that has ended; this flag lets
        // OnUpdate tell them apart.
        isInPause = true;
    } else {
        if (button) button->sprite = PauseSprite;
        // A paused sound resumes, while one that ended or never ran is started with Play.
        if (source->isPaused()) source->UnPause();
        else source->Play();
        isInPause = false;
    }
}

void AnswerGame::OnUpdate() {
    // The sound ended by itself: the button offers to play it again.
    if (Engine::AudioSource* source = AudioSource.Get(); source && source->clip && !source->isPlaying() && !isInPause)
        if (Engine::Image* button = actualBlock.SoundBoutton.Get()) button->sprite = PlaySprite;
    // Called on every frame the field has focus; ShowKeyboard acts only on a change. Losing focus
    // does not hide the keyboard here.
    if (State() == GameState::PLAY && AnswerField && AnswerField->isFocused()) ShowKeyboard(true);
    // The physical keyboard's Enter validates, as the button does.
    if (State() == GameState::PLAY && AnswerField && AnswerField->isFocused() && GetWorld().input.SubmitThisFrame()) CheckAnswer();
}

void AnswerGame::Type(std::string_view characters) {
    if (State() != GameState::PLAY || !AnswerField) return;
    AnswerField->SetText(AnswerField->text() + std::string(characters));
    // The field keeps the focus, so a physical keyboard goes on typing into it.
    AnswerField->ActivateInputField();
}

void AnswerGame::Backspace() {
    if (State() != GameState::PLAY || !AnswerField) return;
    // Decoded first so that a whole code point goes: "é" takes two bytes in UTF-8, and dropping
    // one would leave broken text.
    std::u32string text = Engine::Utf8::Decode(AnswerField->text());
    if (!text.empty()) text.pop_back();
    AnswerField->SetText(Engine::Utf8::Encode(text));
    AnswerField->ActivateInputField();
}

void AnswerGame::ShowKeyboard(bool shown) {
    if (keyboard && keyboard->ActiveSelf() != shown) keyboard->SetActive(shown);
}

void AnswerGame::CheckAnswer() {
    if (State() != GameState::PLAY || !AnswerField) return;
    std::string typed = AnswerField->text();
    if (!IsAccentSensitive) {
        // The replaced text is written back, so the field shows what is being compared.
        typed = Utility::AccentCharacterReplacer::ReplaceSpecialCharacters(typed);
        AnswerField->SetText(typed);
    }
    // acceptsAnything is tested first, so with it even an empty field wins.
    const bool right = acceptsAnything || Rovanter::EncodeAnswer::HoldsAnswer(typed, Answers, Rules());
    Engine::Log::Info(std::string("[AnswerGame] the answer is ") + (right ? "right" : "wrong"));
    if (right) {
        FeedbackOf(AnswerField->GetGameObject()).Pop();
        WinGame();
    } else {
        FeedbackOf(AnswerField->GetGameObject()).Shake();
        LoseGame();
        AnswerField->SetText("");
    }
}

void AnswerGame::ResetGame() {
    // A new attempt starts with an empty field and the keyboard down.
    if (AnswerField) {
        AnswerField->SetText("");
        AnswerField->DeactivateInputField();
    }
    ShowKeyboard(false);
    MiniGame::ResetGame();
}

void AnswerGame::InitGameBase() {
    // Unlike ResetGame, this leaves the field's focus as it is.
    if (AnswerField) AnswerField->SetText("");
    ShowKeyboard(false);
    MiniGame::InitGameBase();
}

}  // namespace Orvik::MiniGames
