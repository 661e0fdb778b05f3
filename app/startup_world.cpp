/*
 * Assembles the world a scenario starts in and fills the database's settings. The constructor
 * installs the platform services, the HTTP client, the UI, the scenes the flow can load and the
 * player's map. Database then has to be called before start-up begins, and WaitForNetwork is meant
 * to be called between frames while transfers run.
 */
#include "app/startup_world.h"

#include <memory>

#include "app/stage_map_scene.h"
#include "engine/core/log.h"
#include "engine/media/camera_service.h"
#include "engine/platform/platform_services.h"
#include "map/map_settings.h"
#include "map/offline_tiles.h"
#include "engine/ui/event_system.h"
#include "narrative/localisation/language_choice.h"

namespace Rovanter::App {

// The world is declared before the scenario services in the class because they are built on it.
// Without play they get no game registry, though the engine scenes are registered below all the
// same.
StartupWorld::StartupWorld(const Engine::Settings& settings, bool play)
    : settings_(settings), services_(world_, play ? &AllGames() : nullptr) {
    auto& services = world_.AddSystem<Engine::PlatformServices>();
    services.reachability =
        std::make_shared<Engine::DesktopReachability>(settings.platformBase, settings.offline);
    services.persistentData = std::make_shared<Engine::DesktopPersistentDataFolder>(settings.dataDir);
    services.screenSleep = std::make_shared<Engine::DesktopScreenSleep>();
    services.desktopFolder = Engine::XdgDesktopDir();
    Engine::CameraService::Install(world_, Engine::DesktopCameraProvider(settings.cameraFile));
    // The world owns the client; the pointer is kept for Http and WaitForNetwork.
    client_ = &world_.AddSystem<Engine::HttpClient>(settings.Http());
    template_ = Orvik::MiniGames::MakeTemplatePrefab();
    // What the flow loads: a scene per game scene type and the stage map.
    Engine::UISystem::Install(world_);
    AllGames().RegisterScenes(world_);
    RegisterStageMapScene(world_);
    Orvik::Utility::StartInterfaceLanguage(world_);
    Map::InstallOfflineTiles(world_);
    std::string mapError;
    // A map that cannot be installed is logged and does not stop the construction, so the scenario
    // can still be started.
    if (!Map::InstallPlayerMap(world_, {settings.tileUrl, settings.steadyGeofence, settings.gpsd, settings.locationFile, settings.locationSpeed,
                                settings.testModeFingers},
                               &mapError))
        Engine::Log::Error("[rovanter] " + mapError);
}

ScenarioDataBase& StartupWorld::Database(int scenarioId) {
    ScenarioDataBase& db = *ScenarioDataBase::Instance();
    db.jsonPlatformUrl = settings_.platformBase;
    db.authorization = settings_.AuthorizationHeaderValue();
    db.scenarioId = scenarioId;
    db.ScenarioIdWithoutLanguage = std::to_string(scenarioId);
    db.TemplateInitializer = template_.initializer;
    // The four message texts are looked up at this call, in the interface language of the moment,
    // and stored in the database as plain strings.
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world_, key, builtIn); };
    db.TextTitleInternetRequired = tr("network-required-title", "Connexion requise");
    db.TextInternetRequired = tr("network-required", "Connectez-vous à internet pour télécharger ce scénario.");
    db.TextTitleNetworkError = tr("network-error-title", "Erreur réseau");
    db.TextNetworkError = tr("network-error", "Le téléchargement a échoué. Vérifiez la connexion et réessayez.");
    return db;
}

void StartupWorld::WaitForNetwork() {
    // Returns at once when no transfer is active, so frames that do not depend on the network are
    // not slowed down.
    if (client_->ActiveCount() > 0) client_->Wait(5);
}

}  // namespace Rovanter::App
