#include "app/scenario_presenter.h"

#include "app/menu/end_screen.h"
#include "app/menu/menu_look.h"
#include "engine/core/log.h"
#include "engine/ui/factory.h"
#include "narrative/localisation/language_choice.h"

namespace Rovanter::App {
using namespace Engine;

namespace {

// Over every scene canvas, which keep the default order.
constexpr int kNoticeSortingOrder = 100;

Canvas* FirstCanvas(Engine::Scene& scene) {
    for (const auto& root : scene.Roots())
        if (auto* canvas = root->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace

ScenarioPresenter::ScenarioPresenter(World& world, ScenarioServices& services) : world_(world), services_(services) {
    services_.presentScene = [this](const Scene& scene, Engine::Scene& loaded) { Present(scene, loaded); };
    services_.onProblem = [this](const std::string& message) { Problem(message); };
    services_.onScenarioEnded = [this] { Ended(); };
    services_.onArPopups = [this](const std::string& title, const std::string&, const std::string& unsupported) {
        auto tr = [this](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world_, key, builtIn); };
        const std::string heading = title.empty() ? tr("ar-title", "Réalité augmentée") : title;
        const std::string text = unsupported.empty()
                                     ? tr("ar-unsupported", "Cet appareil ne permet pas la réalité augmentée : ses scènes seront passées.")
                                     : unsupported;
        ShowNotice(heading, text, [this] {
            if (ScenarioDataBase* db = services_.Database()) db->Flow().UserDeniedArInstallation();
        });
    };
}

ScenarioPresenter::~ScenarioPresenter() {
    services_.presentScene = nullptr;
    services_.onProblem = nullptr;
    services_.onScenarioEnded = nullptr;
    services_.onArPopups = nullptr;
}

void ScenarioPresenter::Present(const Scene&, Engine::Scene& loaded) {
    endButton_ = nullptr;
    if (Canvas* canvas = FirstCanvas(loaded)) {
        InSceneMenuOptions options;
        const ScenarioDataBase* db = services_.Database();
        options.mapBased = db && db->CurrentScenario() && db->CurrentScenario()->isMapBased;
        options.inventory = services_.inventory;
        options.onReturnToMenu = [this] { ReturnToMenu(); };
        menu_ = BuildInSceneMenu(canvas->GetGameObject(), options);
    }
    ShowPending();
}

void ScenarioPresenter::ReturnToMenu() {
    services_.DestroyDataBase();
    if (world_.HasScene(kMenuSceneName)) world_.LoadScene(kMenuSceneName);
}

void ScenarioPresenter::Problem(const std::string& message) {
    pending_.push_back(message);
    // The notice is shown over the scene the flow goes on to; with no scene on screen yet, it
    // waits for the first.
    if (world_.ActiveScene() != nullptr) ShowPending();
}

void ScenarioPresenter::ShowPending() {
    if (pending_.empty()) return;
    // The messages are the author's and the developer's, in English: they are in the log. The
    // player reads what it means for the walk, in the interface's language.
    const bool many = pending_.size() > 1;
    pending_.clear();
    auto tr = [this](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world_, key, builtIn); };
    ShowNotice(many ? tr("problems-title", "Des problèmes dans ce parcours") : tr("problem-title", "Un problème dans ce parcours"),
               (many ? tr("problems-skipped", "Des parties de ce parcours n'ont pas pu être jouées.")
                     : tr("problem-skipped", "Une partie de ce parcours n'a pas pu être jouée.")) +
                   "\n" + tr("problem-goes-on", "Le parcours continue."),
               nullptr);
}

::InfoPopup* ScenarioPresenter::Notice() {
    if (notice_) return notice_.Get();
    Engine::Scene* scene = world_.ActiveScene();
    if (scene == nullptr) return nullptr;
    // Its own canvas, kept across scene loads: the scene the notice was raised in may be
    // replaced in the same frame by the one the flow goes on to.
    Canvas& canvas = UI::CreateCanvas(*scene, "Notices");
    canvas.sortingOrder = kNoticeSortingOrder;
    world_.DontDestroyOnLoad(canvas.GetGameObject());
    ::InfoPopup& popup = MenuLook::BuildInfoPopup(canvas.GetGameObject(), "NoticePopup");
    GameObject* ok = popup.GetGameObject().Find("Window/OkButton");
    noticeCanvas_ = canvas;
    notice_ = popup;
    noticeOk_ = ok ? ok->GetComponent<Button>() : nullptr;
    if (Button* button = noticeOk_.Get())
        button->onClick.AddConfiguredListener([this] {
            if (auto closed = std::move(onNoticeClosed_)) {
                onNoticeClosed_ = nullptr;
                closed();
            }
        });
    return notice_.Get();
}

void ScenarioPresenter::ShowNotice(const std::string& title, const std::string& text, std::function<void()> onClosed) {
    ::InfoPopup* popup = Notice();
    if (popup == nullptr) {
        if (onClosed) onClosed();
        return;
    }
    if (Canvas* canvas = noticeCanvas_.Get())
        canvas->referenceResolution =
            world_.screen.orientation == ScreenOrientation::Landscape ? Canvas::kLandscape : Canvas::kPortrait;
    // A notice still open keeps its answer: the new text is added to it.
    if (popup->GetGameObject().ActiveSelf() && popup->Description) {
        // The same words twice say nothing more.
        const std::string& shown = popup->Description->text;
        if (shown.find(text) == std::string::npos) popup->DisplayInfoPopup(title, shown + "\n" + text);
    } else {
        popup->DisplayInfoPopup(title, text);
    }
    if (onClosed) {
        auto before = std::move(onNoticeClosed_);
        onNoticeClosed_ = [before = std::move(before), onClosed = std::move(onClosed)] {
            if (before) before();
            onClosed();
        };
    }
}

Button* ScenarioPresenter::OpenNoticeButton() const {
    const ::InfoPopup* popup = notice_.Get();
    return popup && popup->GetGameObject().ActiveSelf() ? noticeOk_.Get() : nullptr;
}

void ScenarioPresenter::Ended() {
    Engine::Scene* scene = world_.ActiveScene();
    if (scene == nullptr) return;
    Canvas* canvas = FirstCanvas(*scene);
    if (canvas == nullptr) canvas = &UI::CreateCanvas(*scene, "EndCanvas");
    // The end screen is alone on screen: the in-scene menu would lead back into the scenario.
    if (GameObject* menu = menu_.root.Get()) menu->SetActive(false);
    EndScreenValues values;
    values.scenarioTitle = services_.ScenarioName();
    values.coins = services_.money ? services_.money->MoneyValue : 0;
    for (const auto& item : services_.OwnedItems()) values.items.push_back({item->ItemName, item->ItemImage});
    values.secondsPlayed = world_.time.time - services_.StartedAt();
    values.onBackToMenu = [this] { ReturnToMenu(); };
    endButton_ = BuildEndScreen(canvas->GetGameObject(), values);
    Log::Info("[ScenarioPresenter] end screen: " + std::to_string(values.coins) + " coins, " +
              std::to_string(values.items.size()) + " items");
}

}  // namespace Rovanter::App
