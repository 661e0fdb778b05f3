/*
 * Starts from the plain dialog's descriptor and overrides only what differs, so the tutorial text
 * and winPopup stay shared.
 */
#include "narrative/dialog/descriptor.h"
#include "narrative/dialog/dialog_game.h"

namespace Rovanter::Dialog {

GameDescriptor ArDescriptor() {
    GameDescriptor d = Descriptor();
    d.name = "DialogAR";
    d.sceneTypes = {std::string(kArSceneType)};
    d.arOnly = true;
    d.build = BuildArScene;
    d.configure = ConfigureAr;
    d.solve = SolveAr;
    return d;
}

}  // namespace Rovanter::Dialog
