/*
 * Keeps the player's interface language in a one-word file, loads the matching string table at
 * start-up and builds the drop-down that changes it. The content manager holds the language in
 * use; the text functions read from it and fall back to the caller's built-in words until a table
 * is in. In the drop-down, a click travels from an option through LanguageDropDown to a listener
 * here, which has LanguageManagement switch the language and then saves the code.
 */
#include "narrative/localisation/language_choice.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/device_language.h"
#include "engine/platform/platform_services.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "narrative/localisation/content_manager.h"
#include "narrative/localisation/language_management.h"

namespace Orvik::Utility {
using namespace Engine;

std::filesystem::path LanguageChoiceFile(World& world) {
    return PlatformServices::Of(world).persistentData->Path() / "interface_language";
}

std::optional<std::string> LoadLanguageChoice(World& world) {
    std::ifstream in(LanguageChoiceFile(world));
    std::string code;
    // Reads one word, skipping white space before it; a missing or empty file fails here and
    // counts as no choice, without a warning.
    if (!(in >> code)) return std::nullopt;
    if (code != "fr" && code != "en") {
        Log::Warning("[Settings] unknown interface language \"" + code.substr(0, 16) + "\"; the device's language is used");
        return std::nullopt;
    }
    return code;
}

bool SaveLanguageChoice(World& world, const std::string& code) {
    // The settings list drops the result, so after a failed write the new language still applies
    // to the running session.
    auto written = WriteFileAtomically(LanguageChoiceFile(world), code);
    if (!written) Log::Error("[Settings] could not save the interface language: " + written.error);
    return static_cast<bool>(written);
}

bool StartInterfaceLanguage(World& world) {
    ContentManager* manager = ContentManager::Instance(world);
    if (manager == nullptr) return false;
    // The choice kept from last time, else the device's language when the interface speaks it,
    // else the built-in French (a device that names no language, or one not offered).
    if (auto chosen = LoadLanguageChoice(world)) manager->SetActualLanguage(*chosen);
    else if (Engine::DeviceLanguage() == Engine::SystemLanguage::Unknown) manager->SetActualLanguage(std::string(kBuiltInLanguage));
    else if (manager->ActualLanguage() != "fr" && manager->ActualLanguage() != "en") manager->SetActualLanguage(std::string(kBuiltInLanguage));
    return manager->LoadNow();
}

// A key missing from the loaded table still goes to Text, and builtIn is not used for it;
// InterfaceTextIfAny checks Has first for keys that may be absent.
std::string InterfaceText(World& world, std::string_view key, std::string_view builtIn) {
    ContentManager* manager = ContentManager::Find(world);
    if (manager == nullptr || !manager->IsLoadingDone()) return std::string(builtIn);
    return manager->Text(key);
}

std::string InterfaceTextIfAny(World& world, std::string_view key, std::string_view builtIn) {
    ContentManager* manager = ContentManager::Find(world);
    if (manager == nullptr || !manager->IsLoadingDone() || key.empty() || !manager->Has(key)) return std::string(builtIn);
    return manager->Text(key);
}

std::string InterfaceLanguage(World& world) {
    ContentManager* manager = ContentManager::Find(world);
    return manager && manager->IsLoadingDone() ? manager->ActualLanguage() : std::string();
}

LanguageDropDown& BuildLanguageChoice(GameObject& parent, Vector2 position, Vector2 size, const LanguageChoiceLook& look) {
    World& world = *parent.GetWorld();
    RectTransform& rootRect = UI::CreateRect(parent, "LanguageChoice", {0.5f, 1}, position, size);
    GameObject& root = rootRect.GetGameObject();
    Button& open = UI::CreateButton(root, "Value", "", {0.5f, 0.5f}, {0, 0}, size, look.button, look.text);
    UI::Rounded(*open.GetComponent<Image>(), 30);
    Text& value = *open.GetGameObject().Find("Text")->GetComponent<Text>();
    UI::AddText(UI::CreateRect(open.GetGameObject(), "Arrow", {1, 0.5f}, {-50, 0}, {60, 60}), "\u25BE", 48, TextAnchor::MiddleCenter,
                look.text);

    // The open list, over what lies below the button.
    const float rowHeight = size.y;
    // Holds two rows and a margin of 10 above and below: with rows 100 high it is 220 high. The 2
    // is the number of languages added further down, so a third one needs a taller panel.
    RectTransform& panelRect = UI::CreateRect(root, "Panel", {0.5f, 0}, {0, -rowHeight - 10}, {size.x, rowHeight * 2 + 20});
    UI::Rounded(UI::AddImage(panelRect, look.panel), 30);
    GameObject& panel = panelRect.GetGameObject();
    RectTransform& optionsRect = UI::CreateFill(panel, "Options", 10);
    optionsRect.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) { g.spacing = 0; });

    // One option, copied per language: its name and a check mark on the chosen one.
    Button& modelButton = UI::CreateButton(root, "OptionModel", "", {0.5f, 0.5f}, {0, 0}, {size.x - 20, rowHeight}, look.panel, look.ink);
    modelButton.GetComponent<Image>()->color = Color::Clear();
    GameObject& model = modelButton.GetGameObject();
    Text& optionLabel = *model.Find("Text")->GetComponent<Text>();
    RectTransform& markRect = UI::CreateRect(model, "Check", {0, 0.5f}, {50, 0}, {60, 60});
    UI::AddText(markRect, "\u2713", 48, TextAnchor::MiddleCenter, look.ink);
    auto& option = model.AddComponentWith<LanguageDropDownButton>([&](LanguageDropDownButton& b) {
        b.optionLabel = optionLabel;
        b.checkMark = markRect.GetGameObject();
    });
    modelButton.onClick.AddConfiguredListener([o = Ref<LanguageDropDownButton>(option)] {
        if (o) o->ClickOnButton();
    });
    model.SetActive(false);

    auto& dropDown = root.AddComponentWith<LanguageDropDown>([&](LanguageDropDown& d) {
        d.optionsList = optionsRect.GetGameObject();
        d.dropDownPanel = panel;
        d.actualValue = value;
    });
    open.onClick.AddConfiguredListener([d = Ref<LanguageDropDown>(dropDown)] {
        if (d) d->DisplayDropDownPanel();
    });
    auto& management = root.AddComponent<LanguageManagement>();
    World* worldPtr = &world;
    dropDown.OnSelectedItemChanged.AddConfiguredListener([worldPtr, m = Ref<LanguageManagement>(management)](std::string code) {
        // Without loaded tables (a scene built alone) the labels keep their own texts.
        ContentManager* manager = ContentManager::Find(*worldPtr);
        // Selecting the starting option also fires this event, through the initializer's SetValue.
        // The test for an unchanged code stops that from reloading the table and writing the file
        // again.
        if (!m || manager == nullptr || !manager->IsLoadingDone() || manager->ActualLanguage() == code) return;
        m->ChangeCurrentLanguage(code);
        SaveLanguageChoice(*worldPtr, code);
    });
    auto languages = std::make_shared<LanguageManager>();
    // The first field can stay empty, since AddToList makes the name from the second. Order
    // counts: French, added first, is selected when the start code matches neither language.
    languages->AddToList({"", "Français", "fr"});
    languages->AddToList({"", "English", "en"});
    ContentManager* manager = ContentManager::Find(world);
    root.AddComponentWith<LanguageDropdownInitializer>([&](LanguageDropdownInitializer& i) {
        i.languageManager = languages;
        i.languageList = dropDown;
        i.languageButtonModel = model;
        // A code is given even without a table, because an empty startCode would make the
        // initializer use the device's language.
        i.startCode = manager && manager->IsLoadingDone() ? manager->ActualLanguage() : std::string("fr");
    });
    return dropDown;
}

}  // namespace Orvik::Utility
