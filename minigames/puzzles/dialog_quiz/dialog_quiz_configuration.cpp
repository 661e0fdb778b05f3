/*
 * Turns a scene record into the quiz's answers. One pass over the assets collects the answer texts
 * and an optional button picture; the list is then cut to the number of buttons and checked for a
 * right answer before it goes to the game in a single call. Whatever the record holds, the list
 * handed over has one to three answers and at least one right one, so the quiz can be won.
 */
#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/log.h"
#include "minigames/puzzles/dialog_quiz/dialog_quiz_game.h"

namespace Rovanter::DialogQuiz {
namespace {
bool Contains(const std::optional<std::string>& key, std::string_view part) {
    return key && key->find(part) != std::string::npos;
}
std::string Where(ScenarioUpdater& updater, std::string_view key) {
    return "[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" + std::string(key) + "\": ";
}
}  // namespace

void Configure(ScenarioUpdater& updater) {
    auto* game = updater.GameAs<DialogQuizz>("DialogQuizz");
    if (game == nullptr) return;
    std::vector<AnswerdButton> answers;
    Engine::SpritePtr picture;
    for (Asset& asset : updater.SceneData().assets) {
        if (asset.group == "Dynamic" && Contains(asset.key, "text-answer-")) {
            // The tag says whether the answer is right. An unreadable or absent tag leaves this
            // empty, which logs a warning and counts as wrong further down.
            const auto right = Configuration::ParseBool(asset.tag.value_or(""));
            if (!right)
                Engine::Log::Warning(Where(updater, *asset.key) + "the tag \"" + asset.tag.value_or("") +
                                     "\" is neither true nor false; the answer is a wrong one");
            answers.push_back({asset.value.value_or(""), right.value_or(false)});
        } else if (asset.group == "Values" && Contains(asset.key, "button-answer-dialogquizz")) {
            // With several readable pictures the last one wins. If none is readable the picture
            // stays null, and the game then leaves the template's own image alone.
            if (auto sprite = Configuration::ParseSprite(asset)) picture = sprite;
            else Engine::Log::Warning(Where(updater, *asset.key) + "the button picture cannot be shown; the authored one is kept");
        }
    }
    if (answers.size() > DialogQuizz::kMaxAnswers) {
        Engine::Log::Warning(Where(updater, "text-answer-") + std::to_string(answers.size()) + " answers and room for " +
                             std::to_string(DialogQuizz::kMaxAnswers) + "; the others are left out");
        // A right answer left out would leave nothing to win: it takes the last place shown.
        const auto shownEnd = answers.begin() + DialogQuizz::kMaxAnswers;
        // Only the first three answers are looked at here. With four wrong answers followed by a
        // right one, the fifth is copied over the third and the list is then cut to three.
        const bool rightShown = std::any_of(answers.begin(), shownEnd, [](const AnswerdButton& a) { return a.SuccessAnswer; });
        const auto firstRight = std::find_if(shownEnd, answers.end(), [](const AnswerdButton& a) { return a.SuccessAnswer; });
        if (!rightShown && firstRight != answers.end()) {
            Engine::Log::Warning(Where(updater, "text-answer-") + "the right answer \"" + firstRight->AnswerText +
                                 "\" takes the place of \"" + answers[DialogQuizz::kMaxAnswers - 1].AnswerText + "\"");
            answers[DialogQuizz::kMaxAnswers - 1] = *firstRight;
        }
        answers.resize(DialogQuizz::kMaxAnswers);
    }
    // Checked after the cut, so it judges the answers that will really be shown. An empty list
    // fails here too.
    const bool anyRight = std::any_of(answers.begin(), answers.end(), [](const AnswerdButton& a) { return a.SuccessAnswer; });
    if (!anyRight) {
        // Nothing could ever be won: the quiz is dropped and the player simply goes on.
        Engine::Log::Error(Where(updater, "text-answer-") + (answers.empty() ? "the scene has no answer" : "no answer is right") +
                           "; the quiz is refused and a single button goes on");
        // The single answer is marked right, so touching it takes the normal winning path.
        answers = {{"Continuer", true}};
    }
    game->InitGameFromJson(answers, picture);
}

}  // namespace Rovanter::DialogQuiz
