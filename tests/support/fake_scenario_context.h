// A stand-in for the scenario database as the progress and inventory records see it: a
// scenario id and name, a data folder, and a record of the navigation steps asked of it.
#pragma once

#include <filesystem>
#include <string>

#include "progress/scenario_progress_context.h"

namespace RovanterTest {

class FakeScenarioContext : public Rovanter::IScenarioProgressContext {
public:
    FakeScenarioContext(std::filesystem::path folder, int32_t id = 12, std::string name = "Tour")
        : folder_(std::move(folder)), id_(id), name_(std::move(name)) {
        SetCurrent(this);
    }
    ~FakeScenarioContext() override {
        if (Current() == this) SetCurrent(nullptr);
    }

    bool HasScenario() const override { return hasScenario; }
    int32_t ScenarioId() const override { return id_; }
    std::string ScenarioName() const override { return name_; }
    std::filesystem::path PersistentDataFolder() const override { return folder_; }
    void DestroyDataBase() override { ++destroyed; }
    void GoToMapScene() override { ++mapRequests; }
    const Rovanter::Scene* CurrentScene() const override { return nullptr; }
    Engine::SpritePtr ScenarioDropdownSprite() const override { return dropdown; }

    std::filesystem::path File(const std::string& suffix) const { return folder_ / std::to_string(id_) / (name_ + suffix); }

    bool hasScenario = true;
    int destroyed = 0;
    int mapRequests = 0;
    Engine::SpritePtr dropdown;

private:
    std::filesystem::path folder_;
    int32_t id_;
    std::string name_;
};

}  // namespace RovanterTest
