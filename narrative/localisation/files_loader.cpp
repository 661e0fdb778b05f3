/*
 * Redraws the loading text whenever more than delay seconds have passed, until the content manager
 * is done; then it requests the destination scene, with leaving_ blocking a repeat on later
 * frames.
 */
#include "narrative/localisation/files_loader.h"

#include "engine/core/world.h"
#include "narrative/localisation/content_manager.h"

namespace Orvik::Utility {

void FilesLoader::OnStart() {
    points = 1;
    starTime = Time().time;
}

void FilesLoader::OnUpdate() {
    ContentManager* manager = ContentManager::Instance(GetWorld());
    if (manager != nullptr && manager->IsLoadingDone()) {
        if (!leaving_ && !DestinationScene.empty()) GetWorld().LoadScene(DestinationScene);
        leaving_ = true;
        return;
    }
    if (Time().time - starTime <= delay) return;
    // Runs 1, 2, 3, 1: at 3, 3 % 3 + 1 is 1.
    points = points % 3 + 1;
    if (Engine::Text* text = loadingText.Get()) text->text = "Loading" + std::string(static_cast<size_t>(points), '.');
    starTime = Time().time;
}

}  // namespace Orvik::Utility
