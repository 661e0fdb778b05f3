/*
 * Runs the reconstruction puzzle: SetContent builds a touchable part for each info entry, and
 * touching one selects it through ChangeActualPart, which opens the panel of candidates. Touching
 * a candidate puts its sprite in the part, then deselects the part and closes the panel. Nothing
 * is judged until CheckItems compares the parts with their right sprites. The selection is shared
 * state: actualPart, the lit outline and the open panel change together, so selection changes
 * during play should go through ChangeActualPart.
 */
#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"

#include "engine/ui/factory.h"

namespace Orvik::MiniGames {
namespace {
constexpr const char* kOutline = "_IsOutlineEnabled";
}  // namespace

void ImageReconstructionPart::Initialize(ImageReconstructionGame& game) {
    linkedGame = game;
    ChangePart(BaseSprite);
    SetMaterialActive(false);
}

void ImageReconstructionPart::ChangePart(const Engine::SpritePtr& sprite) {
    if (auto* p = Part.Get()) p->sprite = sprite;
}

// Compares sprite pointers, not pixels: the right picture must be the very object that is also
// listed in AllSprites. A part with no image or no right sprite is never right.
bool ImageReconstructionPart::IsPartRight() const { return Part && RightSprite && Part->sprite == RightSprite; }

void ImageReconstructionPart::SetMaterialActive(bool value) {
    if (ActiveMaterial) ActiveMaterial->SetFloat(kOutline, value ? 1.0f : 0.0f);
    if (auto* o = outline.Get()) o->GetGameObject().SetActive(value);
}

bool ImageReconstructionPart::OutlineOn() const { return ActiveMaterial && ActiveMaterial->GetFloat(kOutline) == 1.0f; }

void ImageReconstructionPart::ClickOnPart() {
    ImageReconstructionGame* game = linkedGame.Get();
    if (game != nullptr && game->State() == GameState::PLAY) game->ChangeActualPart(this);
}

void ImageReconstructionSprite::Init(ImageReconstructionGame& game, ImageReconstructionPart& part, Engine::SpritePtr candidate) {
    linkedGame = game;
    linkedPart = part;
    sprite = std::move(candidate);
}

void ImageReconstructionSprite::ClickOnSprite() {
    ImageReconstructionGame* game = linkedGame.Get();
    ImageReconstructionPart* part = linkedPart.Get();
    if (game == nullptr || part == nullptr || game->State() != GameState::PLAY) return;
    part->ChangePart(sprite);
    game->ChangeActualPart(part);  // the selected part: this deselects it
    game->HideSpritesPanel();
}

// InitGameBase passes PartsInfo itself, so info may be the member being assigned; that
// self-assignment leaves it unchanged. The list is kept even when there is no picture to build on
// yet.
void ImageReconstructionGame::SetContent(const std::vector<ImageReconstructionPartInfo>& info) {
    PartsInfo = info;
    actualPart = {};
    if (!GameImage) return;
    for (auto& p : Parts)
        if (p) {
            p->GetGameObject().SetActive(false);  // destroyed objects are drawn until the frame ends
            GetWorld().Destroy(&p->GetGameObject());
        }
    Parts.clear();
    for (size_t i = 0; i < info.size(); ++i) {
        using namespace Engine;
        RectTransform& rt = UI::CreateRect(GameImage->GetGameObject(), "Part" + std::to_string(i), {0.5f, 0.5f}, info[i].Position,
                                           info[i].Size);
        Image& outline = UI::Rounded(UI::AddImage(UI::CreateFill(rt.GetGameObject(), "Outline", -12), Color::Rgba8(255, 214, 102)), 20);
        outline.raycastTarget = false;
        Image& picture = UI::AddImage(UI::CreateFill(rt.GetGameObject(), "Picture"));
        picture.preserveAspect = false;
        auto& part = rt.GetGameObject().AddComponent<ImageReconstructionPart>();
        part.Part = picture;
        part.outline = outline;
        part.BaseSprite = info[i].DefaultSprite;
        part.RightSprite = info[i].RightSprite;
        part.AllSprites = info[i].AllSprites;
        // One material per part, so switching the outline on lights this part alone.
        part.ActiveMaterial = std::make_shared<Material>();
        Parts.emplace_back(part);
    }
    for (auto& p : Parts) p->Initialize(*this);
}

// Works as a toggle: the selected part passed again is deselected, another part takes over the
// selection, and null just clears it. The old panel goes first in each case, because
// DisplaySpritesPanel adds buttons without removing earlier ones.
void ImageReconstructionGame::ChangeActualPart(ImageReconstructionPart* newActualPart) {
    HideSpritesPanel();
    if (ImageReconstructionPart* current = actualPart.Get()) {
        current->SetMaterialActive(false);
        if (current == newActualPart) {
            actualPart = {};
            return;
        }
    }
    actualPart = newActualPart;
    if (newActualPart == nullptr) return;
    newActualPart->SetMaterialActive(true);
    DisplaySpritesPanel();
}

void ImageReconstructionGame::DisplaySpritesPanel() {
    ImageReconstructionPart* part = actualPart.Get();
    if (part == nullptr || !SpritesGrid || !SpritesPanel) return;
    using namespace Engine;
    const float step = candidateSize + candidateSpacing;
    // The row is centred on the grid: three candidates at 220 + 30 make a width of 750, with
    // centres at -250, 0 and 250.
    const float width = step * static_cast<float>(part->AllSprites.size());
    SpritesGrid->sizeDelta = {width, SpritesGrid->sizeDelta.y};
    for (size_t i = 0; i < part->AllSprites.size(); ++i) {
        Button& b = UI::CreateButton(SpritesGrid->GetGameObject(), "Candidate" + std::to_string(i), "", {0.5f, 0.5f},
                                     {-width / 2 + step * (static_cast<float>(i) + 0.5f), 0}, {candidateSize, candidateSize},
                                     Color::White());
        b.GetComponent<Image>()->sprite = part->AllSprites[i];
        b.GetGameObject().AddComponent<ImageReconstructionSprite>().Init(*this, *part, part->AllSprites[i]);
    }
    SpritesPanel->SetActive(true);
}

void ImageReconstructionGame::HideSpritesPanel() {
    if (SpritesGrid)
        for (const auto& child : SpritesGrid->GetGameObject().Children()) {
            // Hidden at once, since destruction alone would leave the old candidates drawn beside
            // the new ones until the frame ends.
            child->SetActive(false);
            GetWorld().Destroy(child.get());
        }
    if (SpritesPanel) SpritesPanel->SetActive(false);
}

void ImageReconstructionGame::CheckItems() {
    if (State() != GameState::PLAY) return;
    // The first wrong part settles the loss; the return keeps the win below from being reached.
    for (const auto& p : Parts)
        if (!p || !p->IsPartRight()) {
            SetIsGameLost(true);
            LoseGame();
            return;
        }
    WinGame();
}

void ImageReconstructionGame::InitGameBase() {
    HideSpritesPanel();
    SetContent(PartsInfo);
    MiniGame::InitGameBase();
}

// Keeps the parts already built and only puts their default pictures back, so the candidates stay
// in the same order on a retry.
void ImageReconstructionGame::ResetGame() {
    HideSpritesPanel();
    actualPart = {};
    for (auto& p : Parts)
        if (p) {
            p->ChangePart(p->BaseSprite);
            p->SetMaterialActive(false);
        }
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
