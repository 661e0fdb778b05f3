// Opens the link of a rich-text label under a click (<link=URL>...</link>) with the world's
// URL opener. Only http and https links are opened; any other link is logged and ignored, since
// label texts come from downloaded content.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

namespace Rovanter {

class OpenHyperlinks : public Engine::Cloneable<OpenHyperlinks>, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;
    // Opens one link id, as a click on it does.
    void OpenLink(std::string_view link);

protected:
    void OnCreate() override { pRichText = GetComponent<Engine::Text>(); }

private:
    Engine::Ref<Engine::Text> pRichText;
};

}  // namespace Rovanter
