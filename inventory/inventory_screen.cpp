/*
 * Builds the whole inventory screen in code: a list view, a description view over it, and inactive
 * templates that controllers copy for their rows. The displayer is created first so that the
 * buttons can refer to it, and it receives the finished views at the end. Both views start hidden
 * and are shown by the displayer. Object names matter, because FindInventoryScreenLabels reaches
 * the texts by path.
 */
#include "inventory/inventory_screen.h"

#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "engine/ui/fit_in_parent.h"

namespace Orvik::Inventory {

using namespace Engine;

namespace {

constexpr Color kBackground = Color::Rgba8(24, 52, 70);
constexpr Color kHeader = Color::Rgba8(38, 88, 110);
constexpr Color kCategoryRow = Color::Rgba8(232, 163, 61);
constexpr Color kItemRow = Color::Rgba8(255, 246, 224);
constexpr Color kInk = Color::Rgba8(40, 32, 24);
constexpr Color kCard = Color::Rgba8(253, 248, 238);
constexpr Color kButton = Color::Rgba8(196, 92, 48);

// The fold arrow when the scenario brings no "icon-dropdown": a downward triangle.
SpritePtr DefaultArrow() {
    constexpr int n = 96;
    auto texture = std::make_shared<Texture>(n, n);
    // Whatever the triangle does not cover stays transparent.
    texture->Fill(Color::Clear());
    for (int y = 0; y < n; ++y) {
        // Rows from the bottom: the point of the triangle is at the bottom.
        float half = (static_cast<float>(y) - 20.0f) * 0.6f;
        // The half width grows from 0 at y = 20 to 33.6 at y = 76, so the bottom row is the single
        // pixel x = 48 and the top row runs from 15 to 81.
        for (int x = 0; x < n; ++x)
            if (y >= 20 && y <= 76 && std::fabs(static_cast<float>(x) - n / 2.0f) <= half) texture->SetPixel(x, y, kInk);
    }
    texture->name = "inventory-arrow";
    return Sprite::FromTexture(texture);
}

// Gives an object the size it asks of a layout group. Callers pass -1 for a direction in which
// they ask for none.
LayoutElement& Preferred(GameObject& o, float width, float height) {
    return o.AddComponentWith<LayoutElement>([&](LayoutElement& e) {
        e.preferredWidth = width;
        e.preferredHeight = height;
    });
}

// Fills the parent, then moves the edges: min counts from the lower left corner, max from the
// upper right, so a negative max pulls inwards. With {180, 0} and {-40, 0} a row 1200 wide leaves
// 980 for its text.
RectTransform& Inset(GameObject& parent, std::string name, Vector2 min, Vector2 max) {
    RectTransform& rect = UI::CreateFill(parent, std::move(name));
    rect.SetOffsets(min, max);
    return rect;
}

// Builds the row that CategoryController copies for each owned item. The background is the
// button's graphic, so the whole row can be pressed.
ItemController& BuildItemTemplate(GameObject& parent) {
    RectTransform& row = UI::CreateRect(parent, "ItemTemplate", {0.5f, 0.5f}, {0, 0}, {1200, 150});
    Image& background = UI::Rounded(UI::AddImage(row, kItemRow), 24);
    Preferred(row.GetGameObject(), -1, 150);
    RectTransform& icon = UI::CreateRect(row.GetGameObject(), "Icon", {0, 0.5f}, {90, 0}, {120, 120});
    Image& image = UI::AddImage(icon);
    image.preserveAspect = true;
    // Lets a touch on the picture through to the row's button.
    image.raycastTarget = false;
    RectTransform& name = Inset(row.GetGameObject(), "Name", {180, 0}, {-40, 0});
    Text& text = UI::AddText(name, "", 54, TextAnchor::MiddleLeft, kInk);
    Button& button = row.GetGameObject().AddComponentWith<Button>([&](Button& b) { b.targetGraphic = background; });
    ItemController& controller = row.GetGameObject().AddComponentWith<ItemController>([&](ItemController& c) {
        c.ItemButton = button;
        c.ItemImage = image;
        c.ItemText = text;
    });
    // The template itself stays hidden; CategoryController decides when its copies show.
    row.GetGameObject().SetActive(false);
    return controller;
}

// Builds a category row as a vertical stack: the header first, then the container that receives
// the item rows. The item template is part of the row, so a category row carries all it needs to
// make its items.
CategoryController& BuildCategoryTemplate(GameObject& parent) {
    RectTransform& row = UI::CreateRect(parent, "CategoryTemplate", {0.5f, 0.5f}, {0, 0}, {1400, 180});
    row.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 12;
        // Spare height is not shared out, so the header keeps the 180 it asks for.
        g.childForceExpandHeight = false;
    });
    RectTransform& header = UI::CreateRect(row.GetGameObject(), "Header", {0.5f, 0.5f}, {0, 0}, {1400, 180});
    UI::Rounded(UI::AddImage(header, kCategoryRow), 28);
    Preferred(header.GetGameObject(), -1, 180);
    RectTransform& icon = UI::CreateRect(header.GetGameObject(), "Icon", {0, 0.5f}, {100, 0}, {140, 140});
    Image& categoryImage = UI::AddImage(icon);
    categoryImage.preserveAspect = true;
    categoryImage.raycastTarget = false;
    // Leaves 210 for the icon on the left and 200 for the fold arrow on the right: 990 for the
    // name in a header 1400 wide.
    RectTransform& name = Inset(header.GetGameObject(), "Name", {210, 0}, {-200, 0});
    Text& categoryText = UI::AddText(name, "", 64, TextAnchor::MiddleLeft, kInk);
    categoryText.fontStyle = FontStyle::Bold;
    RectTransform& fold = UI::CreateRect(header.GetGameObject(), "FoldOut", {1, 0.5f}, {-100, 0}, {140, 140});
    // A default picture, which InitCategory replaces when the scenario has its own.
    Image& arrow = UI::AddImage(fold, Color::White(), DefaultArrow());
    arrow.preserveAspect = true;
    Button& foldButton = fold.GetGameObject().AddComponentWith<Button>([&](Button& b) { b.targetGraphic = arrow; });
    // Starts with no height, as it has no item rows yet.
    RectTransform& items = UI::CreateRect(row.GetGameObject(), "Items", {0.5f, 0.5f}, {0, 0}, {1400, 0});
    items.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        // Sets the item rows in by 90, so they read as belonging to the header above.
        g.padding = {90, 0, 0, 0};
        g.spacing = 12;
        g.childForceExpandHeight = false;
    });
    // Placed beside "Items" and not inside it, so the container holds nothing but copies.
    ItemController& itemTemplate = BuildItemTemplate(row.GetGameObject());
    CategoryController& controller = row.GetGameObject().AddComponentWith<CategoryController>([&](CategoryController& c) {
        // Must be set by the time OnCreate runs, which adds the fold listener only if the button
        // is there.
        c.FoldOutButton = foldButton;
        c.ItemTemplate = itemTemplate;
        c.ItemsParent = items;
        c.CategoryImage = categoryImage;
        c.CategoryText = categoryText;
        // The same image serves as the button's graphic and as the picture to replace.
        c.DropdownImage = arrow;
    });
    row.GetGameObject().SetActive(false);
    return controller;
}

// Builds the scrolling list and the controller that fills it with category rows.
ScrollViewController& BuildList(GameObject& view) {
    ScrollRect& scroll = UI::CreateScrollView(view, "Scroll", {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform& rect = *scroll.GetComponent<RectTransform>();
    // Stretched over the view, which makes the size given above irrelevant. The 260 kept free at
    // the top clears the header of 220 and leaves a gap of 40.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsets({50, 60}, {-50, -260});
    scroll.GetComponent<Image>()->color = kBackground;
    scroll.viewport->GetComponent<Image>()->color = kBackground;
    auto* layout = scroll.content->GetComponent<VerticalLayoutGroup>();
    layout->childControlHeight = true;  // rows grow when they unfold
    layout->spacing = 24;
    layout->padding = {0, 0, 12, 12};
    // Kept outside the scroll content, so that the content holds only the rows made from it.
    CategoryController& categoryTemplate = BuildCategoryTemplate(scroll.GetGameObject());
    return scroll.GetGameObject().AddComponentWith<ScrollViewController>([&](ScrollViewController& s) {
        s.CategoryTemplate = categoryTemplate;
        s.Content = scroll.content;
    });
}

// Builds the card with an item's name, picture, text and back button, over a dark layer that
// covers the screen. The controller sits on that outer layer, so its object is also the one the
// displayer shows and hides.
ItemDescriptionController& BuildDescription(GameObject& screen, const Ref<InventoryDisplayer>& displayer, const InventoryScreenTexts& texts) {
    RectTransform& view = UI::CreateFill(screen, "ItemDescriptionView");
    UI::AddImage(view, Color{0, 0, 0, 0.75f});  // also keeps touches off the list below
    // The height is only a start: the fitter below replaces it with what the contents need.
    RectTransform& card = UI::CreateRect(view.GetGameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {1400, 1840});
    UI::Rounded(UI::AddImage(card, kCard), 56);
    // The card is as tall as its picture and text, with no empty band under its button.
    card.GetGameObject().AddComponentWith<ContentSizeFitter>([](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
    // Held sideways the screen is shorter than the card: the card shrinks to fit, title included.
    view.GetGameObject().AddComponentWith<ScaleToFitParent>([&](ScaleToFitParent& f) { f.content = card; });
    card.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        // 50 on each side of a card 1400 wide leaves 1300, the width its name, picture and text
        // ask for.
        g.padding = {50, 50, 60, 60};
        g.spacing = 40;
        g.childAlignment = TextAnchor::UpperCenter;
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
    });
    RectTransform& name = UI::CreateRect(card.GetGameObject(), "Name", {0.5f, 0.5f}, {0, 0}, {1300, 110});
    Text& nameText = UI::AddText(name, "", 76, TextAnchor::MiddleCenter, kInk);
    nameText.fontStyle = FontStyle::Bold;
    Preferred(name.GetGameObject(), 1300, 110);
    RectTransform& picture = UI::CreateRect(card.GetGameObject(), "Picture", {0.5f, 0.5f}, {0, 0}, {1300, 975});
    Image& image = UI::AddImage(picture);
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Reserves a 4:3 space, 1300 by 975. The controller gets this element together with the image.
    LayoutElement& pictureSize = Preferred(picture.GetGameObject(), 1300, 975);
    RectTransform& description = UI::CreateRect(card.GetGameObject(), "Description", {0.5f, 0.5f}, {0, 0}, {1300, 400});
    UI::AddText(description, "", 50, TextAnchor::UpperLeft, kInk);
    // No height is asked for here, so the length of the text decides it.
    Preferred(description.GetGameObject(), 1300, -1);
    Text& descriptionText = *description.GetGameObject().GetComponent<Text>();
    Button& back = UI::CreateButton(card.GetGameObject(), "Back", texts.back, {0.5f, 0.5f}, {0, 0}, {600, 150}, kButton);
    UI::Rounded(*back.GetComponent<Image>(), 40);
    Preferred(back.GetGameObject(), 600, 150);
    // The reference is tested at each press, as the displayer may be gone by then.
    back.onClick.AddConfiguredListener([displayer] {
        if (displayer) displayer->CloseItemDescription();
    });
    ItemDescriptionController& controller = view.GetGameObject().AddComponentWith<ItemDescriptionController>([&](ItemDescriptionController& c) {
        c.TextObjectName = nameText;
        c.TextObjectDescription = descriptionText;
        c.ImageObjectImage = image;
        c.ImageLayoutElement = pictureSize;
        c.UpscaleImage = true;
    });
    view.GetGameObject().SetActive(false);
    return controller;
}

}  // namespace

// Assembles the screen under the parent and returns its displayer, with both views hidden until
// ShowInventory or ShowItemDetails is called.
InventoryDisplayer& BuildInventoryScreen(GameObject& parent, std::shared_ptr<Orvik::Inventory::Inventory> inventory,
                                         const InventoryScreenTexts& texts) {
    RectTransform& screen = UI::CreateFill(parent, "InventoryScreen");
    // Comes before the views because the close and back buttons capture a reference to it.
    InventoryDisplayer& displayer = screen.GetGameObject().AddComponentWith<InventoryDisplayer>(
        [&](InventoryDisplayer& d) { d.inventory = std::move(inventory); });
    Ref<InventoryDisplayer> self(displayer);

    RectTransform& view = UI::CreateFill(screen.GetGameObject(), "InventoryView");
    UI::AddImage(view, kBackground);
    RectTransform& header = UI::CreateRect(view.GetGameObject(), "Header", {0.5f, 1}, {0, 0}, {0, 220});
    // Tied to both upper corners with its pivot at the top, the header hangs from the upper edge,
    // 220 high, and follows the screen's width.
    header.SetAnchors({0, 1}, {1, 1});
    header.pivot = {0.5f, 1};
    UI::AddImage(header, kHeader);
    // Ends 240 before the right edge to keep a long title clear of the close button.
    RectTransform& title = Inset(header.GetGameObject(), "Title", {60, 0}, {-240, 0});
    UI::AddText(title, texts.title, 80, TextAnchor::MiddleLeft, Color::White()).fontStyle = FontStyle::Bold;
    Button& close = UI::CreateButton(header.GetGameObject(), "Close", "X", {1, 0.5f}, {-120, 0}, {140, 140}, kButton);
    // The disc is made at the button's own size, 140.
    close.GetComponent<Image>()->sprite = Shapes::Disc(140);
    close.onClick.AddConfiguredListener([self] {
        if (self) self->CloseInventory();
    });
    ScrollViewController& list = BuildList(view.GetGameObject());
    view.GetGameObject().SetActive(false);

    // Created after the list view so that it lies over it.
    ItemDescriptionController& description = BuildDescription(screen.GetGameObject(), self, texts);
    // Each of these is tested before use in the displayer, so one left unset would leave its part
    // of the screen dead without an error.
    displayer.svc = list;
    displayer.idc = description;
    displayer.inventoryView = Ref<GameObject>(view.GetGameObject());
    displayer.itemDescriptionView = Ref<GameObject>(description.GetGameObject());
    return displayer;
}

// Finds the two texts that depend on the language, so they can be changed after building. It
// expects the parent that was given to BuildInventoryScreen. The paths repeat the object names
// used above: rename one there and the label is left unset, with no error.
InventoryScreenLabels FindInventoryScreenLabels(Engine::GameObject& parent) {
    InventoryScreenLabels labels;
    if (Engine::GameObject* title = parent.Find("InventoryScreen/InventoryView/Header/Title")) labels.title = title->GetComponent<Engine::Text>();
    if (Engine::GameObject* back = parent.Find("InventoryScreen/ItemDescriptionView/Card/Back/Text")) labels.back = back->GetComponent<Engine::Text>();
    return labels;
}

}  // namespace Orvik::Inventory
