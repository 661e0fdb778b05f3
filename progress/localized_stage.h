// One stage of the running scenario as the progress record sees it.
#pragma once

#include <string>

#include "progress/stage_save_file.h"

namespace Rovanter {

class LocalizedStage {
public:
    std::string Name;         // the stage's name; identifies it in the save file
    std::string SceneToLoad;  // key of the stage's entry scene
    StageStatus Status = StageStatus::Locked;
    ::GeoPosition GeoPosition;
};

}  // namespace Rovanter
