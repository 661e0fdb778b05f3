// A list of save files a scene may offer to delete. Nothing implements IDeletableSave yet and
// the component does nothing by itself; it only holds the configured list.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"

class IDeletableSave {
public:
    virtual ~IDeletableSave() = default;
    virtual void DeleteSaveFile() = 0;
};

class SaveFileDeleter : public Engine::Cloneable<SaveFileDeleter> {
public:
    std::vector<std::shared_ptr<IDeletableSave>> FileToDelete;
};
