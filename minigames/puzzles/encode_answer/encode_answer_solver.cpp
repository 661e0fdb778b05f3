/*
 * Drives the answer game from the outside, through taps, typed text and waits on the harness, and
 * gives up with false as soon as an object or a tap is missing.
 */
#include "engine/app/harness.h"
#include "minigames/puzzles/encode_answer/answer_game.h"
#include "minigames/puzzles/encode_answer/on_screen_keyboard.h"
#include "engine/core/utf8.h"
#include "narrative/localisation/accent_character_replacer.h"

namespace Rovanter::EncodeAnswer {

// Touches the field, types the first accepted answer key by key on the screen's keyboard (a
// character it lacks comes from the physical keyboard), and validates.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<Orvik::MiniGames::AnswerGame>();
    if (game == nullptr || !game->AnswerField) return false;
    if (!h.Tap(game->AnswerField->GetGameObject())) return false;
    h.Seconds(0.2f);
    // Looked up after the field has been tapped and given 0.2 s, not together with the game.
    auto* keyboard = h.world().FindObjectOfType<OnScreenKeyboard>();
    if (keyboard == nullptr) return false;
    const std::string answer = game->Answers.empty() ? std::string("?") : game->Answers.front();
    // Lower case first, since the letter keys type lower case; decoding gives one key press per
    // code point, so "é" is one press although it takes two bytes.
    for (char32_t c : Engine::Utf8::Decode(ToLowerLatin(answer))) {
        std::string key;
        Engine::Utf8::Append(key, c);
        Engine::Button* button = keyboard->KeyFor(key);
        // A second try with the replaced character: if "î" becomes "i", the "i" key is tapped.
        if (button == nullptr) button = keyboard->KeyFor(Orvik::Utility::AccentCharacterReplacer::ReplaceSpecialCharacters(key));
        if (button != nullptr) {
            if (!h.Tap(button->GetGameObject())) return false;
        } else {
            h.world().input.TextEntered(key);
            h.Frames(1);
        }
        h.Frames(2);
    }
    h.Seconds(0.3f);
    h.Snapshot("typed");
    // True means that the button was tapped, not that the answer was accepted.
    return game->validateButton && h.Tap(game->validateButton->GetGameObject());
}

}  // namespace Rovanter::EncodeAnswer
