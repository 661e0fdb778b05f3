// The coin balance of the running scenario: loaded when it starts, saved after every change,
// reset with the scenario.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class Money {
public:
    int32_t MoneyValue = 0;  // never below 0 after a change
    std::string SaveFileName = "SaveFile";  // not used: the path comes from the scenario

    // Clamped to 0..2147483647: a large gain saturates instead of wrapping to a loss.
    void ChangeMoneyValue(int value);
    bool CheckIfEnoughMoneyIsAvailable(int value) const;
    void Save();
    void Load();
    void ResetMoney();

    static std::optional<std::filesystem::path> SaveFilePath();
};
