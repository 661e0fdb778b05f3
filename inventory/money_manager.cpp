/*
 * Keeps a coin balance for one course, shows it in the linked texts and stores it in a file named
 * after the course. A change updates the number, then the displays, then the file.
 */
#include "inventory/money_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "progress/save_file.h"
#include "progress/scenario_progress_context.h"

namespace Orvik::Inventory {

std::optional<std::filesystem::path> MoneyManager::SaveFilePath() const {
    Rovanter::IScenarioProgressContext* context = Rovanter::IScenarioProgressContext::Current();
    // Without a running progress context there is no folder to build the path from; callers then
    // skip the file access and work on the number alone.
    if (!context) {
        Engine::Log::Error("No persistent data folder: the course's coins cannot be saved");
        return std::nullopt;
    }
    return context->PersistentDataFolder() / Rovanter::SaveFileName(courseName, "Money", "course");
}

void MoneyManager::ChangeMoneyValue(int value) {
    // The signed 64-bit sum holds both a negative result and one above the 32-bit range:
    // 4294967290 plus 10 is stored as 4294967295.
    int64_t sum = static_cast<int64_t>(MoneyValue) + value;
    MoneyValue = static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<uint32_t>::max()));
    std::string shown = std::to_string(MoneyValue);
    if (MoneyDisplay) MoneyDisplay->text = shown;
    for (auto& display : otherMoneyDisplay)
        if (display) display->text = shown;
    Save();
}

void MoneyManager::Save() {
    auto path = SaveFilePath();
    Engine::Log::Info("[Save]SaveFilePath: " + (path ? Rovanter::PathText(*path) : std::string()));
    if (path) Rovanter::WriteSaveFile(*path, MoneyValue);
}

void MoneyManager::Load() {
    auto path = SaveFilePath();
    Engine::Log::Info("[Load]SaveFilePath: " + (path ? Rovanter::PathText(*path) : std::string()));
    // Reset before the path check, so a failed load gives 0 rather than the old balance.
    MoneyValue = 0;
    if (!path) return;
    auto read = Rovanter::ReadSaveFile<uint32_t>(*path);
    if (read.status == Rovanter::SaveReadStatus::Read) MoneyValue = read.value;
}

void MoneyManager::Delete() {
    if (auto path = SaveFilePath()) Rovanter::DeleteSaveFile(*path);
    MoneyValue = 0;
}

}  // namespace Orvik::Inventory
