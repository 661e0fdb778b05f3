/*
 * Turns a held finger into stamps and keeps two records of them: UI objects for the screen and
 * Stamp values for the pixels. OnUpdate picks the finger, checks that the surface is uncovered and
 * calls Paint, which lays one stamp in both records. SaveTexture draws the values into a new base
 * texture and drops both records together, either when the count asks for it or when the player
 * finishes. Finishing then copies the base into resultImage, which saving and sharing read, so
 * those two do nothing before a first finish.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"
#include "media/painter/painter_game.h"
#include "minigames/framework/camera_helpers.h"
#include "narrative/localisation/language_choice.h"

namespace Orvik::Painter {
namespace {
constexpr float kSelectedScale = 1.25f;

// Blends a byte towards a 0..1 channel. Both top and share must lie in 0..1 for the result to fit
// a byte; base 200 with top 0 and share 0.25 gives 150.
std::uint8_t Mix(std::uint8_t base, float top, float share) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(base) * (1 - share) + top * 255.0f * share));
}

// Gives the copy its own pixels, so drawing into it leaves the source as it was.
Engine::TexturePtr Copy(const Engine::Texture& from) {
    auto t = std::make_shared<Engine::Texture>(from.Width(), from.Height());
    std::memcpy(t->MutablePixels().data(), from.Pixels().data(), from.Pixels().size());
    return t;
}
}  // namespace

// The edge is a ramp one unit wide centred on the radius: for radius 12, a distance of 11.5 gives
// 1, 12 gives 0.5 and 12.5 gives 0.
float StampCoverage(float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

void DrawStamp(std::span<std::uint8_t> pixels, int width, int height, const Stamp& s) {
    const float r = s.diameter / 2;
    // The box is the disc plus a margin for the soft edge, cut to the texture. With x 10 and
    // diameter 48 it runs from 0 to 35; a stamp wholly outside leaves an empty range, so no pixel
    // is touched.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.x - r - 1))), x1 = std::min(width - 1, static_cast<int>(std::ceil(s.x + r + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(s.y - r - 1))), y1 = std::min(height - 1, static_cast<int>(std::ceil(s.y + r + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance is taken from the pixel's centre, and alpha is clamped so that share stays
            // in the range Mix needs.
            const float share = StampCoverage(std::hypot(static_cast<float>(x) + 0.5f - s.x, static_cast<float>(y) + 0.5f - s.y), r) *
                                std::clamp(s.color.a, 0.0f, 1.0f);
            if (share <= 0) continue;
            std::uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = Mix(p[0], s.color.r, share);
            p[1] = Mix(p[1], s.color.g, share);
            p[2] = Mix(p[2], s.color.b, share);
            p[3] = 255;
        }
}

// The running state is left out on purpose of the list: base_, stamps_, the counter, the result
// and the tool flag start at their defaults, and OnEnable gives the copy a base of its own. A new
// setting or reference must be added here, or copies lose it.
Painter::Painter(const Painter& other)
    : Cloneable<Painter, Orvik::MiniGames::MiniGame>(other), brushColor(other.brushColor), brushSize(other.brushSize),
      erazerSize(other.erazerSize), brushContainer(other.brushContainer), BrushGuide(other.BrushGuide),
      stampSprite(other.stampSprite), DefaultImage(other.DefaultImage), surface(other.surface), ResultPannel(other.ResultPannel),
      ResultImage(other.ResultImage), Brush(other.Brush), BrushChangingColorPart(other.BrushChangingColorPart), Eraser(other.Eraser),
      OnFinished(other.OnFinished), colorPots(other.colorPots), brushButton(other.brushButton), eraserButton(other.eraserButton),
      finishButton(other.finishButton), backButton(other.backButton), validateButton(other.validateButton),
      saveButton(other.saveButton), shareButton(other.shareButton), savedMessage(other.savedMessage) {}

int Painter::LiveStampObjects() const { return brushContainer ? brushContainer->ChildCount() : 0; }

void Painter::OnEnable() {
    MiniGame::OnEnable();
    // The brush is the tool in hand at the start, so it begins enlarged. The flag keeps a second
    // enable from scaling it again, from 1.25 to 1.5625.
    if (!enlarged_ && Brush) {
        Brush->GetComponent<Engine::RectTransform>()->localScale = Brush->GetComponent<Engine::RectTransform>()->localScale * kSelectedScale;
        enlarged_ = true;
    }
    ResetBase();
}

// The painting starts again from the default picture (a white page without one).
void Painter::ResetBase() {
    // The default picture is copied, not shared, so it stays clean for the next reset.
    if (DefaultImage && DefaultImage->Width() > 0)
        base_ = Copy(*DefaultImage);
    else {
        base_ = std::make_shared<Engine::Texture>(512, 512);
        base_->Fill(Engine::Color::White());
    }
    base_->name = "painting";
    if (surface) surface->texture = base_;
}

void Painter::OnStart() {
    MiniGame::OnStart();
    if (BrushGuide) BrushGuide->SetActive(false);
}

void Painter::OnUpdate() {
    MiniGame::OnUpdate();
    // A requested bake takes the whole frame: no touch is read, so no stamp is laid between the
    // request and the bake.
    if (saving) {
        SaveTexture();
        return;
    }
    const auto& input = GetWorld().input;
    const Engine::Touch* finger = nullptr;
    // The first touch that is still down and not emulated paints; further fingers are ignored.
    for (const auto& t : input.Touches())
        if (t.phase != Engine::TouchPhase::Ended && t.phase != Engine::TouchPhase::Canceled && !t.emulated) {
            finger = &t;
            break;
        }
    if (finger == nullptr || State() != Orvik::MiniGames::GameState::PLAY || IsShowingResult() || !SurfaceOnTop(finger->position)) {
        if (BrushGuide) BrushGuide->SetActive(false);
        return;
    }
    Paint(finger->position);
}

// The surface reads the finger itself rather than through pointer events, so a window over it
// (the in-scene menu, its settings, a popup) would otherwise be painted through.
bool Painter::SurfaceOnTop(Engine::Vector2 screenPoint) {
    // Without a UI system or a surface there is nothing to test, and Paint makes its own checks.
    // Otherwise the topmost object under the finger must be absent, the surface itself, or
    // something inside it.
    Engine::UISystem* ui = Engine::UISystem::Of(GetWorld());
    if (ui == nullptr || !surface) return true;
    const Engine::GameObject* top = ui->Raycast(GetWorld(), screenPoint).object.Get();
    const Engine::GameObject& paper = surface->GetGameObject();
    return top == nullptr || top == &paper || top->IsChildOf(paper);
}

void Painter::Paint(Engine::Vector2 screenPoint) {
    if (!surface || !base_) return;
    auto* rect = surface->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect->ContainsWorldPoint(screenPoint)) return;  // off the surface: nothing, the guide stays
    const Engine::Rect local = rect->rect();
    const Engine::Vector2 at = rect->WorldToLocal(screenPoint);
    // u and v run from 0 to 1 from the rect's lower left corner. Texture rows start at the top, so
    // v is flipped below. With local.x -560, width 1120 and at.x 0, u is 0.5, which is x 256 in a
    // 512 texture.
    const float u = (at.x - local.x) / local.width, v = (at.y - local.y) / local.height;
    // Converts between the two sizes of a stamp: brush size 6 is 24 texture pixels, which on a
    // surface 1120 wide over a 512 texture shows as 52.5 units.
    const float toTexture = static_cast<float>(base_->Width()) / local.width;
    const int size = isErasing ? erazerSize : brushSize;
    Stamp stamp{u * static_cast<float>(base_->Width()), (1 - v) * static_cast<float>(base_->Height()),
                static_cast<float>(std::max(size, 1)) * kPixelsPerSize, {}};
    // Erasing lays white rather than bringing the starting picture back, so it covers the page's
    // outlines too.
    if (isErasing) {
        stamp.color = Engine::Color::White();
    } else {
        stamp.color = brushColor;
        // The stamp takes at most alpha 1, while brushColor may hold more: size 6 stores 12 for
        // the next stamp. Choosing a pot puts the pot's own alpha back.
        stamp.color.a = std::min(1.0f, brushColor.a);
        brushColor.a = 2.0f * static_cast<float>(brushSize);  // the next stamps are opaque
    }
    const float onScreen = stamp.diameter / toTexture;
    if (BrushGuide) {
        auto* guide = BrushGuide->GetComponent<Engine::RectTransform>();
        guide->anchoredPosition = at;
        guide->sizeDelta = {onScreen * 1.3f, onScreen * 1.3f};
        BrushGuide->SetActive(true);
    }
    // The test comes before the new stamp is counted, and that stamp is still laid. The request is
    // made with 1001 stamps counted, so up to 1002 are live when the next update bakes them.
    if (brushCounter > kBakeBound) {
        saving = true;
        if (BrushGuide) BrushGuide->SetActive(false);
    }
    // Without a container neither record grows, which keeps stamps_ and the child objects in step.
    if (!brushContainer) return;
    Engine::RectTransform& s = Engine::UI::CreateRect(*brushContainer, "Stamp", {0.5f, 0.5f}, at, {onScreen, onScreen});
    Engine::Image& image = Engine::UI::AddImage(s, Engine::Color{stamp.color.r, stamp.color.g, stamp.color.b, std::clamp(stamp.color.a, 0.0f, 1.0f)}, stampSprite);
    image.raycastTarget = false;
    stamps_.push_back(stamp);
    ++brushCounter;
}

Engine::TexturePtr Painter::RenderTarget() const {
    if (!base_) return nullptr;
    auto out = Copy(*base_);
    auto px = out->MutablePixels();
    // Laying order matters, since a later stamp covers an earlier one.
    for (const Stamp& s : stamps_) DrawStamp(px, out->Width(), out->Height(), s);
    return out;
}

void Painter::SaveTexture() {
    brushCounter = 0;
    if (base_) {
        // A new texture each bake: whatever still shows the old one keeps its picture.
        base_ = RenderTarget();
        base_->name = "painting";
        if (surface) surface->texture = base_;
    }
    // Cleared only after RenderTarget has read the stamps; the other way round they would be lost
    // from the painting.
    stamps_.clear();
    // Children go from last to first, so that removing one does not shift the indices still to be
    // visited.
    if (brushContainer)
        for (int i = brushContainer->ChildCount() - 1; i >= 0; --i) GetWorld().DestroyImmediate(&brushContainer->Child(i));
    saving = false;
}

// Baking first puts the live stamps into base_, and the result is a separate copy that later
// painting does not alter. Showing the panel also stops painting, because OnUpdate checks
// IsShowingResult.
void Painter::OnFinishPainting() {
    SaveTexture();
    if (!base_) return;
    resultImage = Copy(*base_);
    resultImage->name = "drawing";
    if (ResultImage) ResultImage->texture = resultImage;
    if (savedMessage) savedMessage->text.clear();
    if (ResultPannel) ResultPannel->SetActive(true);
}

// The base is untouched, so painting goes on where it stopped; resultImage stays as it was until
// the next finish.
void Painter::BackToPainting() {
    if (ResultPannel) ResultPannel->SetActive(false);
}

// Saves before telling the listeners, so the picture is handed to the gallery before they can end
// the game.
void Painter::ValidatePainting() {
    OnSavePhoto();
    OnFinished.Invoke();
}

void Painter::OnSavePhoto() {
    if (!resultImage) return;  // nothing finished yet
    const auto saved = Orvik::Photomaton::GalleryHelper::SaveToGallery(GetWorld(), *resultImage, std::string(Orvik::Photomaton::kProductName),
                                                                      "Drawing_" + Orvik::Photomaton::TodayFileTime());
    if (savedMessage) savedMessage->text = Orvik::Photomaton::SavedText(GetWorld(), saved);
}

void Painter::OnSharePhoto() {
    if (!resultImage) return;
    Orvik::Photomaton::SharePicture(*this, *resultImage);
}

// Does not leave the eraser: the new colour is used once the brush is chosen again.
void Painter::OnColorPotClicked(Engine::Image& pot) {
    brushColor = pot.color;
    if (BrushChangingColorPart) BrushChangingColorPart->color = pot.color;
}

// The early return keeps repeated clicks from scaling the tools again. Each switch multiplies one
// tool by 1.25 and the other by 0.8, which brings the latter back to its former size;
// OnBrushClicked is the mirror image.
void Painter::OnEraserClicked() {
    if (isErasing) return;
    if (Brush) Brush->GetComponent<Engine::RectTransform>()->localScale = Brush->GetComponent<Engine::RectTransform>()->localScale * (1 / kSelectedScale);
    if (Eraser) Eraser->GetComponent<Engine::RectTransform>()->localScale = Eraser->GetComponent<Engine::RectTransform>()->localScale * kSelectedScale;
    isErasing = true;
}

void Painter::OnBrushClicked() {
    if (!isErasing) return;
    if (Brush) Brush->GetComponent<Engine::RectTransform>()->localScale = Brush->GetComponent<Engine::RectTransform>()->localScale * kSelectedScale;
    if (Eraser) Eraser->GetComponent<Engine::RectTransform>()->localScale = Eraser->GetComponent<Engine::RectTransform>()->localScale * (1 / kSelectedScale);
    isErasing = false;
}

}  // namespace Orvik::Painter
