// The loading screen's text while the string table comes in: "Loading" with one, two, then
// three full stops, and on to the destination scene once the table is loaded.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Orvik::Utility {

class FilesLoader : public Engine::Cloneable<FilesLoader> {
public:
    Engine::Ref<Engine::Text> loadingText;
    std::string DestinationScene;
    float starTime = 0;
    float delay = 0.5f;
    int points = 1;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool leaving_ = false;
};

}  // namespace Orvik::Utility
