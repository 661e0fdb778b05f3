// Pictures drawn in code for scenes played without a record: tiles that pieces are told apart by,
// and that show which way is up when a game turns them.
#include "minigames/framework/drawn_pictures.h"

#include <gtest/gtest.h>

namespace {
using Orvik::MiniGames::Drawn::Tile;

TEST(DrawnTile, ARoundedTileOfItsColourWithALightMark) {
    const Engine::Color blue = Engine::Color::Rgba8(40, 90, 200);
    for (int mark = 0; mark < 5; ++mark) {
        SCOPED_TRACE(mark);
        const Engine::SpritePtr tile = Tile(blue, mark, 100);
        ASSERT_TRUE(tile && tile->texture);
        const Engine::Texture& t = *tile->texture;
        EXPECT_EQ(t.Width(), 100);
        EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 0) << "a rounded corner is transparent";
        EXPECT_FLOAT_EQ(t.GetPixel(99, 99).a, 0);
        const Engine::Color edge = t.GetPixel(50, 2);
        EXPECT_FLOAT_EQ(edge.a, 1);
        EXPECT_GT(edge.b, edge.r) << "the tile is of its colour";
        int lit = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) lit += t.GetPixel(x, y).r > 0.95f;
        EXPECT_GT(lit, 200) << "the mark shows";
    }
    EXPECT_NE(Tile(blue, 0), Tile(blue, 0)) << "each call is a picture of its own";
}

// The pin is a head on a stem: more of it lies in the upper half, as the player sees it.
TEST(DrawnTile, ThePinPointsToThePicturesTop) {
    const Engine::SpritePtr tile = Tile(Engine::Color::Rgba8(40, 90, 200), 4, 100);
    int above = 0, below = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (tile->texture->GetPixel(x, y).r > 0.95f) (y >= 50 ? above : below)++;
    EXPECT_GT(above, 2 * below) << "GetPixel counts y from the bottom";
    const Engine::Color top = tile->texture->GetPixel(50, 99 - 2), bottom = tile->texture->GetPixel(50, 2);
    EXPECT_GT(top.b, bottom.b) << "lit a little towards the top";
}

}  // namespace
