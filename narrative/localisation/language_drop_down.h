// The language list of the settings: a button showing the chosen language opens a panel of
// options, one per offered language; choosing one marks it, closes the panel and announces its
// code. The offered languages are a stored list (`LanguageManager`) of `Language` entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/ui/text.h"

namespace Orvik::Utility {

struct Language {
    std::string name;  // the asset's name
    std::string languageName;
    std::string languageCode;
    static std::shared_ptr<Language> CreateInstance(const Language& other) {
        auto copy = std::make_shared<Language>();
        copy->languageName = other.languageName;
        copy->languageCode = other.languageCode;
        return copy;
    }
};

struct LanguageManager {
    std::vector<std::shared_ptr<Language>> languages;
    void AddToList(const Language& language);
    void RemoveFromList(const std::shared_ptr<Language>& language);
};

class LanguageDropDown;

class LanguageDropDownButton : public Engine::Cloneable<LanguageDropDownButton> {
public:
    Engine::EventList<> OnButtonClicked;
    Engine::Ref<Engine::Text> optionLabel;
    Engine::Ref<Engine::GameObject> checkMark;
    std::string LanguageCode;
    Engine::Ref<LanguageDropDown> linkedDropDown;

    void Initialize(const std::string& label, LanguageDropDown& dropDown, const std::string& languageCode);
    void Initialize(LanguageDropDown& dropDown);
    void ClickOnButton();
};

class LanguageDropDown : public Engine::Cloneable<LanguageDropDown> {
public:
    Engine::Ref<Engine::GameObject> optionsList;
    Engine::Ref<Engine::GameObject> dropDownPanel;
    Engine::Ref<Engine::Text> actualValue;
    std::vector<Engine::Ref<LanguageDropDownButton>> options;
    bool isDropDownPanelDisplayed = false;
    Engine::EventList<std::string> OnSelectedItemChanged;

    LanguageDropDownButton* ActualOption() const { return actualOption_.Get(); }
    void Initialize();
    void SetDefaultValue() { SetValue(0); }
    void SetValue(int index);
    void DisplayDropDownPanel();
    void AddOption(LanguageDropDownButton& button);
    void AddOptionAlreadyInList(LanguageDropDownButton& button);
    void ChangeOption();
    void ChangeActualValue(LanguageDropDownButton& button);

private:
    Engine::Ref<LanguageDropDownButton> actualOption_;
};

class LanguageDropdownInitializer : public Engine::Cloneable<LanguageDropdownInitializer> {
public:
    std::shared_ptr<LanguageManager> languageManager;
    Engine::Ref<LanguageDropDown> languageList;
    Engine::Ref<Engine::GameObject> languageButtonModel;
    // Set with the scene: the code to select at start; empty: the device's language.
    std::string startCode;

protected:
    void OnStart() override;
};

}  // namespace Orvik::Utility
