/*
 * Builds UI objects in code by creating children, adding components and filling in their fields
 * through callbacks. CreateRect and CreateFill make a child object and copy the parent's layer to
 * it, so the layer set on the canvas passes down through them. AddImage and AddText create no
 * object and put their component on the rectangle they are given. The button and the scroll view
 * are composed from these smaller helpers.
 */
#include "engine/ui/factory.h"

#include "engine/render/shapes.h"

namespace Engine::UI {

Canvas& CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution, float match) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.layer = 5;  // "UI"
    o.AddComponent<RectTransform>();
    return o.AddComponentWith<Canvas>([&](Canvas& c) {
        c.referenceResolution = referenceResolution;
        c.matchWidthOrHeight = match;
    });
}

RectTransform& CreateRect(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& o = parent.AddChild(std::move(name));
    o.layer = parent.layer;
    return o.AddComponentWith<RectTransform>([&](RectTransform& rt) {
        // With both anchors on one point the rectangle has no stretch, so sizeDelta is its full
        // size.
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    });
}

RectTransform& CreateFill(GameObject& parent, std::string name, float inset) {
    GameObject& o = parent.AddChild(std::move(name));
    o.layer = parent.layer;
    return o.AddComponentWith<RectTransform>([&](RectTransform& rt) {
        rt.Stretch();
        // The far corner's offset is negative to move it inward: an inset of 8 in a parent 100
        // wide leaves 84.
        rt.SetOffsets({inset, inset}, {-inset, -inset});
    });
}

Image& AddImage(RectTransform& rect, Color color, SpritePtr sprite) {
    return rect.GetGameObject().AddComponentWith<Image>([&](Image& i) {
        i.color = color;
        i.sprite = std::move(sprite);
    });
}

Image& Rounded(Image& image, int radius) {
    image.sprite = Shapes::RoundedRect(radius);
    image.type = Image::Type::Sliced;
    return image;
}

Text& AddText(RectTransform& rect, std::string text, int fontSize, TextAnchor alignment, Color color) {
    return rect.GetGameObject().AddComponentWith<Text>([&](Text& t) {
        t.text = std::move(text);
        t.fontSize = fontSize;
        t.alignment = alignment;
        t.color = color;
    });
}

Button& CreateButton(GameObject& parent, std::string name, std::string label, Vector2 anchor, Vector2 position,
                     Vector2 size, Color background, Color textColor) {
    RectTransform& rt = CreateRect(parent, std::move(name), anchor, position, size);
    Image& image = AddImage(rt, background);
    RectTransform& labelRect = CreateFill(rt.GetGameObject(), "Text", 8);
    // The label takes 45% of the button's height, capped at 64: a height of 100 gives 45, a height
    // of 200 would give 90 and gets 64.
    AddText(labelRect, std::move(label), static_cast<int>(std::min(size.y * 0.45f, 64.0f)), TextAnchor::MiddleCenter, textColor);
    return rt.GetGameObject().AddComponentWith<Button>([&](Button& b) { b.targetGraphic = image; });
}

ScrollRect& CreateScrollView(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& root = CreateRect(parent, std::move(name), anchor, position, size);
    AddImage(root, Color::Rgba8(240, 240, 240));
    RectTransform& viewport = CreateFill(root.GetGameObject(), "Viewport");
    AddImage(viewport, Color::White());
    viewport.GetGameObject().AddComponentWith<Mask>([](Mask& m) { m.showMaskGraphic = false; });
    RectTransform& content = viewport.GetGameObject().AddChild("Content").AddComponentWith<RectTransform>([](RectTransform& rt) {
        // Content spans the viewport's width and hangs from its top edge. With the pivot at the
        // top, added height extends downward and the first row stays in place.
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, 0};
    });
    content.GetGameObject().AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childForceExpandHeight = false;
        g.childControlHeight = false;
        g.spacing = 8;
        g.padding = {8, 8, 8, 8};
    });
    // Turns the group's preferred height into the content's real height. Three rows of 100 give
    // 300 + 2 gaps of 8 + 16 of padding = 332.
    content.GetGameObject().AddComponentWith<ContentSizeFitter>(
        [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
    return root.GetGameObject().AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = content;
        s.viewport = viewport;
        s.horizontal = false;
    });
}

}  // namespace Engine::UI
