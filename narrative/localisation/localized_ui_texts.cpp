/*
 * Fills a list of labels by key on creation, on the first frame and after each finished table
 * load, for which it stays subscribed to the content manager until destroyed.
 */
#include "narrative/localisation/localized_ui_texts.h"

#include "narrative/localisation/content_manager.h"

namespace Orvik::Dialog {

std::string LocalizedUITexts::GetTextFromXmlFile(std::string_view key) const {
    Utility::ContentManager* manager = Utility::ContentManager::Instance(GetWorld());
    return manager ? manager->Text(key) : std::string("No Strings datas");
}

// Writes each label without looking at its present text, so words put there by other code are
// replaced on the next load, unlike with InterfaceLabel.
void LocalizedUITexts::SetText() {
    for (const auto& entry : textToGetFromXml)
        if (Engine::Text* label = entry.Text.Get()) label->text = GetTextFromXmlFile(entry.XmlKey);
}

void LocalizedUITexts::OnCreate() {
    // Needed as well as the subscription, which reports later loads and not a table that is
    // already in.
    SetText();
    Utility::ContentManager* manager = Utility::ContentManager::Instance(GetWorld());
    if (manager == nullptr) return;
    Engine::Ref<LocalizedUITexts> self(this);
    listener_ = manager->OnIsLoadingDoneChanged.AddListener([self](bool done) {
        if (self) self->TextLoadingStateChanged(done);
    });
    listening_ = true;
}

// Labels set in code after creation (a scene builder adds them) are filled on the first frame.
void LocalizedUITexts::OnStart() { SetText(); }

void LocalizedUITexts::OnDestroy() {
    if (!listening_) return;
    if (Utility::ContentManager* manager = Utility::ContentManager::Find(GetWorld()))
        manager->OnIsLoadingDoneChanged.RemoveListener(listener_);
    listening_ = false;
}

}  // namespace Orvik::Dialog
