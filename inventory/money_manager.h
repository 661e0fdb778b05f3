// The older per-course coin counter: its own balance, displays and file
// (P/<courseName>Money, an unsigned 32-bit value).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Orvik::Inventory {

class MoneyManager : public Engine::Cloneable<MoneyManager> {
public:
    uint32_t MoneyValue = 0;
    // Configured with the scene.
    std::string courseName;
    Engine::Ref<Engine::Text> MoneyDisplay;
    std::vector<Engine::Ref<Engine::Text>> otherMoneyDisplay;

    // Clamped to 0..4294967295.
    void ChangeMoneyValue(int value);
    void Save();
    void Load();
    void Delete();

    std::optional<std::filesystem::path> SaveFilePath() const;
};

}  // namespace Orvik::Inventory
