/*
 * Runs a drop-down list of languages. At start the initializer resets the list, copies the model
 * button for each language, registers the copies as options and selects the starting one by a
 * simulated click. A click clears the marks and closes the panel through the button's event, then
 * the drop-down shows the new label and announces the code, and last the button shows its mark.
 */
#include "narrative/localisation/language_drop_down.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "narrative/localisation/language_helper.h"
#include "narrative/localisation/string_helper.h"

namespace Orvik::Utility {
void LanguageManager::AddToList(const Language& language) {
    // Codes are compared and stored in lower case, so "FR" is refused when "fr" is listed, and the
    // initializer can match them directly.
    const std::string code = StringHelper::LowerAscii(language.languageCode);
    for (const auto& listed : languages)
        if (listed && StringHelper::LowerAscii(listed->languageCode) == code) {
            Engine::Log::Error("Error: This language is already in the list.");
            return;
        }
    if (language.languageCode.empty() || language.languageName.empty()) {
        Engine::Log::Error("Error: Category can't be added. One of its parameter is null");
        return;
    }
    auto copy = Language::CreateInstance(language);
    copy->languageCode = code;
    copy->name = "Category" + language.languageName;
    languages.push_back(std::move(copy));
}

// Matches by pointer, not by code: pass an entry taken from languages itself, as AddToList stores
// a copy of what it was given.
void LanguageManager::RemoveFromList(const std::shared_ptr<Language>& language) {
    std::erase(languages, language);
}

void LanguageDropDownButton::Initialize(const std::string& label, LanguageDropDown& dropDown, const std::string& languageCode) {
    if (Engine::Text* text = optionLabel.Get()) text->text = label;
    LanguageCode = languageCode;
    Initialize(dropDown);
}

void LanguageDropDownButton::Initialize(LanguageDropDown& dropDown) {
    linkedDropDown = dropDown;
    if (Engine::GameObject* mark = checkMark.Get()) mark->SetActive(false);
}

void LanguageDropDownButton::ClickOnButton() {
    // Must come before the mark is set below, as ChangeOption, registered on this event, hides the
    // marks of all options including this one.
    OnButtonClicked.Invoke();
    if (LanguageDropDown* dropDown = linkedDropDown.Get()) dropDown->ChangeActualValue(*this);
    if (Engine::GameObject* mark = checkMark.Get()) mark->SetActive(true);
}

void LanguageDropDown::Initialize() {
    if (Engine::GameObject* panel = dropDownPanel.Get()) panel->SetActive(false);
    isDropDownPanelDisplayed = false;
    options.clear();
    if (Engine::GameObject* list = optionsList.Get())
        for (const auto& child : list->Children())
            if (auto* button = child->GetComponent<LanguageDropDownButton>()) {
                button->Initialize(*this);
                AddOptionAlreadyInList(*button);
            }
}

void LanguageDropDown::SetValue(int index) {
    // An index out of range is ignored, so selecting 0 in an empty list does nothing.
    if (index < 0 || index >= static_cast<int>(options.size())) return;
    if (LanguageDropDownButton* option = options[static_cast<size_t>(index)].Get()) option->ClickOnButton();
}

void LanguageDropDown::DisplayDropDownPanel() {
    isDropDownPanelDisplayed = !isDropDownPanelDisplayed;
    if (Engine::GameObject* panel = dropDownPanel.Get()) panel->SetActive(isDropDownPanelDisplayed);
}

void LanguageDropDown::AddOption(LanguageDropDownButton& button) {
    Engine::Ref<LanguageDropDown> self(this);
    button.OnButtonClicked.AddListener([self] {
        if (self) self->ChangeOption();
    });
    if (Engine::GameObject* list = optionsList.Get()) button.GetGameObject().SetParent(list);
    options.emplace_back(&button);
}

// Leaves the parent alone, because Initialize calls this while walking the list's children.
void LanguageDropDown::AddOptionAlreadyInList(LanguageDropDownButton& button) {
    Engine::Ref<LanguageDropDown> self(this);
    button.OnButtonClicked.AddListener([self] {
        if (self) self->ChangeOption();
    });
    options.emplace_back(&button);
}

void LanguageDropDown::ChangeOption() {
    for (const auto& option : options)
        if (option && option->checkMark) option->checkMark->SetActive(false);
    if (Engine::GameObject* panel = dropDownPanel.Get()) panel->SetActive(false);
    isDropDownPanelDisplayed = false;
}

void LanguageDropDown::ChangeActualValue(LanguageDropDownButton& button) {
    if (Engine::Text* value = actualValue.Get())
        if (Engine::Text* label = button.optionLabel.Get()) value->text = label->text;
    actualOption_ = button;
    OnSelectedItemChanged.Invoke(button.LanguageCode);
}

void LanguageDropdownInitializer::OnStart() {
    LanguageDropDown* list = languageList.Get();
    if (list == nullptr) return;
    // Has to come before the loop, since it empties options.
    list->Initialize();
    // The helper gives "FR" while stored codes look like "fr", hence the lowering; startCode is
    // compared as it stands and has to be in lower case already.
    const std::string wanted = startCode.empty() ? StringHelper::LowerAscii(LanguageHelper::Get2LetterISOCodeFromSystemLanguage()) : startCode;
    // Stays 0, the first option, when no language matches.
    int index = 0;
    Engine::GameObject* model = languageButtonModel.Get();
    if (languageManager && model != nullptr)
        for (const auto& language : languageManager->languages) {
            if (!language) continue;
            Engine::GameObject& copy = GetWorld().Instantiate(*model, list->optionsList.Get());
            copy.SetActive(true);
            auto* button = copy.GetComponent<LanguageDropDownButton>();
            if (button == nullptr) continue;
            button->Initialize(language->languageName, *list, language->languageCode);
            list->AddOption(*button);
            // Taken from the size of options, not counted in the loop, because buttons already in
            // the list come first: with one there, the first copy gets 2 - 1 = 1.
            if (language->languageCode == wanted) index = static_cast<int>(list->options.size()) - 1;
        }
    list->SetValue(index);
}

}  // namespace Orvik::Utility
