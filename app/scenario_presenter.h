// What the player sees around the flow's scenes: the in-scene menu over every scene of the
// running scenario, the notice that tells the player what in the scenario's document went
// wrong (the scenario goes on), the AR notice (this device has no AR: its answer lets the
// flow pass the AR scenes), and the end screen of a scenario without a map, with the way
// back to the menu. One per world, beside its ScenarioServices, which it must not outlive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/menu/in_scene_menu.h"
#include "app/scenario_services.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "minigames/framework/popup.h"

namespace Rovanter::App {

class ScenarioPresenter {
  public:
    ScenarioPresenter(Engine::World& world, ScenarioServices& services);
    ~ScenarioPresenter();
    ScenarioPresenter(const ScenarioPresenter&) = delete;
    ScenarioPresenter& operator=(const ScenarioPresenter&) = delete;

    // The button that closes the open notice; none while no notice is open.
    Engine::Button* OpenNoticeButton() const;
    // The in-scene menu of the current scene (empty refs before the first scene).
    const InSceneMenu& Menu() const { return menu_; }
    // The end screen's button once the scenario has ended on it.
    Engine::Button* EndScreenButton() const { return endButton_.Get(); }
    // Destroys the scenario database and loads the menu scene (when the world has one).
    void ReturnToMenu();

  private:
    void Present(const Scene& scene, Engine::Scene& loaded);
    void Problem(const std::string& message);
    void ShowPending();
    void ShowNotice(const std::string& title, const std::string& text, std::function<void()> onClosed);
    ::InfoPopup* Notice();
    void Ended();

    Engine::World& world_;
    ScenarioServices& services_;
    InSceneMenu menu_;
    Engine::Ref<Engine::Canvas> noticeCanvas_;
    Engine::Ref<::InfoPopup> notice_;
    Engine::Ref<Engine::Button> noticeOk_, endButton_;
    std::vector<std::string> pending_;
    std::function<void()> onNoticeClosed_;
};

}  // namespace Rovanter::App
