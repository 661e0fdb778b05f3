// What the layers above the content do when a scenario database finishes start-up, installed
// as a service of the world by the player's set-up (the content knows nothing of templates,
// progress records or the inventory). The database runs the steps in list order at two
// points of its end of start-up, and the last list when its object goes.
#pragma once

#include <functional>
#include <vector>

namespace Rovanter {

class ScenarioDataBase;

struct EndOfStartUp {
    using Step = std::function<void(ScenarioDataBase&)>;
    // After the database is initialised, before the state becomes Running.
    std::vector<Step> whenInitialised;
    // After the template dictionaries and the icons are made, the first scene chosen.
    std::vector<Step> whenContentReady;
    // The database's object is being destroyed.
    std::vector<Step> whenDestroyed;
};

}  // namespace Rovanter
