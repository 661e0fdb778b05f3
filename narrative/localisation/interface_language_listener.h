// A hook for code whose words come from the string tables: it is called each time a table has
// been loaded (the player chose another language in the settings), so the words can be put
// again in the new language. A component holds one, starts it once created and lets it go
// with itself; a copy (a cloned component's) listens to nothing until it is started.
#pragma once

#include <functional>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Orvik::Utility {

class ContentManager;

class InterfaceLanguageListener {
public:
    InterfaceLanguageListener() = default;
    InterfaceLanguageListener(const InterfaceLanguageListener&) {}
    InterfaceLanguageListener& operator=(const InterfaceLanguageListener&) = delete;
    ~InterfaceLanguageListener() { Stop(); }

    // Calls `refill` after every table loaded from now on; false (and nothing is called) when
    // the world holds no string tables. Starting again replaces the earlier `refill`.
    bool Start(Engine::World& world, std::function<void()> refill);
    void Stop();

private:
    Engine::Ref<ContentManager> manager_;
    Engine::ListenerId id_{};
};

}  // namespace Orvik::Utility
