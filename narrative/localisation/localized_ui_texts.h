// Labels filled from the string tables by key, and filled again whenever a table has been
// loaded, so that a language chosen in the settings reaches every label on screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/text.h"

namespace Orvik::Dialog {

struct TextWithXmlKey {
    Engine::Ref<Engine::Text> Text;
    std::string XmlKey;
};

class LocalizedUITexts : public Engine::Cloneable<LocalizedUITexts> {
public:
    std::vector<TextWithXmlKey> textToGetFromXml;

    std::string GetTextFromXmlFile(std::string_view key) const;
    void SetText();
    void TextLoadingStateChanged(bool done) {
        if (done) SetText();
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::ListenerId listener_{};
    bool listening_ = false;
};

}  // namespace Orvik::Dialog
