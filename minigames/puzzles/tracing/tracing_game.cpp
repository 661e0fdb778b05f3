/*
 * Follows one finger over a figure of points and corridors and wins once every point is lit.
 * SetGameContent builds the figure; OnUpdate then tests the finger against it each frame, raises
 * or clears the error and lights the points touched. Lighting a point runs CheckVictory, which
 * starts the delayed win or else lets the trail be drawn. wasInside_ carries the finger's last
 * position from frame to frame, hasGenerateError_ blocks lighting after a slip, and winning_ stops
 * input once the figure is complete.
 */
#include "minigames/puzzles/tracing/tracing_game.h"

#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/segment_bar.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Color;
using Engine::Vector2;
constexpr Color kCorridor = Color::Rgba8(255, 244, 214, 60);
constexpr Color kTrail = Color::Rgba8(255, 214, 102, 230);
// Corridors are a little wider than the points: a point size of 120 gives a corridor of 135.
constexpr float kCorridorScale = 1.125f;

// Only finger 0 traces; other touches are ignored. With no such touch, at and phase are left as
// they were.
bool PrimaryHeld(const Engine::World& world, Vector2& at, Engine::TouchPhase& phase) {
    for (const Engine::Touch& t : world.input.Touches())
        if (t.fingerId == 0) {
            at = t.position;
            phase = t.phase;
            return true;
        }
    return false;
}
}  // namespace

void TracingPoint::Init(Vector2 position, TracingGame& game, Engine::SpritePtr onSprite, Engine::SpritePtr offSprite) {
    linkedGame = game;
    OnSprite = std::move(onSprite);
    OffSprite = std::move(offSprite);
    RectTransform()->anchoredPosition = position;
    // Must come last, since it picks its picture from the sprites set above.
    SetIsOn(false);
}

void TracingPoint::SetIsOn(bool value) {
    isOn_ = value;
    if (auto* image = Image.Get()) {
        // Without pictures the point is a disc: grey when off, gold when lit.
        image->sprite = value ? OnSprite : OffSprite;
        // Each state falls back on its own: with only OnSprite given, a lit point shows the
        // picture and an unlit one the grey disc.
        if (!image->sprite) image->sprite = Engine::Shapes::Disc(128);
        image->color = (value ? OnSprite : OffSprite) ? Color::White()
                       : value                        ? Color::Rgba8(255, 214, 102)
                                                      : Color::Rgba8(150, 150, 170);
    }
    // Switching off stops here, so AllOff cannot set off a victory check or turn drawing back on.
    if (!value) return;
    TracingGame* game = linkedGame.Get();
    if (game != nullptr && !game->CheckVictory()) game->CanDraw = true;
}

void TracingPoint::SetOnClick() {
    TracingGame* game = linkedGame.Get();
    if (game == nullptr || game->HasGenerateError() || isOn_) return;
    SetIsOn(true);
    // True only for a trace begun at either end of the figure; with three points, pressing the
    // middle one lights it but gives false. SetOnPass leaves the value alone.
    game->RightDraw = !game->points.empty() && (game->points.front().Get() == this || game->points.back().Get() == this);
}

void TracingPoint::SetOnPass() {
    TracingGame* game = linkedGame.Get();
    if (game == nullptr || game->HasGenerateError() || isOn_) return;
    SetIsOn(true);
}

bool TracingPoint::Holds(Vector2 screen) const {
    const TracingGame* game = linkedGame.Get();
    const Engine::RectTransform* rt = RectTransform();
    if (game == nullptr || rt == nullptr) return false;
    const Vector2 local = rt->WorldToLocal(screen);
    const float r = rt->sizeDelta.x / 2;
    // The rim counts as a hit: for a point 120 wide r is 60, and local (36, 48) gives 1296 + 2304
    // = 3600, just inside.
    return local.x * local.x + local.y * local.y <= r * r;
}

// Throws away the old figure and trail and builds new ones from the table. Without a board the
// table is stored but nothing is rebuilt.
void TracingGame::SetGameContent(const TableData& table) {
    Table = table;
    Engine::RectTransform* board = Table.Table.Get();
    if (board == nullptr) return;
    EraseLine();
    for (auto& c : corridors)
        if (c) {
            c->GetGameObject().SetActive(false);  // destroyed objects are drawn until the frame ends
            GetWorld().Destroy(&c->GetGameObject());
        }
    for (auto& p : points)
        if (p) {
            p->GetGameObject().SetActive(false);
            GetWorld().Destroy(&p->GetGameObject());
        }
    corridors.clear();
    points.clear();
    const float width = kCorridorScale * Table.PointSize;
    // The corridor drawn is the corridor tested: one rectangle, its ends rounded under the points.
    for (size_t i = 0; i + 1 < Table.Points.size(); ++i) {
        Engine::RectTransform& c = Engine::UI::CreateRect(board->GetGameObject(), "Corridor" + std::to_string(i));
        Rovanter::LayBar(c, Table.Points[i], Table.Points[i + 1], width, width);
        Engine::UI::Rounded(Engine::UI::AddImage(c, kCorridor), static_cast<int>(width / 2)).raycastTarget = false;
        corridors.emplace_back(c);
    }
    // Placed between the two loops so that, with the container on the same board, the trail is
    // drawn over the corridors and under the points.
    if (DrawContainer) DrawContainer->GetGameObject().SetAsLastSibling();
    for (size_t i = 0; i < Table.Points.size(); ++i) {
        Engine::RectTransform& p = Engine::UI::CreateRect(board->GetGameObject(), "Point" + std::to_string(i), {0.5f, 0.5f}, {},
                                                          {Table.PointSize, Table.PointSize});
        Engine::Image& image = Engine::UI::AddImage(p);
        image.preserveAspect = true;
        image.raycastTarget = false;
        auto& point = p.GetGameObject().AddComponent<TracingPoint>();
        point.Image = image;
        point.Init(Table.Points[i], *this, Table.OnSprite, Table.OffSprite);
        points.emplace_back(point);
    }
}

bool TracingGame::InsideFigure(Vector2 screen) const {
    for (const auto& c : corridors)
        if (c && c->ContainsWorldPoint(screen)) return true;
    for (const auto& p : points)
        if (p && p->Holds(screen)) return true;
    return false;
}

int TracingGame::Lit() const {
    int n = 0;
    for (const auto& p : points) n += p && p->IsOn() ? 1 : 0;
    return n;
}

void TracingGame::AllOff() {
    for (auto& p : points)
        if (p) p->SetIsOn(false);
}

// Both setting and clearing the error put out every point, so a trace always starts again from
// nothing after a slip.
void TracingGame::SetHasGenerateError(bool value) {
    hasGenerateError_ = value;
    AllOff();
    CanDraw = false;
}

void TracingGame::GoOutOffPath() {
    if (hasGenerateError_) return;  // one trace costs one error at most
    AddError();
    SetHasGenerateError(true);
    EraseLine();
    RightDraw = false;
}

// Called when the finger comes back into the figure while still down, so the player can begin
// again without lifting it.
void TracingGame::ResetOutOfPath() {
    if (hasGenerateError_) SetHasGenerateError(false);
}

void TracingGame::EraseLine() {
    CanDraw = false;
    for (auto& d : dots_)
        if (d) {
            d->SetActive(false);
            GetWorld().Destroy(d.Get());
        }
    dots_.clear();
    // Forgotten with the dots, or the next trace would get no dot while close to the old one's
    // end.
    lastDot_.reset();
}

// Returns true while the win is pending, but winning_ lets the routine start only once.
bool TracingGame::CheckVictory() {
    if (points.empty()) return false;
    for (const auto& p : points)
        if (!p || !p->IsOn()) return false;
    if (!winning_) {
        winning_ = true;
        StartRoutine(Win());
    }
    return true;
}

Engine::Routine TracingGame::Win() {
    co_await Engine::WaitSeconds{0.5f};
    // The state may have changed during the wait, so it is checked again.
    if (State() == GameState::PLAY) WinGame();
}

void TracingGame::Trail(Vector2 screen) {
    if (!DrawContainer) return;
    // With a spacing of 14, a move of (9, 9) is 12.7 long and adds nothing, while (10, 10) is 14.1
    // and lays a dot.
    if (lastDot_ && std::hypot(screen.x - lastDot_->x, screen.y - lastDot_->y) < trailSpacing) return;
    lastDot_ = screen;
    Engine::RectTransform& dot = Engine::UI::CreateRect(DrawContainer->GetGameObject(), "Dot", {0.5f, 0.5f}, {}, {32, 32});
    dot.SetPosition(screen);
    Engine::UI::AddImage(dot, kTrail, Engine::Shapes::Disc(32)).raycastTarget = false;
    dots_.emplace_back(&dot.GetGameObject());
}

void TracingGame::OnUpdate() {
    if (State() != GameState::PLAY || winning_) return;
    Vector2 at;
    Engine::TouchPhase phase{};
    if (!PrimaryHeld(GetWorld(), at, phase)) {
        wasInside_ = false;
        return;
    }
    // Lifting the finger wipes the trace and any error but costs nothing in itself.
    if (phase == Engine::TouchPhase::Ended || phase == Engine::TouchPhase::Canceled) {
        if (hasGenerateError_) SetHasGenerateError(false);
        EraseLine();
        AllOff();
        wasInside_ = false;
        return;
    }
    const bool inside = InsideFigure(at);
    // Only the step from inside to outside is an error; a finger that first comes down beside the
    // figure costs nothing.
    if (wasInside_ && !inside) {
        GoOutOffPath();
    } else if (!wasInside_ && inside && phase != Engine::TouchPhase::Began) {
        ResetOutOfPath();
    }
    wasInside_ = inside;
    // Runs after the error handling above, so a point the finger returns onto lights in that same
    // frame, while one reached during an error stays dark.
    for (auto& p : points)
        if (p && p->Holds(at)) {
            if (phase == Engine::TouchPhase::Began)
                p->SetOnClick();
            else
                p->SetOnPass();
        }
    // The loop above may just have lit the last point, so winning_ is tested again.
    if (CanDraw && !winning_) Trail(at);
}

void TracingGame::InitGameBase() {
    // The pause before winning comes from the half second in Win.
    WinDelay = 0;
    winning_ = false;
    hasGenerateError_ = false;
    wasInside_ = false;
    SetGameContent(Table);
    MiniGame::InitGameBase();
}

// Rebuilds the figure from the stored table, so every point starts unlit.
void TracingGame::ResetGame() {
    winning_ = false;
    hasGenerateError_ = false;
    SetGameContent(Table);
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
