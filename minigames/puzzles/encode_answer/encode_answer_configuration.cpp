/*
 * Turns a scene record's assets into the content of an AnswerGame. Each asset is sorted by its key
 * into the question, the sound, the code picture, an accepted answer or the choice of comparison,
 * and the result goes to SetGameContent in one call after the loop. Unusable assets are logged and
 * left out, so that the scene still runs without them.
 */
#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/encode_answer/answer_game.h"
#include "minigames/puzzles/encode_answer/answer_matching.h"

namespace Rovanter::EncodeAnswer {
namespace {
bool Contains(const std::string& key, std::string_view part) { return key.find(part) != std::string::npos; }
std::string Where(ScenarioUpdater& updater, std::string_view key) {
    return "[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" + std::string(key) + "\": ";
}

void UpdateEncodeAnswer(ScenarioUpdater& updater, bool isCode) {
    auto* game = updater.GameAs<Orvik::MiniGames::AnswerGame>("AnswerGame");
    if (game == nullptr) return;
    game->IsAudioClipDone = false;
    std::string question;
    Engine::AudioClipPtr sound;
    Engine::SpritePtr codePicture;
    std::vector<std::string> answers;
    game->IsForgiving = true;
    for (Asset& asset : updater.SceneData().assets) {
        if (!asset.key) continue;
        const std::string& key = *asset.key;
        if (key == kMatchingKey) {
            // Letter case is ignored here, so "Strict" also counts; any other value keeps the
            // forgiving comparison.
            game->IsForgiving = ToLowerLatin(asset.value.value_or("")) != "strict";
        } else if (Contains(key, "question") && !Contains(key, "audio")) {
            question = asset.value.value_or("");
        } else if (key == "audio-question-encodeanswer") {
            // An empty value means no sound was asked for, so it gives no warning, unlike a named
            // sound that gives no clip.
            sound = asset.value.value_or("").empty() ? nullptr : updater.Clip(asset);
            if (!sound && !asset.value.value_or("").empty()) Engine::Log::Warning(Where(updater, key) + "the sound cannot be played; the question has none");
        } else if (Contains(key, "answer-")) {
            // Judged by the default forgiving rules even in a strict scene, so an answer such as
            // "?!" counts as empty.
            if (ComparableForm(asset.value.value_or(""), {}).empty()) Engine::Log::Warning(Where(updater, key) + "the answer is empty; it is left out");
            else answers.push_back(*asset.value);
        } else if (Contains(key, "image-code-")) {
            codePicture = Configuration::ParseSprite(asset);
            if (!codePicture) Engine::Log::Warning(Where(updater, key) + "the code picture cannot be shown");
        }
    }
    // A scene that cannot be won: every answer is taken rather than none.
    game->acceptsAnything = answers.empty();
    if (answers.empty())
        Engine::Log::Error(Where(updater, "answer-") + "the scene has no accepted answer; any answer is taken");
    if (isCode && !codePicture) Engine::Log::Warning(Where(updater, "image-code-") + "the code variant has no code picture to show");
    if (codePicture && game->CodeImage)
        if (Engine::GameObject* caption = game->CodeImage->GetGameObject().Find("Caption")) caption->SetActive(false);
    game->SetGameContent(false, false, std::move(answers), question, std::move(sound), isCode, std::move(codePicture));
}
}  // namespace

void Configure(ScenarioUpdater& updater) { UpdateEncodeAnswer(updater, updater.SceneData().type == kCodeType); }

}  // namespace Rovanter::EncodeAnswer
