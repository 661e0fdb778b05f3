/*
 * Builds the scenario list screen and drives it from the first scene load to the press that starts
 * a scenario. Build lays out the cards, the loading panel and the popups, then links them through
 * Refs held by the ScenarioMenu component. A card's Refresh reads the data folder and shows the
 * scenario as playable or downloadable. A press goes through ScenarioMenu::Start, which obtains a
 * usable database before passing the click to the card's ScenarioButton. The database can outlive
 * the scene, so its popup, bar and texts are set again each time it is prepared. MenuServices must
 * be installed before Build runs, or the list comes up empty.
 */
#include "app/menu/menu_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <fstream>
#include <iterator>

#include "app/menu/database_state.h"
#include "app/menu/end_screen.h"
#include "app/menu/menu_look.h"
#include "content/cache_names.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "engine/render/shapes.h"
#include "engine/render/texture.h"
#include "narrative/localisation/language_choice.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
using namespace Engine;
using namespace MenuLook;
using State = ScenarioDataBase::State;

// The template is made once, together with the settings, and belongs to this world system instead
// of a scene. ConfigureDatabase hands its initializer to each database it sets up, so those
// databases share one template.
MenuServices::MenuServices(Settings s) : settings(std::move(s)), templatePrefab(Orvik::MiniGames::MakeTemplatePrefab()) {}

// Scenario 7 is looked up in dataFolder/7, and both files must be regular files there. With only
// one of them the scenario counts as not downloaded.
bool IsScenarioCached(const std::filesystem::path& dataFolder, int scenarioId) {
    const auto folder = dataFolder / std::to_string(scenarioId);
    // With an error_code the checks answer false for a missing or unreadable folder instead of
    // throwing, so the card falls back to its download state.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kUsersDataFile, ec) &&
           std::filesystem::is_regular_file(folder / kDownloadTimeFile, ec);
}

// Counts in steps of 1000, not 1024, starting at kilo. 4,200,000 bytes become 4200, then 4.2 after
// one division, and read "4,2 Mo"; 850,000 bytes stay at 850 and read "850 Ko". The unit limit
// keeps the index inside the three words, so 2500 giga stays "2500 Go".
std::string FormatDownloadSize(std::uint64_t bytes, const DownloadSizeWords& words) {
    const std::string* units[] = {&words.kilo, &words.mega, &words.giga};
    double value = static_cast<double>(bytes) / 1000.0;
    int unit = 0;
    while (value >= 1000.0 && unit < 2) {
        value /= 1000.0;
        ++unit;
    }
    // Only the kilo unit can be below 1 here, since a division happens at 1000 or more and leaves
    // at least 1. Zero bytes also read as "1 Ko".
    if (value < 1) value = 1;  // a few bytes still read as something to download
    // One decimal below ten units ("4,2 Mo"), whole numbers above ("120 Mo").
    const long tenths = std::lround(value * 10);
    // The decimal is built from whole tenths, so a zero decimal is dropped: 3.02 gives 30 tenths
    // and reads "3". The same test handles rounding up to the next ten: 9.97 gives 100 tenths,
    // takes the whole-number branch and reads "10", not "10,0".
    std::string text = value < 10 && tenths % 10 != 0
                           ? std::to_string(tenths / 10) + words.decimal + std::to_string(tenths % 10)
                           : std::to_string(std::lround(value));
    return text + " " + *units[unit];
}

namespace {

// Card and picture sizes belong together: (560 - 440) / 2 leaves 60 units above and below the
// picture, the same as the left margin used in BuildRow.
constexpr float kCardHeight = 560;
constexpr float kPicture = 440;

// A landscape drawn for a scenario without a picture, its colours chosen by the id, with the
// card's rounded corners baked into it.
SpritePtr DrawnPicture(int id) {
    struct Palette {
        Color skyTop, skyBottom, hillNear, hillFar, sun;
    };
    const Palette palettes[] = {
        {Color::Rgba8(120, 190, 230), Color::Rgba8(250, 224, 170), Color::Rgba8(70, 140, 80), Color::Rgba8(120, 176, 110), Color::Rgba8(255, 236, 150)},
        {Color::Rgba8(70, 60, 120), Color::Rgba8(236, 150, 120), Color::Rgba8(60, 50, 80), Color::Rgba8(110, 80, 120), Color::Rgba8(255, 200, 120)},
        {Color::Rgba8(40, 90, 130), Color::Rgba8(150, 210, 220), Color::Rgba8(30, 90, 110), Color::Rgba8(60, 130, 150), Color::Rgba8(250, 250, 230)},
    };
    // Ids start at 1, and ids of zero or less take the first palette, which keeps the index from
    // going negative. Ids 1 and 4 share a palette (0 % 3 and 3 % 3), but the phase below still
    // gives them different hills. The reference points into a local array; the painting function
    // captures the palette by value because it runs later.
    const Palette& p = palettes[static_cast<unsigned>(id > 0 ? id - 1 : 0) % std::size(palettes)];
    constexpr int n = 256;
    constexpr float radius = 26;
    const float phase = static_cast<float>(id) * 1.7f;
    // Painted when the card is first drawn: a menu run without a window never draws it.
    auto t = Texture::Painted(n, n, [p, phase](std::span<std::uint8_t> px) {
        auto mix = [](Color a, Color b, float f) { return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1}; };
        // Clamps before scaling, and the added 0.5 rounds to the nearest step instead of cutting
        // down.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);  // y from the bottom
                // Layers are painted back to front, each overwriting the one before: sky, sun, far
                // hills, near hills. Changing the order would put the sun or the far ridge in
                // front.
                Color c = mix(p.skyBottom, p.skyTop, fy / n);
                const float sx = fx - 170, sy = fy - 170;
                if (sx * sx + sy * sy < 30 * 30) c = p.sun;
                // The far ridge stays between 88 and 132, below the sun's lowest edge at 140, so
                // the sun is not cut by it. The near ridge stays between 36 and 104. Both remain
                // above zero, which the divisions by far and near below rely on.
                const float far = 110 + 22 * std::sin(fx * 0.03f + phase);
                const float near = 70 + 26 * std::sin(fx * 0.021f + 2 + phase) + 8 * std::sin(fx * 0.09f);
                if (fy < far) c = mix(p.hillFar, p.hillNear, 0.25f * (1 - fy / far));
                if (fy < near) c = mix(p.hillNear, p.hillFar, 0.3f * fy / near);
                // Corners: transparent outside the rounded rectangle, smooth over one pixel.
                const float cx = std::max({radius - fx - 0.5f, fx + 0.5f - (n - radius), 0.0f});
                // cx and cy measure how far the pixel's centre lies past the inner rectangle that
                // is inset by the radius, and are zero inside it. Pixel (0, 0) gives 25.5 for
                // both, a distance of about 36 and so d of about 10, which is transparent. Pixel
                // (0, 128) gives 25.5 and 0, so d is -0.5 and alpha is 1: straight edges stay
                // opaque.
                const float cy = std::max({radius - fy - 0.5f, fy + 0.5f - (n - radius), 0.0f});
                const float d = std::hypot(cx, cy) - radius;
                c.a = std::clamp(0.5f - d, 0.0f, 1.0f);
                // y counts from the bottom while the buffer starts with the top row, so y = 0 is
                // written to row 255. Each pixel takes four bytes.
                std::uint8_t* out = &px[(static_cast<size_t>(n - 1 - y) * n + static_cast<size_t>(x)) * 4];  // rows from the top
                out[0] = byte(c.r), out[1] = byte(c.g), out[2] = byte(c.b), out[3] = byte(c.a);
            }
    });
    t->name = "scenario-" + std::to_string(id);
    return Sprite::FromTexture(t);
}

// Gives a picture in each case: the listing's file when it can be read and decoded, otherwise the
// drawn landscape. A relative path is taken from the application data folder, not from the working
// directory.
SpritePtr ListingPicture(const ScenarioListing& listing) {
    if (listing.picture.empty()) return DrawnPicture(listing.id);
    std::filesystem::path path = listing.picture;
    if (path.is_relative()) path = DesktopAppDataFolder().Path() / path;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = std::make_shared<Texture>(4, 4);
    // A file that did not open leaves the stream failed without end of file; its bytes are dropped
    // so that it takes the fallback below.
    if (!in.good() && !in.eof()) bytes.clear();
    if (bytes.empty() || !t->LoadImage(bytes)) {
        Log::Warning("[Menu] picture of scenario " + std::to_string(listing.id) + " unreadable (" + path.string() + "); drawing one");
        return DrawnPicture(listing.id);
    }
    return Sprite::FromTexture(t);
}

// Run by PrepareDatabase on new and reused databases alike. Without MenuServices it leaves the
// database untouched. The menu's infoPopup and bar must already be set, because they are copied
// from the menu here.
void ConfigureDatabase(ScenarioDataBase& db, World& world, const ScenarioMenu& menu) {
    MenuServices* services = MenuServices::Of(world);
    if (services == nullptr) return;
    db.jsonPlatformUrl = services->settings.platformBase;
    db.authorization = services->settings.AuthorizationHeaderValue();
    db.TemplateInitializer = services->templatePrefab.initializer;
    db.InfoPopup = menu.infoPopup;
    // The BarLoader sits on the same object as the slider, where BuildLoadingPanel adds it.
    if (Slider* bar = menu.bar.Get()) db.barLoader = bar->GetComponent<BarLoader>();
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world, key, builtIn); };
    db.TextTitleInternetRequired = tr("network-required-title", "Connexion requise");
    db.TextInternetRequired = tr("menu-network-required", "Ce parcours n'est pas encore sur l'appareil. Connectez-vous à internet pour le télécharger.");
    db.TextTitleNetworkError = tr("network-error-title", "Erreur réseau");
    db.TextNetworkError = tr("network-error", "Le téléchargement a échoué. Vérifiez la connexion et réessayez.");
}

// Plain pointers to components owned by the card's object; they serve only to hand the new row
// back to Build.
struct RowParts {
    ScenarioMenuRow* row;
    Button* play;
};

// Builds one card and wires it. The play label and the status text are left empty here and filled
// by ScenarioMenuRow::Refresh, which the menu calls from OnStart.
RowParts BuildRow(GameObject& content, const ScenarioListing& listing, ScenarioMenu& menu, ::InfoPopup& info,
                  ::ConfirmationPopup& confirmation, GameObject& loadPanel) {
    RectTransform& card = UI::CreateRect(content, "Scenario" + std::to_string(listing.id), {0.5f, 1}, {0, 0}, {0, kCardHeight});
    UI::Rounded(UI::AddImage(card, kCream), 56).raycastTarget = false;
    GameObject& c = card.GetGameObject();

    RectTransform& picture = UI::CreateRect(c, "Picture", {0, 0.5f}, {60 + kPicture / 2, 0}, {kPicture, kPicture});
    Image& pictureImage = UI::AddImage(picture, Color::White(), ListingPicture(listing));
    pictureImage.preserveAspect = true;
    pictureImage.raycastTarget = false;

    // Left edge of the text column: 60 of margin, 440 of picture and 50 of gap make 550. The chip
    // and the play button are 500 wide and centred at left + 250, so they begin on the same edge.
    const float left = 60 + kPicture + 50;
    // Adds a text line `top` units below the card's top edge, stretched from the column's left
    // edge to 50 units before the card's right one. The title covers 60 to 150 and the subtitle
    // 160 to 220, which leaves room for the chip from 242. Long text shrinks to three quarters of
    // its size (68 to 51) before it is clipped.
    auto column = [&](const std::string& name, std::string text, float top, float height, int size, Color color, bool bold) -> Text& {
        RectTransform& rt = UI::CreateRect(c, name, {0, 1}, {0, 0}, {0, height});
        rt.anchorMax = {1, 1};
        rt.pivot = {0, 1};
        rt.SetOffsets({left, -top - height}, {-50, -top});
        Text& t = UI::AddText(rt, std::move(text), size, TextAnchor::UpperLeft, color);
        if (bold) t.fontStyle = FontStyle::Bold;
        t.bestFit = true;
        t.minSize = size * 3 / 4;
        t.clipVertical = true;
        return t;
    };
    column("Title", listing.title, 60, 90, 68, kInk, true);
    Text& subtitle = column("Subtitle", listing.subtitle, 160, 60, 44, kInkSoft, false);
    subtitle.fontStyle = FontStyle::Italic;

    RectTransform& chip = UI::CreateRect(c, "Status", {0, 1}, {left + 250, -280}, {500, 76});
    Image& chipImage = UI::Rounded(UI::AddImage(chip, kSand), 38);
    chipImage.raycastTarget = false;
    Text& status = UI::AddText(UI::CreateFill(chip.GetGameObject(), "Text", 6), "", 40, TextAnchor::MiddleCenter, kInkSoft);
    status.fontStyle = FontStyle::Bold;

    Button& play = PillButton(c, "PlayButton", "", {0, 0}, {left + 250, 120}, {500, 150}, kAccent, 52);
    play.GetGameObject().Find("Text")->GetComponent<Text>()->wrap = false;
    // The round buttons hang from the right edge while play hangs from the left, so a narrow card
    // would make them collide. On a card as wide as the list, 1536 - 70 - 70 = 1396, the info
    // button starts at 1396 - 320 = 1076 and play ends at 1050. Check this 26 unit gap when
    // changing a size.
    Button& infoButton = RoundButton(c, "InfoButton", "i", {1, 0}, {-250, 120}, 140, kTealLight, 76);
    infoButton.GetGameObject().Find("Text")->GetComponent<Text>()->fontStyle = FontStyle::Bold;
    Button& uninstall = RoundButton(c, "UninstallButton", "\u2715", {1, 0}, {-100, 120}, 140, kBad, 62);

    auto& button = c.AddComponentWith<ScenarioButton>([&](ScenarioButton& b) {
        b.LoadPanel = loadPanel;
        b.ScenarioId = listing.id;
        b.InfoDisplayer = info;
        // The info popup shows the subtitle when the listing has no description, so its text is
        // empty only when both are.
        b.Infos = {listing.title, listing.description.empty() ? listing.subtitle : listing.description};
        b.UninstallButton = uninstall;
        b.UninstallPopup = confirmation;
    });
    auto& row = c.AddComponentWith<ScenarioMenuRow>([&](ScenarioMenuRow& r) {
        r.scenario = button;
        r.playButton = play;
        r.playLabel = play.GetGameObject().Find("Text")->GetComponent<Text>();
        r.status = status;
        r.statusChip = chipImage;
        r.downloadBytes = listing.downloadBytes;
    });
    // The listeners below hold Refs and test them before use, so a click or event that comes after
    // its target is gone does nothing.
    Ref<ScenarioButton> buttonRef(button);
    Ref<ScenarioMenuRow> rowRef(row);
    Ref<ScenarioMenu> menuRef(&menu);
    // The press goes through the menu and not straight to the ScenarioButton, because Start must
    // first replace a database that can no longer be used.
    play.onClick.AddConfiguredListener([menuRef, rowRef] {
        if (menuRef && rowRef) menuRef->Start(*rowRef);
    });
    infoButton.onClick.AddConfiguredListener([buttonRef] {
        if (buttonRef) buttonRef->DisplayInfo();
    });
    uninstall.onClick.AddConfiguredListener([buttonRef] {
        if (buttonRef) buttonRef->UninstallButtonClicked();
    });
    // Removing the files changes what the card must offer, so the row reads the folder again and
    // goes back to download.
    button.onUninstalled.AddConfiguredListener([rowRef] {
        if (rowRef) rowRef->Refresh();
    });
    return {&row, &play};
}

// The panel over the list while a scenario starts: its title, the bar, the state text.
GameObject& BuildLoadingPanel(GameObject& canvas, ScenarioMenu& menu) {
    World& world = *canvas.GetWorld();
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world, key, builtIn); };
    RectTransform& panel = UI::CreateFill(canvas, "LoadPanel");
    UI::AddImage(panel, Color::Rgba8(12, 30, 38, 248));
    GameObject& p = panel.GetGameObject();
    RectTransform& window = UI::CreateRect(p, "Window", {0.5f, 0.5f}, {0, 0}, {1280, 980});
    UI::Rounded(UI::AddImage(window, kTeal), 56);
    GameObject& w = window.GetGameObject();
    Medal(w, "\u2193", {0.5f, 1}, {0, 0}, 220, kAccent);
    Label(w, "Heading", tr("loading-heading", "Préparation du parcours"), {0.5f, 1}, {0, -200}, {1160, 80}, 52, kSand);
    Text& title = Label(w, "ScenarioTitle", "", {0.5f, 1}, {0, -300}, {1160, 110}, 80, kCream, TextAnchor::MiddleCenter, true);
    title.bestFit = true;
    title.minSize = 52;
    menu.loadingTitle = title;

    Slider& bar = BuildSlider(w, "LoadingBar", {0.5f, 1}, {0, -470}, {1060, 60}, false);
    // The slider works in fractions from 0 to 1; the percent listener below multiplies by 100 and
    // depends on this range.
    bar.minValue = 0;
    bar.maxValue = 1;
    bar.GetGameObject().AddComponent<BarLoader>();
    menu.bar = bar;
    Text& percent = Label(w, "Percent", "0 %", {0.5f, 1}, {0, -560}, {400, 70}, 50, kSand, TextAnchor::MiddleCenter, true);
    // The label follows the slider's own change event, so whatever moves the bar need not know
    // about the text. A value of 0.427 reads "43 %", and the clamp keeps the text within 0 and
    // 100.
    bar.onValueChanged.AddConfiguredListener([p = Ref<Text>(percent)](float v) {
        if (p) p->text = std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100))) + " %";
    });

    RectTransform& pill = UI::CreateRect(w, "State", {0.5f, 1}, {0, -680}, {1060, 110});
    UI::Rounded(UI::AddImage(pill, kCream), 55).raycastTarget = false;
    RectTransform& stateRect = UI::CreateFill(pill.GetGameObject(), "Text", 10);
    Text& stateText = UI::AddText(stateRect, tr("loading-state-0", "Préparation..."), 50, TextAnchor::MiddleCenter, kInk);
    stateText.fontStyle = FontStyle::Bold;
    stateText.bestFit = true;
    stateText.minSize = 36;
    // The texts are in state order, 0 to 3, so their positions matter. The label already carries
    // the first one from its creation.
    stateRect.GetGameObject().AddComponentWith<UIScenarioDatabaseStateTextInfo>([&](UIScenarioDatabaseStateTextInfo& s) {
        s.texts = {tr("loading-state-0", "Préparation..."), tr("loading-state-1", "Recherche de mises à jour..."),
                   tr("loading-state-2", "Téléchargement des fichiers..."), tr("loading-state-3", "Prêt ! Bonne aventure")};
    });
    Label(w, "Hint", tr("loading-hint", "Tout reste sur l'appareil : le parcours se jouera ensuite sans connexion."), {0.5f, 0}, {0, 110},
          {1100, 120}, 42, Color::Rgba8(200, 214, 216));
    // Built hidden; each card's ScenarioButton receives this same object as its LoadPanel.
    p.SetActive(false);
    return p;
}

// The order of the steps matters. The loading panel fills menu.bar and menu.loadingTitle, the
// popups must exist before the cards that refer to them, and PrepareDatabase comes last because it
// reads the menu's popup, bar and rows.
void Build(Engine::Scene& scene) {
    World& world = scene.GetWorld();
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world, key, builtIn); };
    MenuServices* services = MenuServices::Of(world);
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    // The menu is held upright, whatever the scene before it (a landscape game left through the
    // in-scene menu), and scaled on its width so that a card's buttons never overlap.
    OrientScene(canvas, ScreenOrientation::Portrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), kNight);
    // Two soft discs behind the title give the screen some depth.
    RectTransform& glowA = UI::CreateRect(root, "GlowA", {0, 1}, {160, -120}, {900, 900});
    UI::AddImage(glowA, Color::Rgba8(44, 92, 104, 120), Shapes::Disc(512)).raycastTarget = false;
    RectTransform& glowB = UI::CreateRect(root, "GlowB", {1, 1}, {-80, -380}, {620, 620});
    UI::AddImage(glowB, Color::Rgba8(44, 92, 104, 70), Shapes::Disc(512)).raycastTarget = false;

    Label(root, "Title", "Rovanter", {0.5f, 1}, {0, -170}, {1300, 170}, 150, kCream, TextAnchor::MiddleCenter, true);
    Text& subtitle = Label(root, "Subtitle", tr("menu-subtitle", "Choisissez votre aventure"), {0.5f, 1}, {0, -290}, {1300, 80}, 58, kAccent,
                           TextAnchor::MiddleCenter, true);
    // The invitation again for a reader of the other language; none when it would repeat the first.
    Text& other = Label(root, "SubtitleEnglish", tr("menu-subtitle-other", "Choose your adventure"), {0.5f, 1}, {0, -365}, {1300, 60}, 42,
                        Color::Rgba8(170, 196, 200));
    if (other.text == subtitle.text) other.GetGameObject().SetActive(false);

    auto& menu = root.AddComponent<ScenarioMenu>();
    ScrollRect& list = UI::CreateScrollView(root, "List", {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* listRect = list.GetComponent<RectTransform>();
    listRect->Stretch();
    // Keeps 450 units free at the top, where the last subtitle ends at 395, and 180 at the bottom,
    // where the footer reaches 125. The cards therefore scroll between the two texts without
    // covering them.
    listRect->SetOffsets({70, 180}, {-70, -450});
    // The list's own background is cleared so that the night colour and the discs show through.
    list.GetComponent<Image>()->color = Color::Clear();
    GameObject& content = list.content->GetGameObject();
    if (auto* layout = content.GetComponent<VerticalLayoutGroup>()) {
        layout->spacing = 48;
        layout->padding = {0, 0, 10, 40};
    }

    Label(root, "Footer", tr("menu-footer", "Un parcours téléchargé se joue ensuite sans connexion."), {0.5f, 0}, {0, 90}, {1300, 70}, 40,
          Color::Rgba8(150, 176, 180));
    GameObject& loadPanel = BuildLoadingPanel(root, menu);
    ::InfoPopup& info = BuildInfoPopup(root);
    ::ConfirmationPopup& confirmation = BuildConfirmationPopup(root, "UninstallPopup", tr("uninstall-confirm", "Désinstaller"), tr("uninstall-cancel", "Annuler"));
    menu.loadPanel = loadPanel;
    menu.infoPopup = info;

    // A named vector, so that both sides of the choice below are existing objects: listings refers
    // to one of them without copying, and stays valid to the end of the function.
    const std::vector<ScenarioListing> empty;
    const auto& listings = services ? services->settings.scenarios : empty;
    for (const ScenarioListing& listing : listings) {
        RowParts parts = BuildRow(content, listing, menu, info, confirmation, loadPanel);
        menu.rows.emplace_back(parts.row);
    }
    if (listings.empty())
        Label(content, "Empty", tr("menu-empty", "Aucun parcours n'est proposé pour le moment."), {0.5f, 1}, {0, 0}, {0, 200}, 54, kSand);

    // A start-up that stopped leaves its notice; closing the notice gives the list back.
    if (Button* ok = info.GetGameObject().Find("Window/OkButton")->GetComponent<Button>())
        ok->onClick.AddConfiguredListener([panel = Ref<GameObject>(&loadPanel)] {
            // The same popup also shows scenario descriptions, so OK is often pressed with no
            // loading panel open; nothing is to be done then.
            if (!panel || !panel->ActiveSelf()) return;
            // Asked before Instance(), which PrepareDatabase also uses to obtain a new database;
            // closing a notice should not bring one into being.
            if (!ScenarioDataBase::IsAvailable()) return;
            // The panel goes away only for a start-up that has stopped; one still running keeps it
            // over the list. The stopped database stays until the next press, when PrepareDatabase
            // replaces it.
            if (ScenarioDataBase* db = ScenarioDataBase::Instance(); db && db->StartupStopped()) panel->SetActive(false);
        });

    ScenarioDataBase* db = menu.PrepareDatabase();
    // PrepareDatabase sets the rows too, but returns early when it gets no database; this loop
    // then gives them the null result as well.
    for (auto& row : menu.rows)
        if (row && row->scenario) row->scenario->DataBase = db;
}

// Each system is added only when the world lacks it, so calling this twice is harmless and
// services installed earlier are kept. In that case the settings passed here do not replace those
// already held.
void InstallServices(World& world, const Settings& settings) {
    if (world.GetSystem<PlatformServices>() == nullptr) {
        auto& services = world.AddSystem<PlatformServices>();
        services.reachability = std::make_shared<DesktopReachability>(settings.platformBase, settings.offline);
        services.persistentData = std::make_shared<DesktopPersistentDataFolder>(settings.dataDir);
        services.screenSleep = std::make_shared<DesktopScreenSleep>();
        services.desktopFolder = XdgDesktopDir();
    }
    if (world.GetSystem<HttpClient>() == nullptr) world.AddSystem<HttpClient>(settings.Http());
    if (MenuServices::Of(world) == nullptr) world.AddSystem<MenuServices>(settings);
}

}  // namespace

// Brings the card in line with the disk: label, colours, status and uninstall button follow one
// cached test. An interrupted download, with a folder but not both files, still offers download,
// yet its uninstall button stays active so the remains can be removed.
void ScenarioMenuRow::Refresh() {
    const auto data = PlatformServices::Of(GetWorld()).persistentData->Path();
    const int id = scenario ? scenario->ScenarioId : 0;
    cached_ = IsScenarioCached(data, id);
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(GetWorld(), key, builtIn); };
    if (Text* label = playLabel.Get()) label->text = cached_ ? tr("menu-play", "\u25B6  Jouer") : tr("menu-download", "\u2193  Télécharger");
    if (Button* b = playButton.Get()) b->GetComponent<Image>()->color = cached_ ? kGood : kAccent;
    // With a known size of 4,200,000 bytes and the built-in words the chip reads "À télécharger ·
    // 4,2 Mo"; without a size it shows only the words. A cached scenario shows no size.
    if (Text* s = status.Get()) {
        if (cached_) s->text = tr("menu-on-device", "\u2713 Sur l'appareil");
        else if (downloadBytes)
            s->text = tr("menu-to-download", "À télécharger") + " \u00B7 " +
                      FormatDownloadSize(*downloadBytes, {tr("size-kilo", "Ko"), tr("size-mega", "Mo"), tr("size-giga", "Go"), tr("size-decimal", ",")});
        else s->text = tr("menu-to-download", "À télécharger");
        s->color = cached_ ? Color::Rgba8(46, 120, 66) : kInkSoft;
    }
    if (Image* chip = statusChip.Get()) chip->color = cached_ ? Color::Rgba8(214, 238, 214) : kSand;
    // Nothing to remove for a scenario that is not on the device.
    if (scenario)
        if (Button* u = scenario->UninstallButton.Get()) u->SetInteractable(cached_ || std::filesystem::exists(data / std::to_string(id)));
}

void ScenarioMenu::Refresh() {
    for (auto& row : rows)
        if (row) row->Refresh();
}

// Returns a database that has not begun a start-up, or null when none can be had. One whose
// start-up stopped or whose state has left None is destroyed and replaced; an idle one is kept but
// configured again, since it may still refer to the popup and bar of an earlier menu scene.
ScenarioDataBase* ScenarioMenu::PrepareDatabase() {
    ScenarioDataBase* db = ScenarioDataBase::IsAvailable() ? ScenarioDataBase::Instance() : nullptr;
    if (db != nullptr && (db->StartupStopped() || db->state() != State::None)) {
        // Destroyed at once and not at the end of the frame, so that the Instance() call below
        // does not meet the old database.
        GetWorld().DestroyImmediate(&db->GetGameObject());
        db = nullptr;
    }
    const bool fresh = db == nullptr;
    if (fresh) db = ScenarioDataBase::Instance();
    if (db == nullptr) return nullptr;
    ConfigureDatabase(*db, GetWorld(), *this);
    // Components that follow the start-up join the new database.
    if (fresh) {
        for (auto* t : GetWorld().FindObjectsOfType<UIScenarioDatabaseStateTextInfo>(true)) t->Rejoin();
        for (auto* h : GetWorld().FindObjectsOfType<ScenarioDatabaseEventHandler>(true)) h->Rejoin();
    }
    // Each card keeps its own reference to the database, so after a replacement they must all be
    // moved to the new one before a click is passed on.
    for (auto& row : rows)
        if (row && row->scenario) row->scenario->DataBase = db;
    return db;
}

// The database is prepared first because ClickOnButton works with the one stored in the button.
// Title and bar are reset before the click too, so the panel does not open with the previous
// scenario's name or progress.
void ScenarioMenu::Start(ScenarioMenuRow& row) {
    ScenarioButton* button = row.scenario.Get();
    if (button == nullptr) return;
    PrepareDatabase();
    if (Text* t = loadingTitle.Get()) t->text = button->Infos.Title;
    if (Slider* b = bar.Get()) b->SetValue(0);
    button->ClickOnButton();
}

// Acts on the first row only. Returns false for an unknown view, without a menu in the world, or
// when there is no living first row.
bool OpenMenuView(World& world, std::string_view view) {
    auto* menu = world.FindObjectOfType<ScenarioMenu>();
    if (menu == nullptr || menu->rows.empty() || !menu->rows.front()) return false;
    ScenarioMenuRow& row = *menu->rows.front();
    if (view == "loading") {
        menu->Start(row);
        return true;
    }
    if (!row.scenario) return false;
    if (view == "info") {
        row.scenario->DisplayInfo();
        return true;
    }
    if (view == "uninstall") {
        row.scenario->UninstallButtonClicked();
        return true;
    }
    return false;
}

// Services go in before the scenes are registered, because Build looks up MenuServices in the
// world for its list of scenarios.
void RegisterMenuScenes(World& world, const Settings& settings) {
    InstallServices(world, settings);
    world.RegisterScene({kMenuSceneName, "Scenes/Menu.scene", Build});
    RegisterEndScreenPreviewScene(world);
}

}  // namespace Rovanter
