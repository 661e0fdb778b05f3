// A comic strip read page by page: a picture per page, its caption in the banner under it,
// previous and next buttons and a page-number field. Moving on past the last page finishes the
// comic (the win event); the pages are made from a page template when the scene is configured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"
#include "narrative/comics/comic_page.h"
#include "ui/scroll_view_helper.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class ComicController : public Engine::Cloneable<ComicController, MiniGame> {
public:
    Engine::Ref<Engine::RectTransform> pagesContainer;
    Engine::Ref<Engine::GameObject> navigationButton;
    Engine::Ref<Engine::GameObject> pageTemplate;
    std::vector<Engine::Ref<ComicPage>> pages;
    Engine::Ref<Engine::GameObject> previousPageButton;
    Engine::Ref<Engine::GameObject> nextPageButton;
    Engine::Ref<Engine::Text> textBanner;
    Engine::Ref<Rovanter::ScrollViewHelper> textScrollViewHelper;
    Engine::EventList<> onEndReachedEvent;
    Engine::EventList<> onEndLeftEvent;
    std::vector<std::string> textsList;
    int actualPageIndex = 0;
    // Set with the scene as well: the field that shows and takes the page number, "/ 3" beside it.
    Engine::Ref<Engine::InputField> pageNumberField;
    Engine::Ref<Engine::Text> pageCountLabel;

    void Clear();
    void SetPagesContent(const std::vector<std::string>& captions, const std::vector<Engine::SpritePtr>& pictures,
                         bool freeNavigation);
    void ChangePage(bool next);
    void ChangePage(int index);
    void ChangePageFromUserInput(Engine::InputField& field);
    int PageCount() const { return static_cast<int>(pages.size()); }

protected:
    void InitGameBase() override;

private:
    void LeavePage();
    void ArriveOnPage();
    void ShowCaption();
    void ShowPage(int index, bool visible);
    bool IsLast(int index) const { return index == PageCount() - 1; }
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Comics {

inline constexpr std::string_view kSceneType = "ComicController";
inline constexpr std::string_view kKindWord = "comicController";
inline constexpr std::string_view kTutorialText =
    "Lisez la bande dessinée page après page. Écartez deux doigts pour agrandir une case, et « Terminer » à la dernière page.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-comic";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Comics
