// The image quiz: one question answered by touching a picture. The scene lays out a fixed set of
// picture buttons; the scene record gives each its picture and says which are right. The first
// answer decides: a right picture wins at once, a wrong one loses at once (no error counted).
#pragma once

#include <string_view>
#include <vector>

#include "content/asset.h"
#include "engine/core/event_list.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

// One answer button of the scene.
struct ImageButton {
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Button> Button;
};

// One answer as the scene record gives it.
struct ImageButtonJSon {
    Engine::SpritePtr ButtonSprite;
    bool IsCorrecteAnswer = false;
};

class ImageQuizz : public Engine::Cloneable<ImageQuizz, MiniGame> {
public:
    std::vector<ImageButton> ImageButtons;  // in display order
    bool EmulateJson = false;               // build from JsonEmulation on the first frame
    Engine::SpritePtr BackgroundSpriteJsonEmulated;
    std::vector<ImageButtonJSon> JsonEmulation;
    // The frame around each button that lights green or red once it is chosen (same order).
    std::vector<Engine::Ref<Engine::Image>> marks;
    Engine::Ref<Engine::Text> question;

    void InitGameFromJson(const std::vector<ImageButtonJSon>& imageButtonJSon);
    void InitImageButtonFromJson(ImageButton& imageButton, const ImageButtonJSon& imageButtonJSon);
    void OnCorrectButtonClicked();
    void OnIncorrectButtonClicked();
    // Retrying after a loss clears the marks and opens the buttons again.
    void ResetGame() override;
    // How many buttons have an answer (all or none).
    int WiredButtons() const { return static_cast<int>(wired_.size()); }
    // The answer a button was given (by its index), none when the buttons are not wired.
    const ImageButtonJSon* AnswerOf(size_t index) const { return index < answers_.size() ? &answers_[index] : nullptr; }

protected:
    void InitGameBase() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Choose(size_t index, bool right);
    void Unwire();
    void ShowMarks(int chosen);
    // The handlers this game added, so that a second fill replaces the first instead of adding a
    // second verdict to every button.
    std::vector<std::pair<Engine::Ref<Engine::Button>, Engine::ListenerId>> wired_;
    std::vector<ImageButtonJSon> answers_;
    int chosen_ = -1;
    double chosenAt_ = 0;
    bool decided_ = false;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::ImageQuiz {

inline constexpr std::string_view kSceneType = "ImageQuizz";
inline constexpr std::string_view kLandscapeSceneType = "ImageQuizz_Landscape";
inline constexpr std::string_view kKindWord = "imageQuizz";
inline constexpr std::string_view kTutorialText =
    "Lisez la question et touchez la bonne image. Attention : la première réponse est la seule qui compte.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-image-quiz";
inline constexpr int kButtons = 4;

// The answers a scene record gives, in order: what the configuration step selects.
bool IsAnswerAsset(const Asset& asset);

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::ImageQuiz
