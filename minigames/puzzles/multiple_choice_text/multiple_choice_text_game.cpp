/*
 * Runs a single question by switching between a question page and two reaction pages. Init
 * rebuilds the answer buttons from the list and ties each one to Choose by its index; Choose hides
 * the question and opens the page that matches the answer's flag. The controls of those pages then
 * call in to win the game or to count an error and show the question again. Button texts are
 * copied when Init runs, so a changed list needs another Init.
 */
#include "minigames/puzzles/multiple_choice_text/multiple_choice_text_game.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "minigames/framework/touch_feedback.h"

using Orvik::MiniGames::GameState;

void MCT_ReactionPage::DisplayReaction(const Engine::SpritePtr& reactionImage, const std::string& reactionText) {
    if (ReactionImage) {
        ReactionImage->sprite = reactionImage;
        // Without a picture the image object is switched off, so a sprite from an earlier answer
        // cannot linger.
        ReactionImage->GetGameObject().SetActive(reactionImage != nullptr);
    }
    if (ReactionText) ReactionText->text = reactionText;
    GetGameObject().SetActive(true);
    Orvik::MiniGames::FeedbackOf(GetGameObject()).Pop();
}

void MultipleChoiceTextController::Init() {
    answerButtons.clear();
    if (Engine::RectTransform* layout = InteractionButtonLayout.Get(); layout && answerButtonTemplate) {
        // The old buttons must go at once: the loop rereads the child count, and a deferred
        // removal would leave it unchanged.
        Engine::GameObject& parent = layout->GetGameObject();
        while (parent.ChildCount() > 0) GetWorld().DestroyImmediate(&parent.Child(parent.ChildCount() - 1));
        for (size_t i = 0; i < ListOfInterraction.size(); ++i) {
            MCT_InterractionButton& button = answerButtonTemplate(parent, static_cast<int>(i));
            if (InteractionButtonImage && button.InterractionButton)
                if (auto* image = button.InterractionButton->GetComponent<Engine::Image>()) image->sprite = InteractionButtonImage;
            if (button.InterractionText) button.InterractionText->text = ListOfInterraction[i].InteractionText;
            // The listener keeps a handle and the index rather than a pointer into the list, and
            // tests the handle when the click comes.
            if (button.InterractionButton)
                button.InterractionButton->onClick.AddListener([self = Engine::Ref<MultipleChoiceTextController>(this), i] {
                    if (self) self->Choose(i);
                });
            answerButtons.emplace_back(button);
        }
    }
    // An empty narration hides the whole block, and the text component then keeps what it had.
    if (NarrationBlock) NarrationBlock->SetActive(!NarrationText.empty());
    if (NarrationTextComponent && !NarrationText.empty()) NarrationTextComponent->text = NarrationText;
    ShowQuestion();
}

void MultipleChoiceTextController::ShowQuestion() {
    if (CorrectInteractionPage) CorrectInteractionPage->GetGameObject().SetActive(false);
    if (IncorrectInteractionPage) IncorrectInteractionPage->GetGameObject().SetActive(false);
    if (QuestionPage) QuestionPage->SetActive(true);
}

void MultipleChoiceTextController::Choose(size_t index) {
    // The answers take touches only while the question page shows.
    if (State() != GameState::PLAY || index >= ListOfInterraction.size() || !QuestionPage || !QuestionPage->ActiveSelf()) return;
    const MCT_Interaction& answer = ListOfInterraction[index];
    QuestionPage->SetActive(false);
    MCT_ReactionPage* page = (answer.CorrectInteraction ? CorrectInteractionPage : IncorrectInteractionPage).Get();
    if (page) page->DisplayReaction(answer.ReactionImage, answer.ReactionText);
}

void MultipleChoiceTextController::ContinueAfterRightAnswer() {
    if (State() == GameState::PLAY) WinGame();
}

// Outside PLAY the click does nothing, so an ended game takes no further error.
void MultipleChoiceTextController::RetryAfterWrongAnswer() {
    if (State() != GameState::PLAY) return;
    ShowQuestion();
    AddError();
}

void MultipleChoiceTextController::OnStart() {
    if (TestWithoutJson) Init();
}

void MultipleChoiceTextController::InitGameBase() {
    ShowQuestion();
    MiniGame::InitGameBase();
}

void MultipleChoiceTextController::ResetGame() {
    ShowQuestion();
    MiniGame::ResetGame();
}
