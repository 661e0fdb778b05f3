/*
 * Changes the coin balance in memory and mirrors it to a save file whose path is asked for again
 * on each call. Without a path the balance still works but is not stored.
 */
#include "inventory/money.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "progress/save_file.h"

using namespace Rovanter;

namespace {
std::string PathOrNone(const std::optional<std::filesystem::path>& path) { return path ? PathText(*path) : std::string(); }
}  // namespace

std::optional<std::filesystem::path> Money::SaveFilePath() { return ScenarioSaveFilePath("_Money"); }

void Money::ChangeMoneyValue(int value) {
    // Added in 64 bits because the 32-bit sum could overflow before the clamp; a balance of 50
    // changed by -80 ends at 0.
    int64_t sum = static_cast<int64_t>(MoneyValue) + value;
    MoneyValue = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    Save();
}

bool Money::CheckIfEnoughMoneyIsAvailable(int value) const {
    if (value < 0) Engine::Log::Error("Should not check for negative money value...");
    return MoneyValue >= value;
}

void Money::Save() {
    auto path = SaveFilePath();
    Engine::Log::Info("SaveFilePath: " + PathOrNone(path));
    if (path) WriteSaveFile(*path, MoneyValue);
}

void Money::Load() {
    auto path = SaveFilePath();
    Engine::Log::Info("[Load]SaveFilePath: " + PathOrNone(path));
    // Zeroed first, so a missing path or a failed read does not leave the previous balance
    // standing.
    MoneyValue = 0;
    if (!path) return;
    auto read = ReadSaveFile<int32_t>(*path);
    if (read.status == SaveReadStatus::Read) MoneyValue = read.value;
}

void Money::ResetMoney() {
    MoneyValue = 0;
    if (auto path = SaveFilePath()) DeleteSaveFile(*path);
}
