/*
 * Shows and hides one comic page through its object's active state. Activation runs OnEnable,
 * which undoes the zoom and scroll left from the last visit and starts the fade. SetPageContent
 * leaves the page hidden.
 */
#include "narrative/comics/comic_page.h"

#include "engine/ui/rect_transform.h"

namespace Orvik::MiniGames {

void ComicPage::DisplayPage(bool display) { GetGameObject().SetActive(display); }

void ComicPage::SetPageContent(Engine::SpritePtr sprite) {
    if (Engine::Image* image = comicImage.Get()) {
        // A picture that could not be decoded leaves a quiet grey page rather than a white glare.
        image->color = sprite ? Engine::Color::White() : Engine::Color::Rgba8(70, 70, 78);
        // Moved only after the colour is chosen, because the test above needs the sprite still in
        // place.
        image->sprite = std::move(sprite);
    }
    DisplayPage(false);
}

void ComicPage::OnEnable() {
    if (Engine::Image* image = pageImage.Get())
        if (auto* rect = image->rectTransform()) rect->localScale = {1, 1, 1};
    if (Rovanter::ScrollViewHelper* helper = pageScrollViewHelper.Get()) helper->ResetScroll();
    if (fade && fadeSeconds > 0) StartRoutine(FadeIn());
}

Engine::Routine ComicPage::FadeIn() {
    for (float t = 0; t < fadeSeconds; t += Time().deltaTime) {
        // Opacity starts at 0.35 and rises evenly: 0.1 s into a 0.2 s fade it is 0.675.
        if (Engine::CanvasGroup* group = fade.Get()) group->alpha = 0.35f + 0.65f * (t / fadeSeconds);
        co_await Engine::NextFrame{};
    }
    // The loop ends without drawing t = fadeSeconds, so full opacity is set here.
    if (Engine::CanvasGroup* group = fade.Get()) group->alpha = 1;
}

}  // namespace Orvik::MiniGames
