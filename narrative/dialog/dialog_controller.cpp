/*
 * Shows one child page at a time and keeps a stack of the pages left, so going back retraces the
 * reader's path rather than the page order. A move that cannot be made logs an error and changes
 * nothing; the others update the stack, then swap pages through MoveTo.
 */
#include "narrative/dialog/dialog_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Orvik::Dialog {

void DialogController::OnCreate() { GetWorld().screen.SetOrientation(Engine::ScreenOrientation::Portrait); }

void DialogController::OnStart() {
    listOfDialogPages.clear();
    for (const auto& child : GetGameObject().Children()) {
        listOfDialogPages.emplace_back(child.get());
        child->SetActive(false);
    }
    dialogIndex = 0;
    previousDialogIndex.clear();
    Show(0, true);
}

void DialogController::GoToNextDialog() {
    // The cast keeps the subtraction signed: with no pages the limit is -1, so index 0 already
    // counts as the last.
    if (dialogIndex >= static_cast<int>(listOfDialogPages.size()) - 1) {
        Engine::Log::Error("Last element reached");
        return;
    }
    previousDialogIndex.push_back(dialogIndex);
    MoveTo(dialogIndex + 1);
}

void DialogController::GoToPreviousDialog() {
    if (previousDialogIndex.empty()) {
        Engine::Log::Error("FirstElementReached");
        return;
    }
    const int back = previousDialogIndex.back();
    previousDialogIndex.pop_back();
    MoveTo(back);
}

void DialogController::GoToDialogWithIndex(int index) {
    if (index < 0 || index >= static_cast<int>(listOfDialogPages.size())) {
        Engine::Log::Error("Target index dialog is out of range!");
        return;
    }
    // After a jump from page 1 to page 4, back returns to 1, not 3.
    previousDialogIndex.push_back(dialogIndex);
    MoveTo(index);
}

void DialogController::MoveTo(int index) {
    // Hiding comes first, so a jump to the page already shown still ends with it visible.
    Show(dialogIndex, false);
    dialogIndex = index;
    Show(dialogIndex, true);
}

void DialogController::Show(int index, bool visible) {
    if (index < 0 || index >= static_cast<int>(listOfDialogPages.size())) return;
    if (Engine::GameObject* page = listOfDialogPages[static_cast<size_t>(index)].Get()) page->SetActive(visible);
}

}  // namespace Orvik::Dialog
