#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/scene_template.h"
#include "narrative/dialog/dialog_game.h"
#include "narrative/dialog/dialog_scene_parts.h"

namespace Rovanter::Dialog {
namespace {
using namespace Engine;

// Dark text on a warm white bubble: well above the contrast a long read needs outdoors.
constexpr Color kBubble = Color::Rgba8(255, 251, 240);
constexpr Color kInk = Color::Rgba8(33, 33, 41);
constexpr Color kNext = Color::Rgba8(214, 104, 30);
constexpr Color kPrevious = Color::Rgba8(72, 92, 112);
// Thirty-five to forty-five characters a line at this size in the bubble, from a narrow phone to a
// tablet: short lines read well outdoors.
constexpr int kTextSize = 62;

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    auto& parts = root.AddComponent<DialogSceneParts>();
    Image& background = UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(38, 70, 83));
    background.preserveAspect = false;
    parts.background = background;

    RectTransform& characterRect = UI::CreateRect(root, "Character", {0, 0}, {400, 700}, {760, 840});
    Image& character = UI::AddImage(characterRect, Color::Clear());
    character.preserveAspect = true;
    parts.character = character;

    // The bubble, with two small puffs leading down to the speaker.
    // As wide as the phone allows, less a margin: a narrow phone shows fewer words a line, never
    // a cut one.
    Button& bubble = UI::CreateButton(root, "Bubble", "", {0.5f, 1}, {0, -600}, {-72, 760}, kBubble);
    bubble.GetComponent<RectTransform>()->anchorMin = {0, 1};
    bubble.GetComponent<RectTransform>()->anchorMax = {1, 1};
    UI::Rounded(*bubble.GetComponent<Image>(), 56);
    bubble.transition = Selectable::Transition::None;
    GameObject& bubbleObject = bubble.GetGameObject();
    UI::AddImage(UI::CreateRect(bubbleObject, "PuffBig", {0, 0}, {440, -70}, {90, 90}), kBubble, Shapes::Disc(90));
    UI::AddImage(UI::CreateRect(bubbleObject, "PuffSmall", {0, 0}, {380, -150}, {54, 54}), kBubble, Shapes::Disc(54));
    RectTransform& textRect = UI::CreateFill(bubbleObject, "Block", 0);
    textRect.SetOffsets({70, 90}, {-70, -64});
    Text& block = UI::AddText(textRect, "", kTextSize, TextAnchor::UpperLeft, kInk);
    block.lineSpacing = 1.15f;
    block.bestFit = true;  // a long block shrinks a little rather than leaving the bubble
    block.minSize = 42;
    TypewriterText& reveal = AddTypewriter(block);
    reveal.GetComponent<Text>()->bestFit = true;
    reveal.GetComponent<Text>()->minSize = block.minSize;
    RectTransform& counterRect = UI::CreateRect(bubbleObject, "Counter", {1, 0}, {-120, 50}, {200, 60});
    Text& counter = UI::AddText(counterRect, "", 40, TextAnchor::MiddleRight, Color::Rgba8(120, 116, 104));

    auto& game = root.AddComponent<Orvik::MiniGames::Dialog>();
    Button& next = UI::CreateButton(root, "Next", "Suivant  ›", {1, 0}, {-290, 160}, {500, 160}, kNext);
    UI::Rounded(*next.GetComponent<Image>(), 40);
    Button& previous = UI::CreateButton(root, "Previous", "‹  Retour", {0, 0}, {290, 160}, {500, 160}, kPrevious);
    UI::Rounded(*previous.GetComponent<Image>(), 40);
    const Ref<Orvik::MiniGames::Dialog> g(game);
    next.onClick.AddConfiguredListener([g] {
        if (g) g->NextTextBlock();
    });
    previous.onClick.AddConfiguredListener([g] {
        if (g) g->PreviousTextBlock();
    });
    bubble.onClick.AddConfiguredListener([r = Ref<TypewriterText>(reveal)] {
        if (r) r->Complete();
    });
    game.text = block;
    game.nextButton = next;
    game.previousButton = previous;
    game.blockCounter = counter;
    game.typewriter = reveal;

    auto tmpl = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                     {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    game.lootDisplayer = tmpl.lootDisplayer;
    // A story is read, not played against the clock: no timer and no tutorial before it starts.
    tmpl.popups->tutoPopup->mustBeDisplayedOnAwake = false;
    tmpl.timer->delay = 0;
    game.autoStart = true;
}

}  // namespace Rovanter::Dialog
