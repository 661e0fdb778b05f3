/*
 * Walks a list of text blocks with one index; each step forward or back ends in ShowBlock, which
 * brings the label, the counter and the previous button in line with it. Stepping past the last
 * block reports the end to the loot displayer instead.
 */
#include "narrative/dialog/dialog_game.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Orvik::MiniGames {

void Dialog::InitializeDialogs(std::vector<std::string> blocks) {
    textBlocks = std::move(blocks);
    currentBlock = 0;
    // -1 makes even block 0 count as unread, so it is not completed at once.
    furthestBlock_ = -1;
    if (Engine::Button* next = nextButton.Get()) next->interactable = true;
    ShowBlock();
}

void Dialog::NextTextBlock() {
    // With three blocks, index 2 is not below 2, so next ends the dialog; an empty list ends on
    // the first call.
    if (currentBlock < static_cast<int>(textBlocks.size()) - 1) {
        ++currentBlock;
        ShowBlock();
        return;
    }
    Engine::Log::Info("End of Dialog");
    if (Engine::Button* next = nextButton.Get()) next->interactable = false;
    if (Popups::LootDisplayer* loot = lootDisplayer.Get()) loot->GameEnded(true);
}

void Dialog::PreviousTextBlock() {
    if (currentBlock <= 0) return;
    --currentBlock;
    ShowBlock();
}

void Dialog::ShowBlock() {
    const int count = static_cast<int>(textBlocks.size());
    if (currentBlock < 0 || currentBlock >= count) return;
    if (Engine::Text* label = text.Get()) label->text = textBlocks[static_cast<size_t>(currentBlock)];
    // A block the reader has already seen comes back whole; a new one is revealed letter by letter.
    if (currentBlock <= furthestBlock_) {
        if (Rovanter::TypewriterText* reveal = typewriter.Get()) reveal->Complete();
    }
    // Going back never lowers this mark, so blocks already read stay known as read.
    furthestBlock_ = std::max(furthestBlock_, currentBlock);
    if (Engine::Button* previous = previousButton.Get()) previous->interactable = currentBlock > 0;
    if (Engine::Text* counter = blockCounter.Get())
        counter->text = count > 1 ? std::to_string(currentBlock + 1) + " / " + std::to_string(count) : std::string();
}

}  // namespace Orvik::MiniGames
