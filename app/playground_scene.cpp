/*
 * Builds a demonstration scene entirely in code: a picture to move and zoom, a pile of cards to
 * swipe, an animated lizard, a footer link and a tray of bouncing balls. Registration hands Build
 * to the world, and Build creates the canvas and calls one builder per area. Children added later
 * are drawn over earlier ones, so the order of those calls is part of the layout. The builders
 * share no state beyond the root object; after that, behaviour runs through component listeners,
 * which mostly hold references and test them before use.
 */
#include "app/playground_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/folders.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "ui/click_displayer.h"
#include "ui/decorations.h"
#include "ui/detect_click_on_collider.h"
#include "ui/image_effect.h"
#include "ui/layer_movement_controller.h"
#include "ui/lizard_animation_controller.h"
#include "ui/mobile_input_detector.h"
#include "ui/open_hyperlinks.h"
#include "ui/stackable_content.h"
#include "ui/swipe_handler.h"

namespace Rovanter {
namespace {
using namespace Engine;

// Eases from 0 at e0 to 1 at e1 and stays flat outside. The edges may be given in falling order to
// reverse the ramp: Smooth(150, 40, y) is 0 at y = 150, 0.5 at 95 and 1 at 40. Equal edges would
// divide by zero.
float Smooth(float e0, float e1, float x) {
    const float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The alpha of both colours is ignored and the result is opaque, so this suits only the painting
// of solid pictures.
Color Mix(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), 1};
}

// A mountain lake at dusk, drawn in code: sky, two mountain ranges, a lake with the sun's
// reflection and a shore of pines.
TexturePtr MakeLake() {
    // Row 0 is the bottom of the picture. Each pixel is painted from back to front, with later
    // layers overwriting c, so the order of the blocks below decides what hides what.
    const int w = 640, h = 400;
    auto t = std::make_shared<Texture>(w, h);
    t->name = "lake";
    const Color skyTop = Color::Rgba8(64, 92, 170), skyLow = Color::Rgba8(250, 180, 120);
    const Color farHill = Color::Rgba8(120, 110, 170), nearHill = Color::Rgba8(60, 90, 110);
    const Color water = Color::Rgba8(70, 110, 160), pine = Color::Rgba8(28, 60, 48);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            Color c = Mix(skyLow, skyTop, Smooth(170, 400, fy));
            const float sdx = fx - 430, sdy = fy - 230;
            const float sun = std::sqrt(sdx * sdx + sdy * sdy);
            // A solid disc of radius 34, then a glow that fades out at radius 80. At distance 57
            // the glow's share is 0.5 * (1 - 23 / 46) = 0.25.
            if (sun < 34) c = Color::Rgba8(255, 236, 170);
            else if (sun < 80) c = Mix(c, Color::Rgba8(255, 210, 150), 0.5f * (1 - (sun - 34) / 46));
            // The two sines keep this ridge between 138 and 292. Where it dips below the waterline
            // at 150 no gap shows, because the near range painted next is at least 180 high
            // everywhere.
            const float far = 215 + 55 * std::sin(fx * 0.012f + 0.6f) + 22 * std::sin(fx * 0.041f);
            if (fy < far) c = Mix(farHill, c, 0.15f);
            // Two bell-shaped summits on a base of 180: about 255 at x = 170 and about 220 at x =
            // 560.
            const float peak = 180 + 75 * std::exp(-std::pow((fx - 170) / 70, 2.0f)) + 40 * std::exp(-std::pow((fx - 560) / 60, 2.0f));
            if (fy < peak) {
                c = nearHill;
                // Only the top 18 pixels of the left summit turn white; the limits on x keep the
                // snow off the right summit and the low ridge between them.
                if (fy > peak - 18 && fx > 110 && fx < 230) c = Color::Rgba8(235, 240, 250);  // snow
            }
            if (fy < 150) {
                // The lake mirrors the sky, darker, with a rippled sun path.
                c = Mix(water, Color::Rgba8(40, 70, 120), Smooth(150, 40, fy));
                // The sun path is centred under the sun's x of 430 and sways by up to 6 pixels
                // from row to row. Its half-width shrinks from 26 at the waterline to 14 at y =
                // 50, and every fourth row is left as plain water to break it up.
                const float ripple = std::sin(fy * 0.9f) * 6;
                if (std::abs(fx - 430 + ripple) < 26 - (150 - fy) * 0.12f && static_cast<int>(fy) % 4 != 0)
                    c = Mix(c, Color::Rgba8(255, 220, 160), 0.7f);
            }
            const float shore = 40 + 10 * std::sin(fx * 0.05f);
            if (fy < shore) c = Color::Rgba8(90, 120, 70);
            // Pines on the shore: triangles every 46 pixels.
            const float px = std::fmod(fx + 1000, 46.0f) - 23;
            // The cell number feeds the sine, so all columns of one 46-pixel cell agree on a
            // height between 45 and 95. The + 1000 must match the one in px, or a tree would
            // change height partway across. A tree 70 high reaches 19.6 pixels to each side at
            // shore level.
            const float height = 70 + 25 * std::sin(std::floor((fx + 1000) / 46) * 1.7f);
            if (fy > shore - 4 && fy < shore + height && std::abs(px) < (shore + height - fy) * 0.28f) c = pine;
            t->SetPixel(x, y, c);
        }
    return t;
}

// Rays around a centre, for the turning halo behind the terrarium's sun.
TexturePtr MakeSunburst() {
    const int n = 256;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "sunburst";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half pixel measures from pixel centres, so the offsets run evenly from -127.5 to
            // 127.5 and the halo does not wobble when it turns.
            const float dx = static_cast<float>(x) - n / 2.0f + 0.5f, dy = static_cast<float>(y) - n / 2.0f + 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) / (n / 2.0f);
            // The cosine peaks 12 times in a full turn, which gives 12 rays; the first Smooth
            // below sharpens their edges.
            const float ray = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12);
            // The second Smooth has falling edges: full strength up to r = 0.35, nothing from r =
            // 1 outwards. The corners are therefore transparent and no square outline shows while
            // the halo rotates.
            const float a = Smooth(0.3f, 0.6f, ray) * Smooth(1.0f, 0.35f, r);
            t->SetPixel(x, y, {1, 1, 1, a});
        }
    return t;
}

// Swiped cards fly off to their side and come back at the bottom of the pile.
class CardPile : public Cloneable<CardPile> {
public:
    // The card must already have its SwipeHandler, because the pointer is used without a test.
    // Swipes left and right start a flight; swipes up and down put the card straight back.
    void Add(StackableContent& card) {
        auto* swipe = card.GetComponent<SwipeHandler>();
        Ref<StackableContent> ref = card;
        swipe->onSwipeLeft.AddListener([this, ref] { Send(ref, -1); });
        swipe->onSwipeRight.AddListener([this, ref] { Send(ref, 1); });
        swipe->onSwipeUp.AddListener([ref] { if (ref) ref->ResetPositionAndOrder(); });
        swipe->onSwipeDown.AddListener([ref] { if (ref) ref->ResetPositionAndOrder(); });
    }

private:
    void Send(Ref<StackableContent> card, float side) { StartRoutine(Fly(std::move(card), side)); }
    // Static, with the reference taken by value, so the coroutine keeps its own copy across frames
    // and does not depend on the pile object. A card that is already gone ends it at once.
    static Routine Fly(Ref<StackableContent> card, float side) {
        auto* rt = card ? card->GetComponent<RectTransform>() : nullptr;
        if (rt == nullptr) co_return;
        const Vector2 from = rt->anchoredPosition, to{side * 1500, from.y + 120};
        const float tilt = rt->localRotationZ;
        // Progress counts frames, not seconds: t goes from 0 to 0.96 in nine steps. Squaring it
        // makes the card start slowly and speed up, ending at about 92 % of the way.
        for (float t = 0; t < 1; t += 0.12f) {
            rt->anchoredPosition = Vector2::Lerp(from, to, t * t);
            rt->localRotationZ = tilt - side * 25 * t;
            co_await NextFrame{};
            // The card may be destroyed while the routine waits, and rt with it, so this test has
            // to come before the next use of either.
            if (!card) co_return;
        }
        // The flight has turned the card by up to 24 degrees, so its own tilt is put back first.
        // SetAsFirstSibling comes last so that the place it gives, drawn first and thus under the
        // other cards, is the one that stands.
        rt->localRotationZ = tilt;
        card->ResetPositionAndOrder();
        card->GetGameObject().SetAsFirstSibling();
    }
};

// A touch on the terrarium starts the walk, a second one pauses it; after the walk the lizard
// breathes quietly again.
class LizardToggle : public Cloneable<LizardToggle>, public IPointerClickHandler {
public:
    Ref<LizardAnimationController> lizard;
    Ref<SkeletonAnimation> skeleton;
    void OnPointerClick(PointerEventData&) override {
        LizardAnimationController* l = lizard.Get();
        if (l == nullptr) return;
        // paused_ separates a paused walk from a running one even if the controller still reports
        // it as playing: the third touch then goes to StartAnimation instead of pausing again.
        if (l->IsPlaying() && !paused_) {
            l->PauseAnimation();
            paused_ = true;
        } else {
            l->StartAnimation();
            paused_ = false;
        }
    }

protected:
    void OnStart() override {
        // The listener is attached once, here, so lizard has to be set before the component
        // starts; BuildTerrarium does so while adding it.
        if (LizardAnimationController* l = lizard.Get())
            l->OnAnimationEnded.AddListener([this] {
                // Track 0 with looping on: the idle animation repeats until the next walk.
                if (SkeletonAnimation* s = skeleton.Get()) s->AnimationState().SetAnimation(0, "idle", true);
            });
    }

private:
    bool paused_ = false;
};

std::shared_ptr<const AnimatorController> RippleController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Ripple";
    // The last key of both tracks and the event share this 0.45 s. Change them together, or the
    // ripple is removed before it has faded or lingers after it.
    clip->length = 0.45f;
    clip->tracks.push_back({"", AnimatedProperty::Scale, {{0, 0.3f}, {0.45f, 1.3f}}, Easing::EaseInOut});
    clip->tracks.push_back({"", AnimatedProperty::GraphicAlpha, {{0, 0.85f}, {0.45f, 0}}, Easing::Linear});
    // The ripple ends itself from its own animation. The lookup runs on the object being animated,
    // so one shared clip serves every copy.
    clip->events.push_back({0.45f, [](GameObject& o) {
                                if (auto* f = o.GetComponent<Orvik::Utility::MouseFeedback>()) f->DestroyFeedback();
                            }});
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"Ripple", clip});
    controller->defaultState = "Ripple";
    return controller;
}

// Leaves an Image on the rectangle, which BuildCards and BuildBallTray fetch again with
// GetComponent and use without a test.
RectTransform& Panel(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size, Color color, int radius) {
    RectTransform& rt = UI::CreateRect(parent, std::move(name), anchor, position, size);
    UI::Rounded(UI::AddImage(rt, color), radius);
    return rt;
}

void BuildPicture(GameObject& root) {
    RectTransform& frame = Panel(root, "PictureFrame", {0.5f, 1}, {0, -560}, {1340, 740}, Color::Rgba8(255, 255, 255), 36);
    // The margin of 22 on each side leaves a window of 1296 by 696 inside the white frame.
    RectTransform& window = UI::CreateFill(frame.GetGameObject(), "Window", 22);
    UI::Rounded(UI::AddImage(window, Color::Rgba8(30, 40, 60)), 22);
    // The mask sits on the fixed window and the movement controller on the picture, so the picture
    // can be dragged, zoomed or turned without spilling over the frame. Its dark graphic stays
    // visible where the picture no longer covers it.
    window.GetGameObject().AddComponentWith<Mask>([](Mask& m) { m.showMaskGraphic = true; });
    // 1296 by 810 keeps the 640 by 400 shape of the texture. The window is 114 shorter, so 57 are
    // hidden at the top and at the bottom to begin with.
    RectTransform& picture = UI::CreateRect(window.GetGameObject(), "Picture", {0.5f, 0.5f}, {0, 0}, {1296, 810});
    UI::AddImage(picture, Color::White(), Sprite::FromTexture(MakeLake()));
    picture.GetGameObject().AddComponent<Orvik::Utility::LayerMovementController>();
    RectTransform& hint = UI::CreateRect(root, "PictureHint", {0.5f, 1}, {0, -975}, {1400, 60});
    UI::AddText(hint, "Glissez, pincez ou tournez la photo  ·  molette : zoom, clic droit : tourner", 36,
                TextAnchor::MiddleCenter, Color::Rgba8(90, 90, 110));
}

void BuildCards(GameObject& root) {
    RectTransform& pileRect = UI::CreateRect(root, "Cards", {0.5f, 0.5f}, {-370, -330}, {640, 460});
    GameObject& pile = pileRect.GetGameObject();
    auto& piles = pile.AddComponent<CardPile>();
    struct CardLook {
        const char* title;
        const char* line;
        Color header;
    };
    const CardLook looks[] = {
        {"Le lac", "Au bord de l'eau, cherchez la barque.", Color::Rgba8(90, 150, 220)},
        {"La forêt", "Trois pins, une cabane.", Color::Rgba8(80, 170, 110)},
        {"Le sommet", "Le vent y garde un secret.", Color::Rgba8(150, 120, 210)},
        {"Le village", "La fontaine compte les heures.", Color::Rgba8(235, 150, 80)},
        {"La grotte", "Une lueur au fond ?", Color::Rgba8(220, 90, 110)},
    };
    std::vector<Ref<Image>> headers;
    // Five cards at -6, -3, 0, 3 and 6 degrees. The same value shifts them, from (-18, -12) to
    // (18, 12), so the edges of the lower cards stay visible.
    float tilt = -6;
    for (const CardLook& look : looks) {
        RectTransform& card = Panel(pile, std::string("Card ") + look.title, {0.5f, 0.5f}, {tilt * 3, tilt * 2}, {560, 400}, Color::White(), 30);
        card.localRotationZ = tilt;
        tilt += 3;
        RectTransform& header = Panel(card.GetGameObject(), "Header", {0.5f, 1}, {0, -70}, {520, 110}, look.header, 22);
        // The header lets touches through, so that a swipe beginning on it reaches the card, which
        // carries the SwipeHandler.
        header.GetComponent<Image>()->raycastTarget = false;
        headers.emplace_back(*header.GetComponent<Image>());
        UI::AddText(UI::CreateFill(header.GetGameObject(), "Title", 10), look.title, 58, TextAnchor::MiddleCenter, Color::White())
            .fontStyle = FontStyle::Bold;
        RectTransform& line = UI::CreateRect(card.GetGameObject(), "Line", {0.5f, 0.5f}, {0, -10}, {480, 130});
        UI::AddText(line, look.line, 38, TextAnchor::MiddleCenter, Color::Rgba8(70, 70, 80));
        RectTransform& foot = UI::CreateRect(card.GetGameObject(), "Swipe", {0.5f, 0}, {0, 50}, {480, 50});
        UI::AddText(foot, "<i>← glissez-moi →</i>", 30, TextAnchor::MiddleCenter, Color::Rgba8(160, 160, 170));
        // Added before the call to Add, which looks it up on the card.
        card.GetGameObject().AddComponent<SwipeHandler>();
        piles.Add(card.GetGameObject().AddComponent<StackableContent>());
    }
    auto& changer = pile.AddComponent<Orvik::ImageEffect::ImageColorChanger>();
    changer.SetImagesToAffect(headers);
    // The first five repeat the headers' starting colours in the order of looks; the sixth appears
    // only after a recolouring.
    changer.SetColors({Color::Rgba8(90, 150, 220), Color::Rgba8(80, 170, 110), Color::Rgba8(150, 120, 210),
                       Color::Rgba8(235, 150, 80), Color::Rgba8(220, 90, 110), Color::Rgba8(40, 170, 170)});
    Button& recolour = UI::CreateButton(root, "Recolour", "Nouvelles couleurs", {0.5f, 0.5f}, {-370, -620}, {520, 110},
                                        Color::Rgba8(60, 60, 90));
    UI::Rounded(*recolour.GetComponent<Image>(), 40);
    // This captures a plain reference, not a Ref, so the pile must live as long as the button.
    // Both hang under the same root.
    recolour.onClick.AddListener([&changer] { changer.AffectImages(); });
}

void BuildTerrarium(GameObject& root) {
    RectTransform& box = Panel(root, "Terrarium", {0.5f, 0.5f}, {370, -360}, {700, 660}, Color::Rgba8(244, 222, 170), 40);
    GameObject& t = box.GetGameObject();
    RectTransform& halo = UI::CreateRect(t, "Halo", {1, 1}, {-110, -110}, {360, 360});
    // Halo and sun share one centre, and the halo is added first so that the disc covers the
    // middle of the rays. Both let touches through to the box, where LizardToggle listens.
    UI::AddImage(halo, Color{1, 0.85f, 0.4f, 0.7f}, Sprite::FromTexture(MakeSunburst())).raycastTarget = false;
    halo.GetGameObject().AddComponent<Orvik::Utility::HaloRotation>();
    RectTransform& sun = UI::CreateRect(t, "Sun", {1, 1}, {-110, -110}, {110, 110});
    UI::AddImage(sun, Color::Rgba8(255, 205, 80), Shapes::Disc(128)).raycastTarget = false;
    const struct { Vector2 at, size; Color c; } pebbles[] = {
        {{-250, -230}, {90, 60}, Color::Rgba8(200, 180, 150)}, {{-170, -260}, {50, 36}, Color::Rgba8(180, 160, 135)},
        {{230, -220}, {120, 70}, Color::Rgba8(190, 170, 140)}, {{-260, 200}, {70, 50}, Color::Rgba8(205, 185, 150)},
    };
    for (const auto& p : pebbles) UI::AddImage(UI::CreateRect(t, "Pebble", {0.5f, 0.5f}, p.at, p.size), p.c, Shapes::Disc(64)).raycastTarget = false;
    RectTransform& creature = UI::CreateRect(t, "Lizard", {0.5f, 0.5f}, {20, 10}, {10, 10});
    creature.localScale = {0.9f, 0.9f, 1};
    const auto dataFolder = DesktopAppDataFolder().Path() / "playground";
    auto loaded = LoadSkeletonData(dataFolder / "lizard.json");
    // A failed load is only logged and the rest of the terrarium is still built, with the null
    // data handed on to both components below.
    if (!loaded.data) Log::Error("[Playground] " + loaded.error);
    auto& skeleton = creature.GetGameObject().AddComponentWith<SkeletonAnimation>([&](SkeletonAnimation& s) {
        s.skeletonData = loaded.data;
        s.AnimationName = "idle";
    });
    auto& source = creature.GetGameObject().AddComponent<AudioSource>();
    source.volume = 0.6f;
    // The skeleton and the audio source are created first because they are handed over here. The
    // animation names "walk" and "idle" have to match those in lizard.json.
    auto& lizard = creature.GetGameObject().AddComponentWith<LizardAnimationController>([&](LizardAnimationController& l) {
        l.skeletonAnimation = skeleton;
        l.SkeletonDataAsset = loaded.data;
        l.eventName = "step";
        l.AnimationName = "walk";
        l.audioSource = source;
        l.audioClip = AudioClip::Load((dataFolder / "step.wav").string());
    });
    t.AddComponentWith<LizardToggle>([&](LizardToggle& toggle) {
        toggle.lizard = lizard;
        toggle.skeleton = skeleton;
    });
    RectTransform& caption = UI::CreateRect(t, "Caption", {0.5f, 0}, {0, 60}, {660, 60});
    UI::AddText(caption, "Touchez le lézard", 40, TextAnchor::MiddleCenter, Color::Rgba8(120, 90, 50));
}

void BuildFooter(GameObject& root) {
    RectTransform& link = UI::CreateRect(root, "Link", {0.5f, 0}, {0, 55}, {1340, 80});
    Text& text = UI::AddText(link,
                             "Pour en savoir plus sur les lézards : "
                             "<link=https://fr.wikipedia.org/wiki/L%C3%A9zard><color=#3366cc><b>l'encyclopédie</b></color></link>",
                             40, TextAnchor::MiddleCenter, Color::Rgba8(70, 70, 90));
    // The text itself has to catch the touch so that OpenHyperlinks, on the same object, can be
    // told of it.
    text.raycastTarget = true;
    link.GetGameObject().AddComponent<OpenHyperlinks>();
}

// A tray of balls under the pile and the terrarium: they bounce off its walls and each other, and
// a finger on a ball kicks it up.
void BuildBallTray(GameObject& root) {
    GameObject& layer = UI::CreateFill(root, "Bodies").GetGameObject();
    RectTransform& tray = Panel(layer, "Tray", {0.5f, 0}, {0, 218}, {1380, 216}, Color::Rgba8(214, 228, 222), 36);
    tray.GetComponent<Image>()->raycastTarget = false;
    struct Wall {
        const char* name;
        Vector2 at, size;
    };
    // The inner faces meet the tray's edges exactly: the floor's top is at 110, the ceiling's
    // bottom at 326 and the side walls at -690 and 690. The walls overlap at the corners so that
    // no ball slips out. Moving or resizing the tray means recomputing all four.
    const Wall walls[] = {{"Floor", {0, 100}, {1420, 20}},
                          {"Ceiling", {0, 336}, {1420, 20}},
                          {"LeftWall", {-700, 218}, {20, 256}},
                          {"RightWall", {700, 218}, {20, 256}}};
    for (const Wall& w : walls) UI::CreateRect(layer, w.name, {0.5f, 0}, w.at, w.size).GetGameObject().AddComponent<Collider2D>();
    const Color colours[] = {Color::Rgba8(235, 150, 80), Color::Rgba8(90, 150, 220), Color::Rgba8(80, 170, 110),
                             Color::Rgba8(220, 90, 110), Color::Rgba8(150, 120, 210)};
    // The count must not exceed the number of colours, which are indexed by i. Centres are 250
    // apart for balls 84 wide, so none overlap at the start.
    for (int i = 0; i < 5; ++i) {
        RectTransform& ball = UI::CreateRect(layer, "Ball" + std::to_string(i), {0.5f, 0}, {-500.0f + 250.0f * i, 200.0f + 20.0f * (i % 2)}, {84, 84});
        UI::AddImage(ball, colours[i], Shapes::Disc(84)).raycastTarget = false;
        GameObject& o = ball.GetGameObject();
        auto& body = o.AddComponent<Rigidbody2D>();
        auto& collider = o.AddComponent<Collider2D>();
        collider.shape = ColliderShape::Circle;
        collider.restitution = 0.85f;
        collider.friction = 0.1f;
        // Even balls set off to the right and odd ones to the left, at 260, 300, 340, 380 and 420,
        // so balls 0 and 1 meet first, as do 2 and 3. A kick keeps the same side.
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        body.SetVelocity({side * (260.0f + 40.0f * i), 0});
        o.AddComponent<DetectClickOnCollider>().OnColliderClicked.AddListener([b = Ref<Rigidbody2D>(body), side] {
            // The kick replaces the current velocity instead of adding to it, so repeated taps
            // cannot build up speed.
            if (b) b->SetVelocity({side * 420, 950});
        });
    }
}

void Build(Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    RectTransform& background = UI::CreateFill(root, "Background");
    UI::AddImage(background, Color::Rgba8(236, 242, 238));
    RectTransform& title = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -110}, {1400, 120});
    UI::AddText(title, "Terrain de jeu", 84, TextAnchor::MiddleCenter, Color::Rgba8(45, 60, 70)).fontStyle = FontStyle::Bold;

    BuildPicture(root);
    BuildTerrarium(root);
    BuildCards(root);  // a dragged card passes over the terrarium
    BuildFooter(root);
    BuildBallTray(root);  // drawn over the pile and the terrarium

    // A ripple under every tap, drawn above everything and never in the way of a touch.
    RectTransform& ripples = UI::CreateFill(root, "Ripples");
    // The template is a live object kept inactive; each copy is shown where the finger was.
    GameObject* ripple = &ripples.GetGameObject().AddChild("Ripple");
    // Switched off before its Animator is added: a running template would reach the event at 0.45
    // s and ask for its own removal, leaving nothing to copy.
    ripple->SetActive(false);
    ripple->AddComponent<RectTransform>().sizeDelta = {160, 160};
    ripple->AddComponent<Image>().sprite = Shapes::Disc(128, 12);
    ripple->GetComponent<Image>()->raycastTarget = false;
    ripple->GetComponent<Image>()->color = Color::Rgba8(255, 255, 255);
    ripple->AddComponent<Orvik::Utility::MouseFeedback>();
    ripple->AddComponentWith<Animator>([](Animator& a) { a.controller = RippleController(); });
    auto& displayer = ripples.GetGameObject().AddComponent<Orvik::Utility::ClickDisplayer>();
    displayer.SetFeedback(ripple);
    auto& detector = root.AddComponent<Orvik::Utility::MobileInputDetector>();
    Ref<Orvik::Utility::ClickDisplayer> shown = displayer;
    // The detector sits on the root and passes the position of each click to the displayer, which
    // was given the template above. The reference is tested because the displayer could go first.
    detector.OnClick.AddListener([shown](Vector2 at) {
        if (shown) shown->DisplayClick(at);
    });
}

}  // namespace

void RegisterPlaygroundScene(World& world) { world.RegisterScene({kPlaygroundSceneName, "Scenes/Playground.scene", Build}); }

}  // namespace Rovanter
