/*
 * Runs a sliding-block puzzle. SetBricks turns text records into a checked layout and then into
 * copies of a template; InitGameBase links each block to the game and records its start, and
 * ResetGame puts it back there. A drag goes through StartMove, Move and EndMove, while
 * OnFixedUpdate steers the physics body and OnUpdate notes when the block has settled. Positions
 * are measured from the board's centre with y upward, cells from the top left corner with rows
 * downward.
 */
#include "minigames/puzzles/brain_teaser/brain_teaser_game.h"

#include <algorithm>
#include <cmath>

#include "configuration/parsing.h"
#include "engine/core/log.h"
#include "minigames/framework/carried_piece.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Vector2;
constexpr float kSettleSeconds = 0.08f;
// The farthest a dragged block travels in one physics step, as a share of a cell: below half
// the thinnest block, so that no step can carry a block through another even without the
// continuous collision the physics does.
constexpr float kStepShare = 0.4f;

// Drops brackets and splits at commas: "[2,1]" gives "2" and "1". Fewer than two parts give none;
// further parts are kept here, but both callers read only the first two.
std::optional<std::vector<std::string>> Parts(std::string_view text) {
    std::string clean;
    for (char c : text)
        if (c != '[' && c != ']') clean += c;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = clean.find(',', start);
        parts.push_back(clean.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    return parts;
}

}  // namespace

// --- MovableItem -----------------------------------------------------------------------------

void MovableItem::OnCreate() {
    collider_ = GetComponent<Engine::Collider2D>();
    look_ = GetComponent<Engine::Image>();
    if (look_) colour_ = look_->color;
    if (auto* c = collider_.Get()) c->triggerEnter.AddListener(this, &MovableItem::EnteredTrigger);
}

void MovableItem::Initialize(MovePuzzleGame& game) {
    Engine::RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    // The first call records the block's place and later ones return the block to it, so the same
    // method serves the first start and a reset.
    if (startPosition == kNotTaken)
        startPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    else
        rt->anchoredPosition = {startPosition.x, startPosition.y};
    linkedGame = game;
    collider_ = GetComponent<Engine::Collider2D>();
    rigidbody2d = GetComponent<Engine::Rigidbody2D>();
    if (auto* body = rigidbody2d.Get()) {
        body->SetVelocity({});
        // Put back at once: a kinematic body would travel there through a step, and the physics
        // caps how far a body travels in one. A static body is placed where its rectangle is;
        // it turns kinematic again once the physics has done so.
        body->SetType(Engine::BodyType::Static);
        // Counted down in OnFixedUpdate: the first call leaves 1 and the body static, the second
        // reaches 0 and makes it kinematic.
        placing_ = 2;
    }
    // Drops a drag in progress: the Move and EndMove calls that still follow it find currentMove_
    // false and do nothing.
    currentMove_ = settling_ = false;
    if (auto* l = look_.Get()) l->color = colour_;
}

// Takes hold of the block if the game is in play, the board is playable and no block is held or
// still settling; otherwise the touch is ignored. Blocks are thus dragged one at a time.
void MovableItem::StartMove(Vector2 screen) {
    MovePuzzleGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr || game->State() != GameState::PLAY || game->Unplayable() || game->AnyMoving()) return;
    currentMove_ = true;
    // Cancels a pending countdown, which would otherwise turn the body kinematic in the middle of
    // the drag.
    placing_ = 0;
    // Keeps the block from jumping under the finger: touched at 130 with the block at 100 the
    // offset is 30, so a finger at 150 asks for 120.
    grab_ = Rovanter::ScreenToParentLocal(*rt, screen) - rt->anchoredPosition;
    // Starts at the block's own place, so physics steps before the first Move do not pull it
    // anywhere.
    endMovePosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    if (auto* body = rigidbody2d.Get()) body->SetType(Engine::BodyType::Dynamic);
    // Lit while held.
    if (auto* l = look_.Get()) l->color = {std::min(colour_.r * 1.25f, 1.0f), std::min(colour_.g * 1.25f, 1.0f), std::min(colour_.b * 1.25f, 1.0f), colour_.a};
}

void MovableItem::Move(Vector2 screen) {
    Engine::RectTransform* rt = rectTransform();
    if (!currentMove_ || rt == nullptr) return;
    Vector2 target = Rovanter::ScreenToParentLocal(*rt, screen) - grab_;
    if (moveDirection == Direction::VERTICAL) target.x = rt->anchoredPosition.x;
    if (moveDirection == Direction::HORIZONTAL) target.y = rt->anchoredPosition.y;
    endMovePosition = {target.x, target.y, 0};
}

void MovableItem::OnFixedUpdate() {
    Engine::Rigidbody2D* body = rigidbody2d.Get();
    Engine::RectTransform* rt = rectTransform();
    MovePuzzleGame* game = linkedGame.Get();
    if (placing_ > 0 && --placing_ == 0 && body != nullptr) body->SetType(Engine::BodyType::Kinematic);
    if (!currentMove_ || body == nullptr || rt == nullptr || game == nullptr) return;
    // The body is steered toward the finger through the physics step, which stops it at what
    // it meets; the speed is capped so a flick cannot jump a block.
    const float dt = std::max(Time().fixedDeltaTime, 1e-4f);
    Vector2 delta = Vector2{endMovePosition.x, endMovePosition.y} - rt->anchoredPosition;
    if (moveDirection == Direction::VERTICAL) delta.x = 0;
    if (moveDirection == Direction::HORIZONTAL) delta.y = 0;
    // With cells of 100 by 80 the cap is 32 units. A finger 200 away gives a delta of 32, and at a
    // step of 0.02 s a velocity of 1600, which covers those 32 units in one step.
    const float most = kStepShare * std::min(game->cellSize.x, game->cellSize.y);
    if (const float length = delta.Length(); length > most) delta = delta * (most / length);
    body->SetVelocity(delta * (1 / dt));
}

// Releases the block and sends it to the nearest cells. The body is stopped and the colour
// restored before the game state is looked at, so a block still held when play ends does not stay
// dynamic or lit.
void MovableItem::EndMove() {
    if (!currentMove_) return;
    currentMove_ = false;
    if (auto* body = rigidbody2d.Get()) {
        body->SetVelocity({});
        body->SetType(Engine::BodyType::Kinematic);
    }
    if (auto* l = look_.Get()) l->color = colour_;
    MovePuzzleGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr || game->State() != GameState::PLAY) return;
    const Vector2 from = rt->anchoredPosition, to = Settled(from);
    Engine::Log::Info("[MovableItem] \"" + GetGameObject().name + "\" moved to (" + std::to_string(std::lround(to.x)) + ", " +
                      std::to_string(std::lround(to.y)) + ")");
    // Until OnUpdate clears this, AnyMoving keeps StartMove from taking a block.
    settling_ = true;
    StartRoutine(Rovanter::GlideTo(Engine::Ref<Engine::RectTransform>(*rt), to, kSettleSeconds));
}

void MovableItem::OnUpdate() {
    if (!settling_) return;
    // Settled once the rectangle is on its cells and the body has followed it there.
    Engine::RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Vector2 to = Settled(rt->anchoredPosition);
    if ((to - rt->anchoredPosition).Length() < 0.01f) settling_ = false;
}

// Gives the centre of the cells nearest to a position. On 6 columns a block 2 wide with its left
// edge at 2.4 cells goes to column 2; at 4.8 it rounds to 5 but is held at 4, so a block let go
// partly outside the board is put back inside.
Vector2 MovableItem::Settled(Vector2 at) const {
    const MovePuzzleGame* game = linkedGame.Get();
    if (game == nullptr) return at;
    const float half = MovePuzzleGame::kBoard / 2;
    const Vector2 cell = game->cellSize;
    const float left = at.x - static_cast<float>(cellsWide) * cell.x / 2 + half;
    const float top = half - at.y - static_cast<float>(cellsHigh) * cell.y / 2;
    const float column = std::clamp(std::round(left / cell.x), 0.0f, static_cast<float>(std::max(game->columns - cellsWide, 0)));
    const float row = std::clamp(std::round(top / cell.y), 0.0f, static_cast<float>(std::max(game->rows - cellsHigh, 0)));
    return {-half + (column + static_cast<float>(cellsWide) / 2) * cell.x, half - (row + static_cast<float>(cellsHigh) / 2) * cell.y};
}

void MovableItem::EnteredTrigger(Engine::Collider2D&) {
    MovePuzzleGame* game = linkedGame.Get();
    if (game != nullptr && game->State() == GameState::PLAY && !game->Unplayable()) game->WinGame();
}

// --- EndPosition -----------------------------------------------------------------------------

void EndPosition::OnCreate() {
    if (auto* c = GetComponent<Engine::Collider2D>()) c->triggerEnter.AddListener(this, &EndPosition::Entered);
}

// Wins only for a collider that carries positionTag. The block's own EnteredTrigger can report the
// same contact; a call that finds the state no longer PLAY does nothing.
void EndPosition::Entered(Engine::Collider2D& other) {
    MovePuzzleGame* game = linkedGame.Get();
    if (game != nullptr && game->State() == GameState::PLAY && !game->Unplayable() && other.CompareTag(positionTag)) game->WinGame();
}

// --- MovePuzzleGame --------------------------------------------------------------------------

std::optional<std::map<std::string, int>> MovePuzzleGame::GetCoordIntFromStr(std::string_view coordStr) {
    const auto parts = Parts(coordStr);
    if (!parts) return std::nullopt;
    const auto x = Rovanter::Configuration::ParseInt((*parts)[0]), y = Rovanter::Configuration::ParseInt((*parts)[1]);
    if (!x || !y) return std::nullopt;
    return std::map<std::string, int>{{"x", *x}, {"y", *y}};
}

std::optional<std::map<std::string, float>> MovePuzzleGame::GetCoordFloatFromStr(std::string_view coordStr) {
    const auto parts = Parts(coordStr);
    if (!parts) return std::nullopt;
    const auto x = Rovanter::Configuration::ParseFloat((*parts)[0]), y = Rovanter::Configuration::ParseFloat((*parts)[1]);
    // A NaN would pass through the clamp in SetBricks unchanged and reach lround, which has no
    // meaningful result for it.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return std::map<std::string, float>{{"x", *x}, {"y", *y}};
}

// Removes everything under bricksParent, listed in movableItems or not, counting down so that the
// indices still to come stay valid if a child leaves the list.
void MovePuzzleGame::Clear() {
    if (auto* parent = bricksParent.Get())
        for (int i = parent->GetGameObject().ChildCount() - 1; i >= 0; --i) {
            Engine::GameObject& child = parent->GetGameObject().Child(i);
            child.SetActive(false);  // hidden at once: destroyed objects are drawn until the frame ends
            GetWorld().Destroy(&child);
        }
    movableItems.clear();
}

std::string MovePuzzleGame::Where() const {
    return sceneKey.empty() ? "[MovePuzzleGame]" : "[MovePuzzleGame] scene \"" + sceneKey + "\",";
}

// Builds a new board in two stages. The records are first read into a Layout, leaving out those
// that cannot be read; copies are made only once Conflict finds nothing wrong, so a refused board
// ends up empty with its reason in problem.
void MovePuzzleGame::SetBricks(const std::vector<std::map<std::string, std::string>>& items, const std::string& coordStr) {
    using Rovanter::BrainTeaser::Block;
    const auto block = [this](const std::string& key) { return Where() + " block \"" + key + "\""; };
    Clear();
    // NoteProblem keeps the first reason it gets, so one left from an earlier board would cling to
    // this one.
    problem.reset();
    auto grid = GetCoordIntFromStr(coordStr);
    if (!grid || (*grid)["x"] < 2 || (*grid)["y"] < 2 || (*grid)["x"] > Rovanter::BrainTeaser::kLargestBoard ||
        (*grid)["y"] > Rovanter::BrainTeaser::kLargestBoard) {
        Engine::Log::Warning(Where() + " the grid \"" + coordStr + "\" is not two whole numbers from 2 to 12; 6 x 6 is used");
        grid = std::map<std::string, int>{{"x", 6}, {"y", 6}};
    }
    columns = (*grid)["x"];
    rows = (*grid)["y"];
    // Divided as integers, so a cell measures a whole number of units; a board of 700 with 6
    // columns would have cells of 116 and 4 units left over at the right.
    cellSize = {static_cast<float>(static_cast<int>(kBoard) / columns), static_cast<float>(static_cast<int>(kBoard) / rows)};
    // The door must open on a row (or column) of this grid.
    if (boardFloor && (boardColumns != columns || boardRows != rows)) Rovanter::BrainTeaser::DrawBoard(*this, columns, rows);
    Rovanter::BrainTeaser::Layout layout{columns, rows, {}, {}};
    const Engine::GameObject* model = brickTemplate.Get();
    Engine::RectTransform* parent = bricksParent.Get();
    if (model == nullptr || parent == nullptr) return;
    const float half = kBoard / 2;
    for (const auto& item : items) {
        const auto get = [&](const char* k) {
            const auto it = item.find(k);
            return it == item.end() ? std::string() : it->second;
        };
        const std::string key = get("Key");
        const auto centre = GetCoordFloatFromStr(get("Value"));
        const auto cells = GetCoordIntFromStr(get("Tag"));
        if (!centre) {
            Engine::Log::Warning(block(key) + ": the centre \"" + get("Value") + "\" is not two numbers; the block is left out");
            continue;
        }
        if (!cells || cells->at("x") < 1 || cells->at("y") < 1) {
            Engine::Log::Warning(block(key) + ": the size \"" + get("Tag") + "\" is not two whole numbers of cells; the block is left out");
            continue;
        }
        Block b;
        b.key = key;
        b.width = cells->at("x");
        b.height = cells->at("y");
        b.target = key.find("target") != std::string::npos;
        // The cells the block covers, from its centre; an author's centre off the grid is put on it.
        const Vector2 at{(centre->at("x") - 0.5f) * kBoard, (centre->at("y") - 0.5f) * kBoard};
        // The centre is a share of the board, y from the bottom up. On an evenly divided 6 x 6
        // grid, the centre 0.5, 0.75 of a block 2 wide and 1 high gives left = 3 - 1 = 2 and top =
        // 1.5 - 0.5 = 1: column 2, row 1.
        const float left = (at.x - static_cast<float>(b.width) * cellSize.x / 2 + half) / cellSize.x;
        const float top = (half - at.y - static_cast<float>(b.height) * cellSize.y / 2) / cellSize.y;
        // The clamp keeps a far-off centre within what an int holds while it still lies outside
        // the largest board.
        b.column = static_cast<int>(std::lround(std::clamp(left, -100.0f, 100.0f)));
        b.row = static_cast<int>(std::lround(std::clamp(top, -100.0f, 100.0f)));
        // A twentieth of a cell passes in silence: 2.04 goes to column 2 unremarked, 2.1 goes
        // there with a warning.
        if (std::abs(left - static_cast<float>(b.column)) > 0.05f || std::abs(top - static_cast<float>(b.row)) > 0.05f)
            Engine::Log::Warning(block(key) + ": the centre \"" + get("Value") + "\" is not on the grid; the block is put on the nearest cells");
        layout.blocks.push_back(b);
    }
    if (auto conflict = Rovanter::BrainTeaser::Conflict(layout)) {
        NoteProblem("the board cannot be played: " + *conflict);
        return;
    }
    for (const Block& b : layout.blocks) {
        Engine::GameObject& copy = GetWorld().Instantiate(*model, &parent->GetGameObject());
        copy.name = b.key;
        copy.tag = b.target ? std::string(Rovanter::BrainTeaser::kTargetTag) : "Block";
        if (b.target)
            if (auto* look = copy.GetComponent<Engine::Image>()) look->color = targetColour;
        auto* rt = copy.GetComponent<Engine::RectTransform>();
        auto* item = copy.GetComponent<MovableItem>();
        auto* body = copy.GetComponent<Engine::Rigidbody2D>();
        auto* collider = copy.GetComponent<Engine::Collider2D>();
        if (rt == nullptr || item == nullptr || body == nullptr || collider == nullptr) continue;
        const Vector2 size{cellSize.x * static_cast<float>(b.width), cellSize.y * static_cast<float>(b.height)};
        rt->anchoredPosition = {-half + static_cast<float>(b.column) * cellSize.x + size.x / 2,
                                half - static_cast<float>(b.row) * cellSize.y - size.y / 2};
        rt->sizeDelta = size;
        // The shape is 0.99 of the block, so that neighbours on adjacent cells do not touch.
        collider->shape = Engine::ColliderShape::Polygon;
        collider->points = {{0.005f, 0.005f}, {0.995f, 0.005f}, {0.995f, 0.995f}, {0.005f, 0.995f}};
        collider->friction = 0;
        item->cellsWide = b.width;
        item->cellsHigh = b.height;
        item->moveDirection = b.Horizontal() ? Direction::HORIZONTAL : Direction::VERTICAL;
        // Makes the copy's first Initialize record the place given here, not a start carried over
        // from the template.
        item->startPosition = MovableItem::kNotTaken;
        body->SetGravityScale(0);
        body->SetFreezeRotation(true);
        // A horizontal block may move in x only and a vertical one in y only, so a contact cannot
        // push it out of its row or column.
        body->SetFreezePosition(!b.Horizontal(), b.Horizontal());
        body->SetType(Engine::BodyType::Kinematic);
        copy.SetActive(true);
        movableItems.emplace_back(*item);
    }
    Engine::Log::Info("[MovePuzzleGame] " + std::to_string(movableItems.size()) + " blocks on a board of " + std::to_string(columns) +
                      " x " + std::to_string(rows));
}

// Reads the board back from where the blocks now stand, turning centres into top left cells as
// SetBricks does. Without an exit zone the layout has no exit.
Rovanter::BrainTeaser::Layout MovePuzzleGame::CurrentLayout() const {
    Rovanter::BrainTeaser::Layout layout{columns, rows, {}, {}};
    const float half = kBoard / 2;
    for (const auto& ref : movableItems) {
        const MovableItem* item = ref.Get();
        const Engine::RectTransform* rt = item ? item->rectTransform() : nullptr;
        if (rt == nullptr) continue;
        Rovanter::BrainTeaser::Block b;
        b.key = item->GetGameObject().name;
        b.width = item->cellsWide;
        b.height = item->cellsHigh;
        b.target = item->GetGameObject().tag == Rovanter::BrainTeaser::kTargetTag;
        b.column = static_cast<int>(std::lround((rt->anchoredPosition.x - static_cast<float>(b.width) * cellSize.x / 2 + half) / cellSize.x));
        b.row = static_cast<int>(std::lround((half - rt->anchoredPosition.y - static_cast<float>(b.height) * cellSize.y / 2) / cellSize.y));
        layout.blocks.push_back(b);
    }
    // The exit: where its zone lies beyond the board's edge.
    const EndPosition* end = exit.Get();
    const Engine::RectTransform* zone = end ? end->GetComponent<Engine::RectTransform>() : nullptr;
    if (zone != nullptr) {
        // The zone has to lie past an edge, and x is tested first. A zone to the right whose
        // centre is 2.5 cells below the top edge gives Side::Right and row 2.
        const Vector2 at = zone->anchoredPosition;
        using Rovanter::BrainTeaser::Side;
        if (std::abs(at.x) > half)
            layout.exit = Rovanter::BrainTeaser::Exit{at.x > 0 ? Side::Right : Side::Left,
                                                      static_cast<int>(std::floor((half - at.y) / cellSize.y))};
        else
            layout.exit = Rovanter::BrainTeaser::Exit{at.y > 0 ? Side::Top : Side::Bottom,
                                                      static_cast<int>(std::floor((at.x + half) / cellSize.x))};
    }
    return layout;
}

// The first reason wins because later ones may only follow from it: a layout refused for a
// conflict leaves no blocks, which InitGameBase would then report as well.
void MovePuzzleGame::NoteProblem(const std::string& why) {
    if (!problem) problem = why;
}

bool MovePuzzleGame::AnyMoving() const {
    return std::any_of(movableItems.begin(), movableItems.end(), [](const Engine::Ref<MovableItem>& m) {
        return m && (m->CurrentMove() || m->Settling());
    });
}

void MovePuzzleGame::InitGameBase() {
    for (auto& item : movableItems)
        if (item) item->Initialize(*this);
    if (!exit)
        NoteProblem("the board has no exit zone: no block can ever leave it");
    else if (movableItems.empty())
        NoteProblem("the board has no block to get out");
    MiniGame::InitGameBase();
}

// Blocks whose start InitGameBase recorded go back to it; problem and the grid are not touched
// here.
void MovePuzzleGame::ResetGame() {
    for (auto& item : movableItems)
        if (item) item->Initialize(*this);
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
