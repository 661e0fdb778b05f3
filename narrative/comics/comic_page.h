// One page of a comic: its picture in a scroll view that can be zoomed and moved about. Each
// time the page is shown it comes back whole: scale 1, scrolled to its start.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/scroll_view_helper.h"

namespace Orvik::MiniGames {

class ComicPage : public Engine::Cloneable<ComicPage> {
public:
    Engine::Ref<Engine::Image> comicImage;
    Engine::Ref<Engine::Text> comicText;  // part of the page's look; the captions go to the banner
    Engine::Ref<Rovanter::ScrollViewHelper> pageScrollViewHelper;
    Engine::Ref<Engine::Image> pageImage;
    // Set with the scene as well: a page shown fades in, so the turn is seen.
    Engine::Ref<Engine::CanvasGroup> fade;
    float fadeSeconds = 0.2f;

    void Initialize(bool isFirstPage) { DisplayPage(isFirstPage); }
    void DisplayPage(bool display);
    void SetPageContent(Engine::SpritePtr sprite);

protected:
    void OnEnable() override;

private:
    Engine::Routine FadeIn();
};

}  // namespace Orvik::MiniGames
