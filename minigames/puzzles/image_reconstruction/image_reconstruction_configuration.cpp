/*
 * Turns the scene record's assets into the parts of the picture puzzle. Each default picture opens
 * a part, and the assets whose refKey equals its key supply the right picture, the wrong ones, the
 * place and the size. Places and sizes arrive as fractions and are scaled to the picture, then the
 * whole list goes to SetContent in one call.
 */
#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "configuration/scene_values.h"
#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"

namespace Rovanter::ImageReconstruction {
namespace {
using Orvik::MiniGames::ImageReconstructionGame;
using Orvik::MiniGames::ImageReconstructionPartInfo;

// An asset without a key matches nothing, so a match also means the key can be dereferenced.
bool Contains(const Asset& a, std::string_view part) { return a.key && a.key->find(part) != std::string::npos; }
}  // namespace

void UpdateImageReconstructionGame(ScenarioUpdater& updater) {
    ImageReconstructionGame* game = updater.GameAs<ImageReconstructionGame>(kKindWord);
    if (game == nullptr) return;
    const Configuration::SceneValues values(updater, "[ImageReconstructionGame]");
    std::vector<Asset>& assets = updater.SceneData().assets;
    const Engine::Vector2 picture = game->GameImage ? game->GameImage->size() : Engine::Vector2{};
    std::vector<ImageReconstructionPartInfo> parts;
    for (Asset& asset : assets) {
        if (!Contains(asset, "image-defaultsprite-item")) continue;
        ImageReconstructionPartInfo info;
        info.DefaultSprite = values.Sprite(asset);
        if (!info.DefaultSprite) continue;
        bool placed = false, sized = false;
        for (Asset& a : assets) {
            if (a.refKey != asset.key) continue;
            if (Contains(a, "image-rightsprite-item")) {
                // The right picture also joins the candidates as the same pointer; otherwise the
                // player could never pick it.
                if (auto s = values.Sprite(a)) info.RightSprite = s, info.AllSprites.push_back(s);
            } else if (Contains(a, "image-falsesprite")) {
                if (auto s = values.Sprite(a)) info.AllSprites.push_back(s);
            } else if (Contains(a, "anchor-item")) {
                // Fractions run across the picture while positions count from its centre: on a
                // width of 1200, x = 0.25 gives 300 - 600 = -300.
                if (auto v = values.Fraction(a)) info.Position = {v->x * picture.x - picture.x / 2, v->y * picture.y - picture.y / 2}, placed = true;
            } else if (Contains(a, "size-item")) {
                if (auto v = values.SizeFraction(a)) info.Size = {v->x * picture.x, v->y * picture.y}, sized = true;
            }
        }
        // A part without its right picture could never be right: every validation would lose.
        if (!info.RightSprite) {
            values.Warn(*asset.key, "no \"image-rightsprite-item\" with a picture; the part is left out");
            continue;
        }
        if (!placed) values.Warn(*asset.key, "no \"anchor-item\"; put in the middle");
        if (!sized) {
            values.Warn(*asset.key, "no \"size-item\"; a quarter of the picture is used");
            info.Size = {picture.x / 4, picture.y / 4};
        }
        // Without this the candidates would stand in record order, which could give the answer
        // away.
        Configuration::Shuffle(info.AllSprites);
        parts.push_back(std::move(info));
    }
    if (parts.empty()) values.Refuse("no part with a default and a right picture: the game cannot be won");
    game->SetContent(parts);
}

}  // namespace Rovanter::ImageReconstruction
