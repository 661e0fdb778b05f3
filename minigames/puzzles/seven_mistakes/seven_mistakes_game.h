// Seven mistakes: a picture holds a number of mistakes whose rectangles the scene record gives;
// an invisible button lies over each. Touching a mistake rings it as found; touching the picture
// anywhere else leaves an error marker where the finger was and counts an error. Finding every
// mistake wins.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class MistakeButton;

// A mistake as fractions of the picture: its centre (x from the left, y from the bottom) and size.
struct MistakeButtonInfos {
    Engine::Vector2 Position;
    Engine::Vector2 Size;
};

class MistakeGame : public Engine::Cloneable<MistakeGame, MiniGame> {
public:
    Engine::Ref<Engine::Image> RightAnswerRef;  // its sprite rings a found mistake
    Engine::Ref<Engine::Image> WrongAnswerRef;  // its sprite marks an error
    Engine::Ref<MistakeButton> mistakeButtonTemplate;
    Engine::Ref<Engine::Image> errorMarkerTemplate;
    Engine::Ref<Engine::RectTransform> GameImage;
    // The room the scene gives the picture; the picture fills it as far as its proportions allow.
    Engine::Vector2 pictureArea{1000, 1000};
    std::vector<MistakeButtonInfos> mistakeButtonsInformations;
    std::vector<Engine::Ref<MistakeButton>> mistakeButtons;
    std::vector<Engine::Ref<Engine::GameObject>> errorMarkers;
    int discoveredMistakes = 0;
    int totalMistakes = 0;
    // "2 / 7": found so far, of how many.
    Engine::Ref<Engine::Text> counter;
    Engine::Ref<Engine::Text> title;

    void SetSpritesToTemplates();
    void SetMistakeButtonInfos(const std::vector<MistakeButtonInfos>& mistakeButtonInfos);
    // A touch on the picture outside the mistakes, at a screen point.
    void ClickOnVoid(Engine::Vector2 screenPosition);
    void AddDiscoveredMistake();
    void EnableMistakeButtons(bool mustbeEnable);
    void RestartScene();
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void ShowCount();
};

class MistakeButton : public Engine::Cloneable<MistakeButton> {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<Engine::Image> ring;  // the first child: shown once the mistake is found
    bool isClicked = false;
    Engine::Ref<MistakeGame> mistakeGame;

    void Initialize(MistakeGame& linkedGame, Engine::Vector2 position, Engine::Vector2 size);
    void OnClick();
    void ResetButton();
    void AddDiscoverdMistake();
    bool Clicked() const { return clicked_; }

    static constexpr float kRingSeconds = 0.35f;

protected:
    void OnUpdate() override;

private:
    bool clicked_ = false;  // the "Clicked" state the ring shows
    bool counting_ = false;
    double clickedAt_ = 0;
};

// The picture's catch-all touch area: a touch that no mistake took.
class MistakeVoid : public Engine::Cloneable<MistakeVoid>, public Engine::IPointerClickHandler {
public:
    Engine::Ref<MistakeGame> game;
    void OnPointerClick(Engine::PointerEventData& e) override;
};

// An error marker's "Display": it pops in where the finger was.
class MistakeMarker : public Engine::Cloneable<MistakeMarker> {
public:
    void Display();

protected:
    void OnUpdate() override;

private:
    double shownAt_ = -1;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::SevenMistakes {

inline constexpr std::string_view kSceneType = "7Mistakes";
inline constexpr std::string_view kLandscapeSceneType = "7Mistakes_Landscape";
inline constexpr std::string_view kKindWord = "MistakeGame";
inline constexpr std::string_view kTutorialText =
    "Repérez les différences entre les deux images et touchez-les sur l'image modifiée. Une touche à côté compte "
    "comme une erreur.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-seven-mistakes";
inline constexpr int kMaxMistakes = 30;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::SevenMistakes
