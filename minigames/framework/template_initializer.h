// Fills a scene template from the running scenario: the template pictures and captions the
// platform publishes as common assets (by key), and the current scene's settings (timer,
// tutorial, coins and loot, error panel, pass button). The source is a service of the world:
// the player's scenario services read it from the running scenario database.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/common_asset.h"
#include "content/scene.h"
#include "content/start_up_views.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

class TemplateAssetsReferences;
class Money;
namespace Orvik::Inventory {
class Inventory;
}
namespace Rovanter {
class SceneHistory;
}

// What a template reads from the running scenario.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // None until start-up has made them.
    virtual const std::map<std::string, Engine::SpritePtr>* TemplateSprites() const = 0;
    virtual const std::map<std::string, std::string>* TemplateTexts() const = 0;
    virtual const Rovanter::Scene* CurrentTemplateScene() = 0;
    // The language the scenario's texts (and so its template captions) are written in; empty: unknown.
    virtual std::string ScenarioLanguage() const { return {}; }
    // The template common assets of the running scenario (pictures decoded); none before start-up.
    virtual const Rovanter::CommonAssetList* TemplateCommonAssets() const { return nullptr; }
    // The shared records a template works with (none: that part of the template stays idle).
    virtual std::shared_ptr<Orvik::Inventory::Inventory> SharedInventory() const { return nullptr; }
    virtual std::shared_ptr<::Money> SharedMoney() const { return nullptr; }
    virtual std::shared_ptr<Rovanter::SceneHistory> SharedSceneHistory() const { return nullptr; }

    static TemplateSource* Current();
    static void SetCurrent(TemplateSource* source);
};

struct ImageReference {
    Engine::Ref<Engine::Image> Image;
    std::string Key;
    ImageReference() = default;
    ImageReference(Engine::Ref<Engine::Image> image, std::string key) : Image(std::move(image)), Key(std::move(key)) {}
    // The key is the name of the image's current sprite.
    explicit ImageReference(Engine::Image& image);
};

struct TextReference {
    Engine::Ref<Engine::Text> Text;
    std::string Key;
    TextReference() = default;
    TextReference(Engine::Ref<Engine::Text> text, std::string key) : Text(std::move(text)), Key(std::move(key)) {}
    // The key is the text's current content.
    explicit TextReference(Engine::Text& text);
};

class TemplateInitializer : public Engine::Cloneable<TemplateInitializer>, public Rovanter::ITemplateAssetKeys {
public:
    Engine::Ref<::TemplateAssetsReferences> TemplateAssetsReferences;
    std::vector<ImageReference> ListOfImageReference;
    std::vector<TextReference> ListOfTextReference;
    std::string CommonAssetJson;

    void InitTemplate();
    // The captions: the interface's own in the player's language, replaced by the platform's
    // when those are written in that language (or the language is not known).
    void ApplyTexts();
    void SetTemplate();
    std::vector<std::string> GetAllTemplatesAssetsKeys() const override;
    void SetReferences();

protected:
    // Before TemplateAssetsReferences connects: its timer check must see the scene's duration.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::ListenerId languageListener_{};
    bool listening_ = false;
};
