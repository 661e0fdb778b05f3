/*
 * Drives the inventory screen in a test harness, from the folded category list to an item's
 * description and back. Each test calls Open, which fills the inventory, builds the screen under a
 * canvas and runs a frame; then it taps objects or calls the controllers and reads the resulting
 * widgets. Layout is checked after a further frame, because sizes and positions are settled there.
 * World rectangles have y pointing up, so a lower row has a smaller y.
 */
#include "inventory/inventory_screen.h"

#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"
#include "inventory_fixture.h"

namespace {
using namespace Orvik::Inventory;
using InventoryTest::MakeLoot;
using Engine::LogLevel;

// The order of the members matters: the scene is created in the harness's world and the canvas in
// that scene. The two counters record how often the displayer raised its events.
struct Screen : InventoryTest::InventoryFixture {
    Engine::Harness h;
    Engine::Scene& scene = h.world().CreateScene("Stage");
    Engine::Canvas& canvas = Engine::UI::CreateCanvas(scene, "Canvas");
    InventoryDisplayer* displayer = nullptr;
    int shown = 0, closed = 0;

    // The context goes into the world before any screen is built, so the screen can find it.
    Screen() { context.InstallIn(h.world()); }

    // Keys: Blue Key (owned), Coin (owned, no picture), Rusty Key (not owned); Papers: Map (not owned).
    void Open(bool show = true) {
        AddScenes({{MakeLoot("Blue Key", "Keys", true), MakeLoot("Coin", "Keys", true, false), MakeLoot("Rusty Key", "Keys")},
                   {MakeLoot("Map", "Papers")}});
        // The inventory must be filled and the drop-down icon set before the screen is built and
        // its rows are shown.
        Start();
        context.dropdown = Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(32, 32));
        displayer = &BuildInventoryScreen(canvas.GetGameObject(), inventory);
        displayer->OnShowItemDescription.AddListener([this] { ++shown; });
        displayer->OnCloseItemDescription.AddListener([this] { ++closed; });
        h.Frames(1);
        // With `show` false the screen exists but its list stays closed, the state in which a loot
        // popup opens a description.
        if (show) {
            displayer->ShowInventory();
            h.Frames(1);
        }
    }
    Engine::GameObject& Content() { return displayer->svc->Content->GetGameObject(); }
    std::vector<CategoryController*> Rows() { return Content().GetComponentsInChildren<CategoryController>(); }
    // The result of Find is dereferenced at once, so the name must exist under the screen.
    Engine::GameObject& View(const char* name) { return *h.Find(std::string("Canvas/InventoryScreen/") + name); }
    Engine::Rect RectOf(const Engine::GameObject& o) { return o.GetComponent<Engine::RectTransform>()->WorldRect(); }
};

TEST_F(Screen, ListsEveryCategoryWithOnlyOwnedItemsFolded) {
    Open();
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Show inventory"));
    EXPECT_TRUE(View("InventoryView").ActiveSelf());
    EXPECT_FALSE(View("ItemDescriptionView").ActiveSelf());
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->CategoryText->text, "Keys");
    EXPECT_EQ(rows[0]->CategoryImage->sprite, categoryIcon);
    EXPECT_EQ(rows[0]->DropdownImage->sprite, context.dropdown) << "the scenario's drop-down icon";
    EXPECT_EQ(rows[0]->ItemRows().size(), 2u) << "the unowned Rusty Key has no row";
    EXPECT_EQ(rows[1]->CategoryText->text, "Papers");
    EXPECT_TRUE(rows[1]->ItemRows().empty()) << "a category with nothing owned is still listed";
    for (auto& row : rows[0]->ItemRows()) EXPECT_FALSE(row->GetGameObject().ActiveSelf()) << "rows start folded";
}

TEST_F(Screen, FoldingTurnsTheArrowShowsTheItemsAndGrowsTheRow) {
    Open();
    CategoryController& keys = *Rows()[0];
    // Both measurements are taken before the tap, since the same rows are resized and moved by it.
    float foldedHeight = RectOf(keys.GetGameObject()).height;
    Engine::Rect papersBefore = RectOf(Rows()[1]->GetGameObject());
    ASSERT_TRUE(h.Tap(keys.FoldOutButton->GetGameObject()));
    h.Frames(1);
    EXPECT_TRUE(keys.FoldoutState());
    EXPECT_FLOAT_EQ(keys.FoldOutButton->GetComponent<Engine::RectTransform>()->localRotationZ, 180);
    for (auto& row : keys.ItemRows()) EXPECT_TRUE(row->GetGameObject().ActiveSelf());
    // Two owned items at 150 each add at least 300; the 1 taken off allows for rounding.
    EXPECT_GT(RectOf(keys.GetGameObject()).height, foldedHeight + 2 * 150 - 1);
    EXPECT_LT(RectOf(Rows()[1]->GetGameObject()).y, papersBefore.y) << "the next row moves down";
    // No frame runs after this tap: folding must update the state, the arrow and the rows at once.
    ASSERT_TRUE(h.Tap(keys.FoldOutButton->GetGameObject()));
    EXPECT_FALSE(keys.FoldoutState());
    EXPECT_FLOAT_EQ(keys.FoldOutButton->GetComponent<Engine::RectTransform>()->localRotationZ, 0) << "(180 + 180) modulo 360";
    for (auto& row : keys.ItemRows()) EXPECT_FALSE(row->GetGameObject().ActiveSelf());
}

TEST_F(Screen, TouchingAnItemOpensItsDescriptionAndBackKeepsTheList) {
    Open();
    CategoryController& keys = *Rows()[0];
    // Unfolds through the handler, as the button has its own test. The frame after it lays out the
    // item rows, so that the tap below can hit one.
    keys.OnFoldoutClicked();
    h.Frames(1);
    ItemController& blue = *keys.ItemRows()[0];
    EXPECT_EQ(blue.ItemText->text, "Blue Key");
    EXPECT_EQ(blue.ItemImage->color, Engine::Color::White());
    ASSERT_TRUE(h.Tap(blue.GetGameObject()));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Object clicked: Blue Key"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(View("ItemDescriptionView").ActiveSelf());
    EXPECT_EQ(displayer->idc->TextObjectName->text, "Blue Key");
    EXPECT_EQ(displayer->idc->TextObjectDescription->text, "About Blue Key");
    ASSERT_TRUE(h.Tap("Canvas/InventoryScreen/ItemDescriptionView/Card/Back"));
    EXPECT_FALSE(View("ItemDescriptionView").ActiveSelf());
    EXPECT_TRUE(View("InventoryView").ActiveSelf());
    // The list is still open under the description, so Back returns to it instead of closing the
    // screen.
    EXPECT_EQ(closed, 0) << "closing inside the list raises nothing";
}

TEST_F(Screen, AnItemWithoutPictureShowsATransparentIconAndNoPictureInItsDescription) {
    Open();
    // Coin is the second owned key, and Open creates it without a picture.
    ItemController& coin = *Rows()[0]->ItemRows()[1];
    EXPECT_EQ(coin.ItemText->text, "Coin");
    EXPECT_EQ(coin.ItemImage->color, Engine::Color::Clear());
    // The white and clear tints tell items with and without a picture apart in the list; in the
    // description the picture object is switched off instead.
    displayer->ShowItemDetails(coin.InventoryItem);
    EXPECT_FALSE(displayer->idc->ImageObjectImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(displayer->idc->TextObjectName->text, "Coin");
}

TEST_F(Screen, PicturesAreUpscaledTo1300WideOrShownAtTheirOwnSize) {
    Open();
    auto item = inventory->ListOfItemInfos["Keys"]->ListOfItems[0];  // 800 x 600
    ItemDescriptionController& idc = *displayer->idc;
    ASSERT_TRUE(idc.UpscaleImage);
    idc.InitItemDescription(*item);
    EXPECT_TRUE(idc.ImageObjectImage->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(idc.ImageLayoutElement->preferredWidth, 1300);
    // The height follows the width to keep the proportions: 1300 x 600 / 800 = 975.
    EXPECT_FLOAT_EQ(idc.ImageLayoutElement->preferredHeight, 975);
    // The preferred size is set immediately, but the rectangle follows it after a layout pass.
    h.Frames(1);
    Engine::Rect picture = RectOf(idc.ImageObjectImage->GetGameObject());
    EXPECT_NEAR(picture.width, 1300, 1);
    EXPECT_NEAR(picture.height, 975, 1);
    // The flag is read when a description is filled in, so the item has to be set again for it to
    // count.
    idc.UpscaleImage = false;
    idc.InitItemDescription(*item);
    EXPECT_FLOAT_EQ(idc.ImageLayoutElement->preferredWidth, 800);
    EXPECT_FLOAT_EQ(idc.ImageLayoutElement->preferredHeight, 600);
}

TEST_F(Screen, ADescriptionOpenedFromTheLootPopupClosesTheWholeScreen) {
    Open(false);
    // The item is reached through the loot of its scene, as a reward would reach it, and not
    // through a row of the list.
    auto item = std::static_pointer_cast<InventoryItem>(scenario.stages[0].scenes[0].lootList[0].inventoryItem);
    displayer->ShowItemDetails(item);
    h.Frames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(View("ItemDescriptionView").ActiveSelf());
    EXPECT_FALSE(View("InventoryView").ActiveSelf());
    EXPECT_EQ(displayer->idc->TextObjectName->text, "Blue Key");
    ASSERT_TRUE(h.Tap("Canvas/InventoryScreen/ItemDescriptionView/Card/Back"));
    EXPECT_FALSE(View("ItemDescriptionView").ActiveSelf());
    EXPECT_FALSE(displayer->IsInventoryShowing());
    // With no list to return to, Back closes everything and raises the close event once, unlike a
    // description opened from the list.
    EXPECT_EQ(closed, 1);
}

TEST_F(Screen, ShowingTwiceOrReopeningNeverDuplicatesRows) {
    Open();
    // The list is already open here, so this call has to replace the two rows and not add to them.
    displayer->ShowInventory();
    EXPECT_EQ(Rows().size(), 2u) << "old rows are out of the list at once";
    h.Frames(1);
    // Rows() and ChildCount() are checked at different moments: replaced rows leave the list at
    // once but are destroyed by the end of the frame.
    EXPECT_EQ(Content().ChildCount(), 2) << "and gone after the frame";
    ASSERT_TRUE(h.Tap("Canvas/InventoryScreen/InventoryView/Header/Close"));
    h.Frames(1);
    EXPECT_FALSE(View("InventoryView").ActiveSelf());
    // Closing empties the list as well, so reopening builds the rows anew.
    EXPECT_EQ(Content().ChildCount(), 0);
    displayer->ShowInventory();
    h.Frames(1);
    EXPECT_EQ(Content().ChildCount(), 2);
}

// The screen on the 1536 x 2048 reference: everything on screen, rows full width, the list
// below the header, readable text.
TEST_F(Screen, LaysOutOnThePortraitReference) {
    Open();
    Rows()[0]->OnFoldoutClicked();
    h.Frames(1);
    Engine::Rect screen{0, 0, 1536, 2048};
    // Half a unit of slack on each side absorbs rounding in the layout.
    auto inside = [&](const Engine::Rect& r) {
        return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f;
    };
    Engine::Rect header = RectOf(*h.Find("Canvas/InventoryScreen/InventoryView/Header"));
    EXPECT_FLOAT_EQ(header.height, 220);
    // The header touches the top edge: at 220 high it spans 1828 to 2048, and the list must end at
    // or below 1828.
    EXPECT_FLOAT_EQ(header.yMax(), 2048);
    Engine::Rect list = RectOf(*h.Find("Canvas/InventoryScreen/InventoryView/Scroll"));
    EXPECT_LE(list.yMax(), header.y);
    EXPECT_TRUE(inside(list));
    CategoryController& keys = *Rows()[0];
    Engine::Rect row = RectOf(keys.GetGameObject());
    EXPECT_NEAR(row.width, list.width, 1);
    // The 12 is the gap between the top edge of the list and its first row.
    EXPECT_NEAR(row.yMax(), list.yMax() - 12, 1) << "the first row starts at the top of the list";
    Engine::Rect rowHeader = RectOf(*keys.GetGameObject().Find("Header"));
    EXPECT_NEAR(rowHeader.height, 180, 0.5f);
    Engine::Rect item = RectOf(keys.ItemRows()[0]->GetGameObject());
    EXPECT_NEAR(item.height, 150, 0.5f);
    // With y pointing up, this says the item's top edge lies no higher than the bottom of the
    // category header.
    EXPECT_LE(item.yMax(), rowHeader.y);
    EXPECT_NEAR(item.x, row.x + 90, 1) << "item rows are indented under their category";
    EXPECT_TRUE(inside(item));
    EXPECT_GE(keys.CategoryText->fontSize, 48);
    EXPECT_GE(keys.ItemRows()[0]->ItemText->fontSize, 48);

    // The description is measured with the list still open behind it, after a frame to lay out the
    // card.
    displayer->ShowItemDetails(keys.ItemRows()[0]->InventoryItem);
    h.Frames(1);
    Engine::Rect card = RectOf(*h.Find("Canvas/InventoryScreen/ItemDescriptionView/Card"));
    EXPECT_TRUE(inside(card));
    // 768 is half of the 1536 width, so the card is centred.
    EXPECT_NEAR(card.x + card.width / 2, 768, 1);
    Engine::Rect picture = RectOf(displayer->idc->ImageObjectImage->GetGameObject());
    Engine::Rect back = RectOf(*h.Find("Canvas/InventoryScreen/ItemDescriptionView/Card/Back"));
    EXPECT_TRUE(inside(picture));
    EXPECT_GT(back.y, card.y) << "the back button stays on the card";
    // The top of the button stays under the bottom of the picture, so the enlarged picture cannot
    // cover it.
    EXPECT_LT(back.yMax(), picture.y);
}

}  // namespace
