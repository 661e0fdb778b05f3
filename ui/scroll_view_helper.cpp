/*
 * Sets a scroll view's normalised position to 1 vertically, horizontally or on both axes, and does
 * nothing when no view is set.
 */
#include "ui/scroll_view_helper.h"

namespace Rovanter {

void ScrollViewHelper::ResetVerticalScroll() {
    if (Engine::ScrollRect* view = scrollView.Get()) {
        view->SetVerticalNormalizedPosition(1);
    }
}

void ScrollViewHelper::ResetHorizontalScroll() {
    if (Engine::ScrollRect* view = scrollView.Get()) {
        view->SetHorizontalNormalizedPosition(1);
    }
}

void ScrollViewHelper::ResetScroll() {
    if (Engine::ScrollRect* view = scrollView.Get()) {
        view->SetNormalizedPosition({1, 1});
    }
}

}  // namespace Rovanter
