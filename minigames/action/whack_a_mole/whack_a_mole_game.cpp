/*
 * Sends targets back and forth between a hiding place and a showing point and keeps the score of
 * those touched. SetContent rebuilds the board from the given data and wires each button to its
 * target's ClickOnItem. In its updates a target waits out its rest, picks the next end of its
 * path, moves there over several frames, then turns round. A touch goes from ClickOnItem to
 * AddPoint, which updates the score line and may count an error or win. Travel and touches have
 * effect only in the PLAY state.
 */
#include "minigames/action/whack_a_mole/whack_a_mole_game.h"

#include <cmath>

#include "minigames/framework/clear_board.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/factory.h"

namespace Rovanter::WhackAMole {
namespace {
using Orvik::MiniGames::GameState;

// An empty rectangle that only holds a position. It shares the targets' panel and centre anchor,
// so its anchoredPosition can be compared with theirs directly.
Engine::RectTransform& Marker(Engine::RectTransform& panel, const std::string& name, Engine::Vector2 at) {
    return Engine::UI::CreateRect(panel.GetGameObject(), name, {0.5f, 0.5f}, at, {1, 1});
}
}  // namespace

// Reads MoveFirst, so the caller sets it beforehand, and needs the game's TargetPanel, which
// SetContent checks before it makes targets.
void MovingTarget::Initialize(const MovingTargetData& data, WhackAMoleGame& game) {
    linkedGame = &game;
    isDestinationSet = false;
    ValueToAdd = data.ValueToAdd;
    if (auto* image = TargetImage.Get()) image->sprite = data.TargetSprite;
    if (auto* feedback = FeedBackImage.Get()) {
        feedback->sprite = ValueToAdd < 0 ? game.WrongTargetFeedback : game.RightTargetFeedBack;
        feedback->GetGameObject().SetActive(false);
    }
    startTime = MoveFirst ? -999 : GetWorld().time.time;
    initialPosition = data.StartPosition;
    if (auto* r = RectTransform.Get()) {
        r->anchoredPosition = data.StartPosition;
        r->sizeDelta = data.Size;
    }
    Engine::RectTransform& panel = *game.TargetPanel;
    PointToReach = &Marker(panel, "PointToReach", data.PointToReach);
    Speed = data.Speed;
    WaitingTime = data.WaitingTime;
    destination = &Marker(panel, "Destination", data.PointToReach);
    startPosition = &Marker(panel, "StartPosition", data.StartPosition);
    isGoingToReachPoint = false;
}

void MovingTarget::SetDestination() {
    Engine::RectTransform* r = RectTransform.Get();
    if (r == nullptr || !destination || !startPosition) return;
    // True when the last stop was the showing point, so the next trip goes back to the hiding
    // place; false sends the target out.
    if (isGoingToReachPoint) {
        destination->anchoredPosition = initialPosition;
    } else {
        destination->anchoredPosition = PointToReach ? PointToReach->anchoredPosition : initialPosition;
        if (auto* feedback = FeedBackImage.Get()) feedback->GetGameObject().SetActive(false);
        // Cleared only on setting out, so a target scores at most once per round trip, whether
        // touched going out, resting or going back.
        hasBeenClicked = false;
    }
    startPosition->anchoredPosition = r->anchoredPosition;
    isDestinationSet = true;
    startMoveTime = GetWorld().time.time;
}

// The step grows with the time since the trip began, so a target starts slowly and speeds up. With
// Speed 30 and frames of 0.02 s it moves 1.5 units half a second in (0.5 * 0.02 * 30 * 5) and 3
// units after a second. A step that would reach or pass the end lands exactly on it, which lets
// OnUpdate see the arrival.
void MovingTarget::Move() {
    Engine::RectTransform* r = RectTransform.Get();
    if (r == nullptr || !destination) return;
    const double now = GetWorld().time.time;
    const float step = static_cast<float>(now - startMoveTime) * GetWorld().time.deltaTime * Speed * 5;
    const Engine::Vector2 to = destination->anchoredPosition, at = r->anchoredPosition;
    const Engine::Vector2 gap{to.x - at.x, to.y - at.y};
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    if (distance <= step || distance <= 0) r->anchoredPosition = to;
    else r->anchoredPosition = {at.x + gap.x / distance * step, at.y + gap.y / distance * step};
}

void MovingTarget::OnUpdate() {
    // Runs before the state check, so a jolt finishes even if the touch ended the game. The swing
    // shrinks with hit_ and ends at 0, leaving the picture upright.
    if (hit_ > 0) {
        hit_ = std::max(0.0f, hit_ - GetWorld().time.deltaTime);
        if (auto* image = TargetImage.Get()) image->rectTransform()->localRotationZ = 12.0f * std::sin(hit_ * 40.0f) * hit_ / 0.3f;
    }
    WhackAMoleGame* game = linkedGame.Get();
    if (game == nullptr || game->State() != GameState::PLAY) return;
    const double now = GetWorld().time.time;
    // The rest counts from the last arrival: with a wait of 1.2 and an arrival at 10, the target
    // leaves once the clock passes 11.2.
    if (!(now > startTime + stayTime)) return;
    if (!isDestinationSet) SetDestination();
    Engine::RectTransform* r = RectTransform.Get();
    if (r == nullptr || !destination) return;
    const Engine::Vector2 gap{destination->anchoredPosition.x - r->anchoredPosition.x,
                              destination->anchoredPosition.y - r->anchoredPosition.y};
    if (gap.x * gap.x + gap.y * gap.y >= 1e-10f) {
        Move();
        return;
    }
    // Arrived: rest here, then set off the other way.
    stayTime = WaitingTime;
    startTime = now;
    isDestinationSet = false;
    isGoingToReachPoint = !isGoingToReachPoint;
}

void MovingTarget::ClickOnItem() {
    WhackAMoleGame* game = linkedGame.Get();
    if (hasBeenClicked || game == nullptr || game->State() != GameState::PLAY) return;
    game->AddPoint(ValueToAdd);
    hasBeenClicked = true;
    hit_ = 0.3f;
    if (auto* feedback = FeedBackImage.Get()) feedback->GetGameObject().SetActive(true);
    // Puts the end of the rest in the past, so a target touched while resting leaves at the next
    // update. One touched on the move still waits at its stop, where stayTime is set anew.
    stayTime = -1;
}

void WhackAMoleGame::SetContent(std::vector<ObstacleData> obstacles, std::vector<MovingTargetData> targets) {
    ObstaclesData = std::move(obstacles);
    TargetsData = std::move(targets);
    MovingTargets.clear();
    if (!TargetPanel || !ObstaclePanel) return;
    ClearBoard(*TargetPanel);
    ClearBoard(*ObstaclePanel);
    for (size_t i = 0; i < ObstaclesData.size(); ++i) {
        const ObstacleData& o = ObstaclesData[i];
        Engine::RectTransform& rect = Engine::UI::CreateRect(ObstaclePanel->GetGameObject(), "Obstacle" + std::to_string(i),
                                                             {0.5f, 0.5f}, o.Position, o.Size);
        Engine::Image& image = Engine::UI::AddImage(rect, Engine::Color::White(), o.ObstacleSprite);
        image.raycastTarget = false;
    }
    bool chosen = false;
    for (size_t i = 0; i < TargetsData.size(); ++i) {
        Engine::Button& button = Engine::UI::CreateButton(TargetPanel->GetGameObject(), "Target" + std::to_string(i), "",
                                                          {0.5f, 0.5f}, {0, 0}, {100, 100}, Engine::Color::White());
        Engine::GameObject& object = button.GetGameObject();
        if (auto* label = object.Find("Text")) label->SetActive(false);
        button.transition = Engine::Selectable::Transition::None;
        // The button takes the touch over the whole rectangle; its picture is drawn by a child so
        // the jolt turns the picture alone.
        if (auto* own = object.GetComponent<Engine::Image>()) own->color = Engine::Color::Rgba8(255, 255, 255, 0);
        Engine::RectTransform& pictureRect = Engine::UI::CreateFill(object, "Picture");
        Engine::Image& picture = Engine::UI::AddImage(pictureRect);
        picture.raycastTarget = false;
        picture.preserveAspect = true;
        Engine::RectTransform& feedbackRect = Engine::UI::CreateRect(object, "Feedback", {0.5f, 1}, {0, 0}, {110, 110});
        Engine::Image& feedback = Engine::UI::AddImage(feedbackRect);
        feedback.raycastTarget = false;
        auto& target = object.AddComponent<MovingTarget>();
        target.RectTransform = object.GetComponent<Engine::RectTransform>();
        target.TargetImage = picture;
        target.FeedBackImage = feedback;
        // Exactly one target sets off at once: each is picked with even odds until one is, the last if none was.
        if (!chosen) {
            // With three targets the odds are 1/2, 1/4 and 1/4; a lone target is picked for
            // certain.
            chosen = i + 1 == TargetsData.size() || Engine::Random::Range(0, 2) == 0;
            target.MoveFirst = chosen;
        }
        target.Initialize(TargetsData[i], *this);
        button.onClick.AddListener([t = Engine::Ref<MovingTarget>(target)] {
            if (t) t->ClickOnItem();
        });
        MovingTargets.emplace_back(&target);
    }
    Refresh();
}

void WhackAMoleGame::AddPoint(int value) {
    if (IsRefused()) return;
    // A penalty cannot take the score below 0, and the upper bound makes the equality test below
    // enough to win: 9 of 10 plus 3 gives 10. The inner max keeps the bounds in order if MaxPoint
    // is negative.
    currentPoint = std::clamp(currentPoint + value, 0, std::max(MaxPoint, 0));
    Refresh();
    if (value < 0) AddError();
    if (currentPoint == MaxPoint && State() == GameState::PLAY) WinGame();
}

void WhackAMoleGame::Refresh() {
    if (auto* t = PointDisplayer.Get()) t->text = std::to_string(currentPoint) + "/" + std::to_string(MaxPoint);
}


void WhackAMoleGame::InitGameBase() {
    currentPoint = 0;
    // SetContent takes its lists by value, so these members are copied before it overwrites them.
    // The score is zeroed first because SetContent ends by writing the score line.
    SetContent(ObstaclesData, TargetsData);
    MiniGame::InitGameBase();
}

void WhackAMoleGame::ResetGame() {
    InitGameBase();
    MiniGame::ResetGame();
}

}  // namespace Rovanter::WhackAMole
