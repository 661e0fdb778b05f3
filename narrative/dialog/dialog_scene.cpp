#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include <vector>
#include "minigames/framework/ar_view.h"
#include "minigames/framework/detect_click_on_sprite.h"
#include "minigames/framework/scene_template.h"
#include "narrative/dialog/ar_character_initializer.h"
#include "narrative/localisation/interface_label.h"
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

// The dialog's own content: the character (under `characterParent`), the bubble with its block
// of text and counter, next and previous; the game with its references. The AR dialog lays the
// same content over the camera, the character standing on the printed picture.
struct DialogContent {
    Orvik::MiniGames::Dialog* game = nullptr;
    RectTransform* character = nullptr;
    RectTransform* bubble = nullptr;
    std::vector<GameObject*> controls;  // next and previous
};

DialogContent BuildContent(GameObject& root, GameObject& characterParent, bool ar) {
    DialogContent out;
    auto& parts = root.AddComponent<DialogSceneParts>();
    RectTransform& characterRect = UI::CreateRect(characterParent, "Character", {0, 0}, {400, 700}, {760, 840});
    Image& character = UI::AddImage(characterRect, Color::Clear());
    character.preserveAspect = true;
    parts.character = character;
    out.character = &characterRect;

    // The bubble, with two small puffs leading down to the speaker.
    // As wide as the phone allows, less a margin: a narrow phone shows fewer words a line, never
    // a cut one.
    RectTransform& bubbleRect = UI::CreateRect(root, "Bubble", {0.5f, 1}, {0, -600}, {-72, 760});
    bubbleRect.anchorMin = {0, 1};
    bubbleRect.anchorMax = {1, 1};
    Image& bubbleImage = UI::AddImage(bubbleRect, kBubble);
    UI::Rounded(bubbleImage, 56);
    GameObject& bubbleObject = bubbleRect.GetGameObject();
    out.bubble = &bubbleRect;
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
    out.game = &game;
    Button& next = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Next", "", {1, 0}, {-290, 160}, {500, 160}, kNext), "dialog-next", "Suivant  ›");
    UI::Rounded(*next.GetComponent<Image>(), 40);
    Button& previous = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "Previous", "", {0, 0}, {290, 160}, {500, 160}, kPrevious), "dialog-previous", "‹  Retour");
    UI::Rounded(*previous.GetComponent<Image>(), 40);
    out.controls = {&next.GetGameObject(), &previous.GetGameObject()};
    const Ref<Orvik::MiniGames::Dialog> g(game);
    next.onClick.AddConfiguredListener([g] {
        if (g) g->NextTextBlock();
    });
    previous.onClick.AddConfiguredListener([g] {
        if (g) g->PreviousTextBlock();
    });
    // A touch on the bubble shows the whole block: a button on the page, the balloon's own touch
    // in the AR world.
    auto complete = [r = Ref<TypewriterText>(reveal)] {
        if (r) r->Complete();
    };
    if (ar) {
        bubbleObject.AddComponent<Rovanter::DetectClickOnSprite>().OnSpriteClicked.AddConfiguredListener(complete);
    } else {
        Button& bubble = bubbleObject.AddComponent<Button>();
        bubble.targetGraphic = bubbleImage;
        bubble.transition = Selectable::Transition::None;
        bubble.onClick.AddConfiguredListener(complete);
    }
    game.text = block;
    game.nextButton = next;
    game.previousButton = previous;
    game.blockCounter = counter;
    game.typewriter = reveal;
    return out;
}

void FinishTemplate(GameObject& root, Orvik::MiniGames::Dialog& game, const GameSceneOptions& options, const Orvik::AR::ArView* ar) {
    auto tmpl = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                     {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    game.lootDisplayer = tmpl.lootDisplayer;
    if (ar) Orvik::AR::ConnectArView(*ar, tmpl);
    // A story is read, not played against the clock: no timer and no tutorial before it starts.
    tmpl.popups->tutoPopup->mustBeDisplayedOnAwake = false;
    tmpl.timer->delay = 0;
    game.autoStart = true;
}

}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    Image& background = UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(38, 70, 83));
    background.preserveAspect = false;
    DialogContent content = BuildContent(root, root, false);
    root.GetComponent<DialogSceneParts>()->background = background;
    FinishTemplate(root, *content.game, options, nullptr);
}

void BuildArScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    Orvik::AR::ArView view = Orvik::AR::BuildArView(root, "");
    Orvik::Utility::FollowInterfaceText(*view.hintText, "dialog-ar-hint", "Visez l'image avec la caméra : quelqu'un vous y attend");
    DialogContent content = BuildContent(root, *view.targetLayer.Get(), true);
    // A record without a picture to look for still has its speaker, in the camera's middle.
    view.session->contentWithoutTarget = true;
    // Seen only while the picture is: the speaker, the balloon and the way through it.
    Orvik::AR::MyImageTracker& tracker = *view.tracker.Get();
    tracker.ObjectToActivate = {content.character->GetGameObject(), content.bubble->GetGameObject()};
    for (GameObject* control : content.controls) tracker.ObjectToActivate.emplace_back(control);
    for (const auto& object : tracker.ObjectToActivate) object->SetActive(false);
    // Half the picture's height, feet near its lower edge: the balloon above the head stays on
    // screen with the picture held in the middle of it.
    tracker.standing = {*content.character};
    tracker.footing = {0.5f, 0.92f};
    tracker.standingHeight = 0.6f;
    tracker.minimumScale = 0.3f;
    // A shorter balloon than the page's: one speech, over the camera's picture.
    content.bubble->sizeDelta.y = 560;
    auto& initializer = root.AddComponent<Rovanter::ArCharacterInitializer>();
    initializer.CharacterSpriteRenderer = *content.character->GetComponent<Image>();
    initializer.DialogSpeechSpriteRenderer = *content.bubble->GetComponent<Image>();
    initializer.DialogDetectClickOnSprite = *content.bubble->GetComponent<Rovanter::DetectClickOnSprite>();
    initializer.DialogTransform = *content.bubble;
    initializer.DialogText = content.game->text;
    initializer.game = *content.game;
    FinishTemplate(root, *content.game, options, &view);
}

}  // namespace Rovanter::Dialog
