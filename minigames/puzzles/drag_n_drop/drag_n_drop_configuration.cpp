/*
 * Reads a scene record into the pieces and slots of the drag-and-drop game. Configure picks one of
 * two readers by scene type: one for pieces that each belong to a given slot, one for pieces that
 * may go into any free zone. Both walk the "image-item" assets and, for each, look up the assets
 * that refer to it for positions and sizes. Both set PiecesHaveStaticPlaces before handing over
 * the content, since the game judges a drop by that flag.
 */
#include <map>

#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/drag_n_drop/drag_n_drop_game.h"

namespace Rovanter::DragNDrop {
namespace {
using Configuration::SceneValues;
using Orvik::MiniGames::DragnDropGame;
using Orvik::MiniGames::DragnDropPieceInfos;
using Orvik::MiniGames::DragnDropSlotInfos;

bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }

SceneValues Values(ScenarioUpdater& updater) { return {updater, "[DragnDropGame]"}; }
}  // namespace

// Reads the variant where each slot wants its own piece. Positions and sizes stay fractions of the
// board here; the game turns them into units once it knows the board's size.
void UpdatePuzzle(ScenarioUpdater& updater) {
    DragnDropGame* game = updater.GameAs<DragnDropGame>(kKindWord);
    if (game == nullptr) return;
    game->PiecesHaveStaticPlaces = true;
    const SceneValues values = Values(updater);
    std::vector<Asset>& assets = updater.SceneData().assets;
    std::vector<DragnDropPieceInfos> pieces;
    std::vector<DragnDropSlotInfos> slots;
    for (Asset& asset : assets) {
        if (!Contains(asset, "image-item")) continue;
        Engine::SpritePtr sprite = values.Sprite(asset);
        if (!sprite) continue;  // a piece without a picture could never be recognised
        // The id is the piece's index among those kept, so a skipped picture uses up no number.
        // The slot made next takes the same id, and a drop compares the two.
        DragnDropPieceInfos piece{static_cast<int>(pieces.size()), sprite, {}, {}};
        DragnDropSlotInfos slot{piece.Id, {}, {}, {}, {}};
        std::optional<Engine::Vector2> zone, zoneSize, picture, pictureSize;
        for (const Asset& other : assets) {
            // Details point to their item through refKey and may stand anywhere in the list,
            // before or after it, hence the full second pass for each item.
            if (other.refKey != asset.key) continue;
            if (Contains(other, "anchor-piece")) {
                // A value that cannot be read leaves an earlier readable one in place; among
                // several readable ones the last counts.
                if (auto v = values.Fraction(other)) picture = v;
            } else if (Contains(other, "size-piece")) {
                if (auto v = values.SizeFraction(other)) pictureSize = v;
            } else if (Contains(other, "anchor-slot")) {
                if (auto v = values.Fraction(other)) zone = v;
            } else if (Contains(other, "size-slot")) {
                if (auto v = values.SizeFraction(other)) zoneSize = v;
            }
        }
        pieces.push_back(piece);
        // The piece has already been added, so a decoy lies among the others but has no slot and
        // does not count towards the win.
        if (!zone) continue;  // a decoy
        // A zone without a size could never be hit; the picture shows on the zone unless placed.
        if (!zoneSize) {
            values.Warn(asset.key.value_or(""), "its slot has no \"size-slot\"; a fifth of the board is used");
            zoneSize = Engine::Vector2{0.2f, 0.2f};
        }
        slot.Position = *zone;
        slot.Size = *zoneSize;
        // Zone and picture are placed separately: a small zone may reveal a larger picture
        // elsewhere on the board. What the record leaves out is taken from the zone.
        slot.ImagePostion = picture.value_or(*zone);
        slot.ImageSize = pictureSize.value_or(*zoneSize);
        slots.push_back(slot);
    }
    if (slots.empty())
        values.Refuse("no \"image-item\" has an \"anchor-slot\" with a picture: there is nothing to place and the puzzle cannot be won");
    game->SetGameContent(pieces, slots);
}

// Reads the variant where any piece fits any zone. Only the number of zones comes from the record,
// while the pieces lie where their anchors put them. Here the fractions are turned into units at
// once, using the size of the pieces' container.
void UpdateDragnDropOut(ScenarioUpdater& updater) {
    DragnDropGame* game = updater.GameAs<DragnDropGame>(kKindWord);
    if (game == nullptr) return;
    game->PiecesHaveStaticPlaces = false;
    const SceneValues values = Values(updater);
    std::vector<Asset>& assets = updater.SceneData().assets;
    // Without a container the area is a default value, which does no harm:
    // SetGameContentDragnDropOut returns before it uses any piece.
    const Engine::Vector2 area = game->PiecesContainer ? game->PiecesContainer->size() : Engine::Vector2{};
    std::vector<DragnDropPieceInfos> pieces;
    std::optional<int> slots;
    for (Asset& asset : assets) {
        if (Contains(asset, "slots-dragndropout")) {
            if (auto v = values.Whole(asset, 1, kMaxFreeSlots)) slots = v;
            continue;
        }
        if (!Contains(asset, "image-item")) continue;
        Engine::SpritePtr sprite = values.Sprite(asset);
        if (!sprite) continue;
        DragnDropPieceInfos piece{static_cast<int>(pieces.size()), sprite, {}, {}};
        std::optional<Engine::Vector2> place, size;
        for (const Asset& other : assets) {
            if (other.refKey != asset.key) continue;
            if (Contains(other, "anchor-piece")) {
                if (auto v = values.Fraction(other)) place = v;
            } else if (Contains(other, "size-piece")) {
                if (auto v = values.SizeFraction(other)) size = v;
            }
        }
        if (!size) {
            values.Warn(asset.key.value_or(""), "no \"size-piece\"; a sixth of the area is used");
            // The two fractions differ because they apply to width and height: in an area of 1200
            // by 600 the piece becomes 200 by 200.
            size = Engine::Vector2{1.0f / 6, 1.0f / 3};
        }
        if (!place) {
            // Unplaced pieces line up from the left, so that none hides another.
            values.Warn(asset.key.value_or(""), "no \"anchor-piece\"; put in line with the others");
            // The step follows the number of pieces already kept, including those with an anchor
            // of their own: with two kept, the next one goes to 0.1 + 0.2 * 2 = 0.5 of the width.
            // The cap keeps rounding from passing 0.9.
            place = Engine::Vector2{std::min(0.1f + 0.2f * static_cast<float>(pieces.size() % 5), 0.9f), 0.5f};
        }
        // Fractions count from the area's edge, positions from its centre: 0.25 of a width of 1200
        // gives 300 - 600 = -300.
        piece.PiecePosition = {place->x * area.x - area.x / 2, place->y * area.y - area.y / 2};
        piece.PieceSize = {size->x * area.x, size->y * area.y};
        pieces.push_back(piece);
    }
    const int pieceCount = static_cast<int>(pieces.size());
    if (!slots) {
        values.Warn("slots-dragndropout", "missing or not a whole number from 1 to " + std::to_string(kMaxFreeSlots) +
                                              "; one zone per piece");
        slots = std::min(pieceCount, kMaxFreeSlots);
    }
    if (*slots > pieceCount) {
        // More zones than pieces could never all be filled.
        values.Warn("slots-dragndropout", std::to_string(*slots) + " zones for " + std::to_string(pieceCount) +
                                              " pieces; one zone per piece");
        slots = pieceCount;
    }
    // The count was held to the number of pieces above, so zero here means that no piece was kept.
    if (*slots <= 0) values.Refuse("no \"image-item\" with a picture: there is nothing to place and the puzzle cannot be won");
    game->SetGameContentDragnDropOut(pieces, *slots);
}

// Only the free type is tested for; a record with another type, or with none, is read as a puzzle
// with fixed places.
void Configure(ScenarioUpdater& updater) {
    if (updater.SceneData().type.value_or("") == kFreeType)
        UpdateDragnDropOut(updater);
    else
        UpdatePuzzle(updater);
}

}  // namespace Rovanter::DragNDrop
