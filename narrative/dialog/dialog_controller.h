// Dialog pages built into a scene: each direct child of the controller's object is one page,
// and the pages' own controls go forward, back along the pages actually visited, or jump (the
// answers of a branching dialog).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace Orvik::Dialog {

class DialogController : public Engine::Cloneable<DialogController> {
public:
    Engine::EventList<> onDialogEnd;
    int dialogIndex = 0;
    std::vector<int> previousDialogIndex;
    std::vector<Engine::Ref<Engine::GameObject>> listOfDialogPages;

    void GoToNextDialog();
    void GoToPreviousDialog();
    void GoToDialogWithIndex(int index);
    void EndDialog() { onDialogEnd.Invoke(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Show(int index, bool visible);
    void MoveTo(int index);
};

}  // namespace Orvik::Dialog
