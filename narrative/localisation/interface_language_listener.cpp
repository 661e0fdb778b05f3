/*
 * Holds one subscription to the content manager's loading event and passes on the finished loads,
 * leaving out the calls that report false.
 */
#include "narrative/localisation/interface_language_listener.h"

#include "narrative/localisation/content_manager.h"

namespace Orvik::Utility {

bool InterfaceLanguageListener::Start(Engine::World& world, std::function<void()> refill) {
    // There is room for one id, so the earlier subscription goes first.
    Stop();
    ContentManager* manager = ContentManager::Find(world);
    if (manager == nullptr) return false;
    manager_ = manager;
    id_ = manager->OnIsLoadingDoneChanged.AddListener([refill = std::move(refill)](bool done) {
        if (done && refill) refill();
    });
    return true;
}

void InterfaceLanguageListener::Stop() {
    if (ContentManager* manager = manager_.Get()) manager->OnIsLoadingDoneChanged.RemoveListener(id_);
    manager_ = nullptr;
}

}  // namespace Orvik::Utility
