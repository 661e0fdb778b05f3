/*
 * Looks up the link under a click on the object's own label and passes it to OpenLink, which
 * filters it by scheme before using the platform's opener.
 */
#include "ui/open_hyperlinks.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Rovanter {
using namespace Engine;

void OpenHyperlinks::OnPointerClick(PointerEventData& e) {
    const Text* label = pRichText.Get();
    if (label == nullptr) return;
    const std::string link = label->LinkAt(e.position);
    if (!link.empty()) OpenLink(link);
}

void OpenHyperlinks::OpenLink(std::string_view link) {
    if (!IsWebUrl(link)) {
        Log::Warning("[OpenHyperlinks] link not opened, only http and https links are: " + std::string(link));
        return;
    }
    auto opener = PlatformServices::Of(GetWorld()).urlOpener;
    // A world without an opener and an opener that reports failure end in the same warning.
    if (!opener || !opener->Open(link)) Log::Warning("[OpenHyperlinks] could not open " + std::string(link));
}

}  // namespace Rovanter
