/*
 * Turns the pages of a comic by switching page objects on and off, with actualPageIndex as the
 * state that buttons, caption and page number follow. Pages must be made by SetPagesContent before
 * InitGameBase shows the first one. Each later turn leaves the old page, moves the index, arrives
 * on the new page and refreshes the caption. Two events report reaching and leaving the last page.
 */
#include "narrative/comics/comic_controller.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Orvik::MiniGames {

void ComicController::Clear() {
    for (const auto& page : pages)
        if (page) GetWorld().Destroy(&page->GetGameObject());
    // SetPagesContent only appends, so configuring again without this would leave the old entries
    // ahead of the new pages.
    pages.clear();
}

void ComicController::SetPagesContent(const std::vector<std::string>& captions, const std::vector<Engine::SpritePtr>& pictures,
                                      bool freeNavigation) {
    // Done before the early returns, so the setting applies even when no page can be made.
    if (Engine::GameObject* navigation = navigationButton.Get()) navigation->SetActive(!freeNavigation);
    textsList = captions;
    // No captions means no pages, whatever pictures were given; Configure passes blank captions
    // for pictures that have none.
    if (textsList.empty()) return;
    if (Engine::Text* banner = textBanner.Get()) banner->text = textsList.front();
    Engine::GameObject* model = pageTemplate.Get();
    Engine::RectTransform* container = pagesContainer.Get();
    if (model == nullptr || container == nullptr) return;
    // A caption without its picture ends the comic there: the pages made so far are the comic.
    const size_t count = std::min(captions.size(), pictures.size());
    for (size_t i = 0; i < count; ++i) {
        Engine::GameObject& copy = GetWorld().Instantiate(*model, &container->GetGameObject());
        // The template is kept inactive, so its copy is switched on here; SetPageContent then
        // hides it until its turn comes.
        copy.SetActive(true);
        auto* page = copy.GetComponent<ComicPage>();
        if (page == nullptr) break;
        page->SetPageContent(pictures[i]);
        pages.emplace_back(page);
    }
}

void ComicController::InitGameBase() {
    actualPageIndex = 0;
    ShowPage(0, true);
    // Must come before the page count test: a comic of one page or none invokes onEndReachedEvent
    // just below, and the reverse order would undo it.
    onEndLeftEvent.Invoke();
    if (Engine::GameObject* previous = previousPageButton.Get()) previous->SetActive(false);
    if (PageCount() <= 1) {
        if (Engine::GameObject* next = nextPageButton.Get()) next->SetActive(false);
        onEndReachedEvent.Invoke();
    } else if (Engine::GameObject* next = nextPageButton.Get()) {
        next->SetActive(true);
    }
    for (int i = 1; i < PageCount(); ++i) ShowPage(i, false);
    ShowCaption();
    MiniGame::InitGameBase();
}

void ComicController::ChangePage(bool next) {
    // LeavePage reads actualPageIndex, so it has to run before the index moves.
    LeavePage();
    actualPageIndex += next ? 1 : -1;
    // With three pages, next on index 2 gives 3: the index returns to 2, the win event fires and
    // the last page is shown again.
    if (actualPageIndex > PageCount() - 1) {
        actualPageIndex = std::max(PageCount() - 1, 0);
        onGameWinEvent.Invoke();
    }
    actualPageIndex = std::max(actualPageIndex, 0);
    ArriveOnPage();
    ShowCaption();
}

void ComicController::ChangePage(int index) {
    LeavePage();
    // Clamping means a jump never wins the game: with three pages, index 8 becomes 2. The inner
    // max keeps the upper bound at 0 when there are no pages, since std::clamp needs ordered
    // bounds.
    actualPageIndex = std::clamp(index, 0, std::max(PageCount() - 1, 0));
    ArriveOnPage();
    ShowCaption();
}

void ComicController::ChangePageFromUserInput(Engine::InputField& field) {
    const std::string& text = field.text();
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be a number: "3a" stops early, and an overflowing value sets the error.
    if (text.empty() || error != std::errc() || stop != end) {
        ShowCaption();  // the field shows the page again
        return;
    }
    // Readers count from 1 and the index from 0; a typed 0 becomes -1, which ChangePage clamps to
    // the first page.
    ChangePage(number - 1);
}

void ComicController::LeavePage() {
    ShowPage(actualPageIndex, false);
    if (IsLast(actualPageIndex)) onEndLeftEvent.Invoke();
}

void ComicController::ArriveOnPage() {
    Engine::GameObject* previous = previousPageButton.Get();
    Engine::GameObject* next = nextPageButton.Get();
    // On a one-page comic the last page is the first too: there is nothing to go back to.
    if (previous) previous->SetActive(actualPageIndex > 0);
    if (IsLast(actualPageIndex)) {
        if (next) next->SetActive(false);
        onEndReachedEvent.Invoke();
    } else if (next) {
        next->SetActive(true);
    }
    ShowPage(actualPageIndex, true);
}

void ComicController::ShowCaption() {
    if (Rovanter::ScrollViewHelper* helper = textScrollViewHelper.Get()) helper->ResetVerticalScroll();
    if (Engine::Text* banner = textBanner.Get())
        if (actualPageIndex >= 0 && actualPageIndex < static_cast<int>(textsList.size()))
            banner->text = textsList[static_cast<size_t>(actualPageIndex)];
    // An empty comic still reads "1" and "/ 1", as the index stays at 0 and the count is raised to
    // 1.
    if (Engine::InputField* field = pageNumberField.Get()) field->SetTextWithoutNotify(std::to_string(actualPageIndex + 1));
    if (Engine::Text* count = pageCountLabel.Get()) count->text = "/ " + std::to_string(std::max(PageCount(), 1));
}

void ComicController::ShowPage(int index, bool visible) {
    // Callers may pass 0 for a comic without pages; it is ignored here.
    if (index < 0 || index >= PageCount()) return;
    if (ComicPage* page = pages[static_cast<size_t>(index)].Get()) page->DisplayPage(visible);
}

}  // namespace Orvik::MiniGames
