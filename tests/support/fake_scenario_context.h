// A stand-in for the scenario database as the progress and inventory records see it: a
// scenario id and name, a data folder, and a record of the navigation steps asked of it. It is
// installed as a service of the current world, or of a world of its own when there is none
// (records tested without any scene); InstallIn adds it to a world made later.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "progress/scenario_progress_context.h"

namespace RovanterTest {

class FakeScenarioContext : public Rovanter::IScenarioProgressContext {
public:
    FakeScenarioContext(std::filesystem::path folder, int32_t id = 12, std::string name = "Tour")
        : folder_(std::move(folder)), id_(id), name_(std::move(name)) {
        if (!Engine::World::Current()) ownWorld_ = std::make_unique<Engine::World>();
        world_ = Engine::World::Current();
        world_->SetService<IScenarioProgressContext>(this);
    }
    // The world the context was made in outlives it, or is its own.
    ~FakeScenarioContext() override {
        if (!ownWorld_) world_->RemoveService<IScenarioProgressContext>(this);
    }
    // `world` (made by the test after this context) must go before this context does.
    void InstallIn(Engine::World& world) { world.SetService<IScenarioProgressContext>(this); }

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
    std::unique_ptr<Engine::World> ownWorld_;
    Engine::World* world_ = nullptr;
    std::filesystem::path folder_;
    int32_t id_;
    std::string name_;
};

}  // namespace RovanterTest
