/*
 * Reads the quiz's answers and question out of a scene record. Assets that pass the filter become
 * answers in record order, each with a picture and a right or wrong flag, and the game then deals
 * them to its buttons by position.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/image_quiz/image_quiz_game.h"

namespace Rovanter::ImageQuiz {
namespace {
std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes of accented letters can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

// The tag must be there but may hold anything: "False" still makes an answer, a wrong one.
bool IsAnswerAsset(const Asset& asset) {
    return asset.group == "Values" && asset.kind == AssetKind::Image && asset.key && asset.key->find("button-image") != std::string::npos &&
           asset.tag && !asset.tag->empty();
}

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<Orvik::MiniGames::ImageQuizz>(kKindWord);
    if (game == nullptr) return;
    Scene& scene = updater.SceneData();
    std::vector<Orvik::MiniGames::ImageButtonJSon> answers;
    for (Asset& asset : scene.assets) {
        if (!IsAnswerAsset(asset)) continue;
        Orvik::MiniGames::ImageButtonJSon answer;
        // Only "true", in any letter case, marks a right answer; "yes" would count as wrong.
        answer.IsCorrecteAnswer = Lower(*asset.tag) == "true";
        if (Engine::TexturePtr texture = Configuration::UpdateSceneAsset(asset).texture) {
            const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
            answer.ButtonSprite = Engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, 100);
        } else {
            // Kept in its place, so that the other answers stay on their buttons.
            Engine::Log::Warning("[UpdateImageQuizzGame] scene \"" + scene.key.value_or("") + "\", key \"" + *asset.key +
                                 "\": the picture cannot be read; its button shows none");
        }
        answers.push_back(std::move(answer));
    }
    // Without a question in the record, the text already in the scene stays.
    if (Engine::Text* question = game->question.Get())
        if (auto text = Configuration::SceneValues(updater, "[UpdateImageQuizzGame]").Text("question")) question->text = *text;
    // The number of answers must equal the number of buttons, or the game switches all its buttons
    // off.
    game->InitGameFromJson(answers);
}

}  // namespace Rovanter::ImageQuiz
