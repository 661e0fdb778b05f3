/*
 * Checks the small decorative components by running them in a harness and looking at what a player
 * or the engine would notice: animator states, sound counts, rotation, colours, opened links and
 * log lines. Each test builds its objects under the fixture's canvas root, then advances simulated
 * time with Frames or Seconds before it looks. Times are picked just before and just after an
 * expected moment, so changing a clip length or an event time means changing the waits too. The
 * link test also swaps in its own text measurer and link opener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/app/harness.h"
#include "engine/core/random.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/factory.h"
#include "ui/animation_controller.h"
#include "ui/decorations.h"
#include "ui/image_effect.h"
#include "ui/lizard_animation_controller.h"
#include "ui/open_hyperlinks.h"

namespace {
using namespace Engine;

// The order of the members matters: the canvas is made in the scene and root refers to the
// canvas's object, so each needs the one before it.
struct DecorationFixture : testing::Test {
    Harness h{1536, 2048};
    Scene& scene = h.world().CreateScene("decorations");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
};

// A clip with a name and a length but no curves. Each call makes a new object, so two clips can
// share a name and differ in length.
std::shared_ptr<AnimationClip> Clip(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

TEST_F(DecorationFixture, DefaultClipsPlayInOrderOnEnableAndDisable) {
    auto idle = Clip("Idle", 1), glow = Clip("Glow", 1);
    auto controller = std::make_shared<AnimatorController>();
    // The default state is neither of the controller's clips, so finding "Glow" current shows that
    // the controller played it and not that the animator began there.
    controller->states = {{"Idle", idle}, {"Glow", glow}, {"Other", Clip("Other", 1)}};
    controller->defaultState = "Other";
    GameObject& object = root.AddChild("Animated");
    object.AddComponent<RectTransform>();
    auto& animator = object.AddComponentWith<Animator>([&](Animator& a) { a.controller = controller; });
    std::vector<std::string> entered;
    animator.onStateEntered.AddListener([&](std::string s) { entered.push_back(std::move(s)); });
    auto& ac = object.AddComponentWith<Rovanter::AnimationController>(
        [&](Rovanter::AnimationController& c) { c.DefaultAnimations = {idle, glow}; });
    h.Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Glow") << "the second clip plays last";
    entered.clear();
    // Moves the animator off "Glow" first, so the list shows the clips being played anew on
    // disable: "Other" from this call, then "Idle" and "Glow".
    animator.Play("Other");
    ac.SetEnabled(false);
    EXPECT_EQ(entered, (std::vector<std::string>{"Other", "Idle", "Glow"}));
    ac.SetEnabled(true);
    EXPECT_EQ(animator.CurrentStateName(), "Glow");

    int ended = 0;
    ac.OnAnimationEnded.AddListener([&] { ++ended; });
    ac.LastAnimationEnded();
    EXPECT_EQ(ended, 1);

    // The clip passed in lasts 0.5 s while the animator's own "Idle" lasts 1 s. Nothing logged at
    // 0.4 s and one line at 0.6 s show that the wait follows the clip passed in.
    ac.PlayAnimAndWait(*Clip("Idle", 0.5f));
    h.Seconds(0.4f);
    EXPECT_FALSE(h.log().Contains(LogLevel::Info, "fini"));
    h.Seconds(0.2f);
    EXPECT_EQ(h.log().Count(LogLevel::Info, "fini"), 1);
    // The listener writes to a vector local to this test, which is gone by the time the fixture
    // shuts the world down.
    animator.onStateEntered.RemoveAllListeners();  // the world's shut-down disables the controller again
}

// A one-second animation with two events, listed out of time order: "step" at 0.5 s comes before
// "blink" at 0.2 s. The lizard tests below time their waits around these two moments.
constexpr const char* kTailWag = R"({
  "bones": [ {"name": "root"}, {"name": "tail", "parent": "root", "x": -100} ],
  "attachments": [ {"name": "tail", "bone": "tail", "shape": "ellipse", "width": 80, "height": 20, "color": "#40a040"} ],
  "events": [ {"name": "step"}, {"name": "blink"} ],
  "animations": { "wag": { "duration": 1,
      "bones": { "tail": { "rotate": [ {"time": 0, "value": 0}, {"time": 1, "value": 40} ] } },
      "events": [ {"time": 0.5, "name": "step"}, {"time": 0.2, "name": "blink"} ] } }
})";

// Adds a creature whose lizard controller plays "wag" and sounds on "step". The base fixture is
// built first, so root exists when the creature is added to it.
struct LizardFixture : DecorationFixture {
    SkeletonDataPtr data = ParseSkeletonData(kTailWag).data;
    GameObject& creature = root.AddChild("Creature");
    SkeletonAnimation* skeleton = nullptr;
    Rovanter::LizardAnimationController* lizard = nullptr;
    int ended = 0;
    LizardFixture() {
        creature.AddComponent<RectTransform>();
        // The skeleton and the audio source have to exist before the lizard controller, whose
        // set-up refers to both.
        skeleton = &creature.AddComponentWith<SkeletonAnimation>([&](SkeletonAnimation& s) { s.skeletonData = data; });
        auto& source = creature.AddComponent<AudioSource>();
        lizard = &creature.AddComponentWith<Rovanter::LizardAnimationController>([&](Rovanter::LizardAnimationController& l) {
            l.skeletonAnimation = *skeleton;
            l.eventName = "step";
            l.AnimationName = "wag";
            l.audioSource = source;
        });
        lizard->OnAnimationEnded.AddListener([this] { ++ended; });
        // One frame lets the components start before a test calls them.
        h.Frames(1);
    }
};

// The checks fall at 0.45 s, after "blink" but before "step"; at 0.55 s, just after "step"; and at
// 1.15 s, past the end of the one-second animation.
TEST_F(LizardFixture, TheSoundPlaysAtItsNamedEventAndTheEndIsReported) {
    lizard->StartAnimation();
    EXPECT_TRUE(lizard->IsPlaying());
    h.Seconds(0.45f);
    EXPECT_EQ(lizard->AudioPlays(), 0) << "the other event does not play it";
    h.Seconds(0.1f);
    EXPECT_EQ(lizard->AudioPlays(), 1);
    h.Seconds(0.6f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(lizard->IsPlaying());
    EXPECT_EQ(lizard->AudioPlays(), 1) << "not looping: one pass";
}

TEST_F(LizardFixture, PauseAndStartResumeWhereItStoodAndAfterTheEndItRestarts) {
    lizard->StartAnimation();
    h.Seconds(0.3f);
    lizard->PauseAnimation();
    // The time is read from the skeleton itself, so the wait that follows proves that the track
    // stands still and not just that the controller reports a pause.
    const float pausedAt = skeleton->AnimationState().TrackTime();
    h.Seconds(1);
    EXPECT_FLOAT_EQ(skeleton->AnimationState().TrackTime(), pausedAt);
    EXPECT_EQ(ended, 0);
    lizard->StartAnimation();
    h.Frames(1);
    // One frame after the resume the track is one frame further on; a restart would have put it
    // near a single frame's length instead of about 0.3 s.
    EXPECT_NEAR(skeleton->AnimationState().TrackTime(), pausedAt + h.frameSeconds, 1e-4f) << "resumed, not restarted";
    h.Seconds(1);
    EXPECT_EQ(ended, 1);
    lizard->StartAnimation();
    // Read before any frame runs, so the restarted track is at exactly 0.
    EXPECT_EQ(skeleton->AnimationState().TrackTime(), 0) << "after completion it starts again";
    h.Seconds(0.6f);
    // One sound from the first pass, which crossed 0.5 s after the resume, and one from the
    // second, now at 0.6 s.
    EXPECT_EQ(lizard->AudioPlays(), 2);
}

TEST_F(DecorationFixture, AHaloTurnsClockwiseByDefault) {
    RectTransform& halo = UI::CreateRect(root, "Halo");
    halo.GetGameObject().AddComponent<Orvik::Utility::HaloRotation>();
    h.Frames(1);  // first frame: started
    const float before = halo.localRotationZ;
    h.Seconds(1);
    // Clockwise is a negative angle here: one second at the default speed takes 20 degrees off.
    EXPECT_NEAR(halo.localRotationZ - before, -20, 0.01f);
}

TEST_F(DecorationFixture, ColourChangerDrawsFromItsListOrAnOpaqueRandomColour) {
    // A fixed seed makes the draws repeat, so the checks on variety below cannot fail by chance
    // from one run to the next.
    Random::Seed(7);
    std::vector<Ref<Image>> images;
    // The images start at alpha 0.2, so an alpha of 1 later on must have been written by the
    // changer.
    for (int i = 0; i < 20; ++i) images.emplace_back(UI::AddImage(UI::CreateRect(root, "I" + std::to_string(i)), Color{0, 0, 0, 0.2f}));
    auto& changer = root.AddComponent<Orvik::ImageEffect::ImageColorChanger>();
    changer.SetImagesToAffect(images);
    // Called through the base type, to check that the effect works for code that knows only the
    // base.
    Orvik::ImageEffect::ImageEffectBase& effect = changer;
    effect.AffectImages();
    bool varied = false;
    for (auto& image : images) {
        EXPECT_EQ(image->color.a, 1) << "opaque";
        // Comparing the red channel with the first image is enough: one image that differs shows
        // that the colour is not drawn once for all.
        varied = varied || image->color.r != images[0]->color.r;
    }
    EXPECT_TRUE(varied);
    const std::vector<Color> palette = {Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f}};
    changer.SetColors(palette);
    changer.AffectImages();
    int red = 0;
    for (auto& image : images) {
        EXPECT_TRUE(image->color == palette[0] || image->color == palette[1]);
        red += image->color == palette[0];
    }
    // With 20 images and two entries, a red count from 1 to 19 means that each entry was used at
    // least once.
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 20) << "both entries are drawn";
}

// A label whose left half is the link "a" and right half the link "b" (none outside).
struct HalfLinkMeasurer : TextMeasurer {
    std::string left, right;
    // A fixed size, whatever the text, keeps the test free of real fonts.
    Vector2 Measure(const Text&, std::string_view, float) override { return {100, 40}; }
    std::string LinkAt(const Text& label, Vector2 local) override {
        if (label.rectTransform() == nullptr || !label.rectTransform()->rect().Contains(local)) return {};
        // Local x is negative left of the rect's origin, so its sign picks the link.
        return local.x < 0 ? left : right;
    }
};

// Records each address and reports success without opening a browser.
struct RecordingOpener : IUrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

TEST_F(DecorationFixture, OnlyWebLinksOfALabelAreOpened) {
    auto opener = std::make_shared<RecordingOpener>();
    PlatformServices::Of(h.world()).urlOpener = opener;
    HalfLinkMeasurer measurer;
    // The measurer is installed globally, so it must be taken out again even when the test leaves
    // early. This guard is declared after the measurer and so is destroyed first, before the
    // installed pointer could dangle.
    struct Installed {
        explicit Installed(TextMeasurer* m) { TextMeasurer::Install(m); }
        ~Installed() { TextMeasurer::Install(nullptr); }
    } installed(&measurer);
    RectTransform& rt = UI::CreateRect(root, "Label", {0.5f, 0.5f}, {0, 0}, {800, 200});
    // The ids x and y in the markup play no part in the result: the link under a tap comes from
    // the measurer.
    Text& label = UI::AddText(rt, "<link=x>left</link> <link=y>right</link>");
    label.raycastTarget = true;
    rt.GetGameObject().AddComponent<Rovanter::OpenHyperlinks>();
    struct Case {
        std::string link;
        bool opened;
    };
    // The scheme is accepted in any letter case. Refused are other schemes, text that could pass
    // for a command-line option, an address with a space and one with no host.
    const std::vector<Case> cases = {
        {"https://example.org/tour?a=1", true}, {"HTTP://example.org", true},  {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},          {"-oProxyCommand=x", false},   {"https://a b", false},
        {"http://", false},
    };
    for (const auto& k : cases) {
        opener->opened.clear();
        h.log().Clear();
        measurer.left = k.link;
        // The screen is 1536 wide, so its centre is at 768 and this tap lands 100 to the left of
        // it, on the label's left half.
        h.Tap({668, 1024});
        EXPECT_EQ(opener->opened.size(), k.opened ? 1u : 0u) << k.link;
        if (!k.opened) {
            EXPECT_TRUE(h.log().ContainsSubstring("only http and https")) << k.link;
        }
    }
    opener->opened.clear();
    // An empty answer from the measurer means no link at that point, so the tap at 868 reaches the
    // label but has nothing to open.
    measurer.right.clear();
    h.Tap({868, 1024});  // on the label, outside any link
    h.Tap({100, 100});   // off the label
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(DecorationFixture, OutlineSwitchAndActivator) {
    auto& acces = root.AddComponent<Rovanter::Acces>();
    acces.material = std::make_shared<Material>();
    acces.EnableOutline();
    EXPECT_EQ(acces.material->GetFloat("_IsOutlineEnabled"), 1);
    acces.DisableOutline();
    EXPECT_EQ(acces.material->GetFloat("_IsOutlineEnabled"), 0);
    // Switching off writes 0 to the property and keeps it on the material.
    EXPECT_TRUE(acces.material->HasProperty("_IsOutlineEnabled"));

    GameObject& child = root.AddChild("Shown");
    auto& activator = child.AddComponent<Orvik::Utility::ComponentActivator>();
    // Acts on the activator's own object. The second call shows that it can still be reached, and
    // can bring the object back, while that object is inactive.
    activator.ActivateComponent(false);
    EXPECT_FALSE(child.ActiveSelf());
    activator.ActivateComponent(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
