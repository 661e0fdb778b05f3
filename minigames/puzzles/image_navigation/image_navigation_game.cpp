/*
 * Runs the slide show's paging. Both the start of a game and a new configuration go through
 * SetContent, which returns to page 0; the arrows go through ChangeIndex, and both end in
 * SetNavigationImage, which draws the page and chooses the visible buttons. OK leads to the win
 * event.
 */
#include "minigames/puzzles/image_navigation/image_navigation_game.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "minigames/framework/touch_feedback.h"

namespace Orvik::MiniGames {

void ImageNavigation::SetContent() {
    if (NavigationData.empty()) return;
    if (TextPanel) TextPanel->SetActive(HasText);
    currentIndex = 0;
    SetNavigationImage(0);
}

// Draws a page without changing currentIndex, which is the caller's task. With three pages, index
// 0 shows only the right arrow, 1 both arrows, 2 the left arrow and OK; a single page shows just
// OK.
void ImageNavigation::SetNavigationImage(int index) {
    const int last = static_cast<int>(NavigationData.size()) - 1;
    if (last < 0) return;
    index = std::clamp(index, 0, last);
    if (LeftButton) LeftButton->SetActive(index != 0);
    if (RightButton) RightButton->SetActive(index != last);
    if (OkButton) OkButton->SetActive(index == last);
    const ImageNavigationData& page = NavigationData[static_cast<size_t>(index)];
    if (NavigationImage) {
        NavigationImage->sprite = page.NavigationSprite;
        // A page without a picture hides the image.
        NavigationImage->GetGameObject().SetActive(page.NavigationSprite != nullptr);
        FeedbackOf(NavigationImage->GetGameObject()).Pop();
    }
    if (HasText) {
        // A page without text must clear the one before it.
        if (NavigationText) NavigationText->text = page.NavigationText.value_or("");
        // The delayed reset is started only on an active component; otherwise the scroll is reset
        // at once.
        if (IsActiveAndEnabled()) StartRoutine(ResetScrollView());
        else if (TextScrollViewHelper) TextScrollViewHelper->ResetScroll();
    }
}

Engine::Routine ImageNavigation::ResetScrollView() {
    // The new text is laid out by the end of this frame; only then is its top where to go.
    co_await Engine::NextFrame{};
    if (TextScrollViewHelper) TextScrollViewHelper->ResetScroll();
}

void ImageNavigation::ChangeIndex(int value) {
    if (State() != GameState::PLAY) return;
    const int last = static_cast<int>(NavigationData.size()) - 1;
    // Stops at both ends: on the last of three pages, 2 + 1 stays 2. The inner max keeps the upper
    // bound from falling to -1 when there are no pages, which std::clamp does not allow.
    currentIndex = std::clamp(currentIndex + value, 0, std::max(last, 0));
    Engine::Log::Info("[ImageNavigation] page " + std::to_string(currentIndex));
    SetNavigationImage(currentIndex);
}

void ImageNavigation::EndNavigation() {
    // The win is announced once: a second touch on OK while the popup opens does nothing.
    if (State() != GameState::PLAY || ended_) return;
    // Set before the event, so a listener that calls back in is turned away too.
    ended_ = true;
    onGameWinEvent.Invoke();
}

void ImageNavigation::InitGameBase() {
    ended_ = false;
    SetContent();
    MiniGame::InitGameBase();
}

}  // namespace Orvik::MiniGames
