/*
 * Builds the settings by laying sources over one another: built-in defaults, the settings file,
 * environment variables, then command-line flags, with the later source winning. Most values pass
 * through one shared checker, which stores a good value; for a bad one it adds a message and
 * leaves what an earlier source had set. Loading therefore carries on after a mistake and returns
 * the settings together with the messages, which the caller has to look at. The access token goes
 * its own way: it comes from the environment or a token file, and an entry for it in the settings
 * file is refused.
 */
#include "engine/platform/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/net/url_origin.h"
#include "engine/platform/folders.h"

namespace Engine {
namespace {

constexpr const char* kTokenVariable = "ROVANTER_TOKEN";

// Cuts blanks and line ends from both sides only: "  a b " has its first kept character at 2 and
// its last at 4, so 3 characters, "a b", remain. Text of nothing but blanks gives an empty string.
std::string Trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Accepts the text only if the whole of it is one number above zero that fits T. "250" passes;
// "250ms" fails because parsing stops before the end, "0" fails the sign test, and empty text or
// an overflow sets the error code. Blanks and a leading '+' are not skipped, so callers trim first
// where they want to allow blanks.
template <class T>
std::optional<T> PositiveNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Returns at least one field, even for an empty value, which is why the caller may read fields[0]
// unchecked. Empty fields are kept so that positions hold: "3 | Park | | text" gives "3", "Park",
// "" and "text".
std::vector<std::string> SplitFields(const std::string& value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = value.find('|', start);
        fields.push_back(Trim(std::string_view(value).substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

// Applies one textual value from a named source; shared by the file and the environment.
class Applier {
public:
    // Keeps references, so the settings and the error list must outlive this object. One object
    // serves all the sources of a load.
    Applier(Settings& s, std::vector<std::string>& errors) : s_(s), errors_(errors) {}

    // "ID | title | subtitle | description | picture | bytes"; the first entry read replaces the
    // built-in list.
    void Scenario(const std::string& value, const std::string& where) {
        const auto fields = SplitFields(value);
        ScenarioListing entry;
        const auto id = PositiveNumber<int>(fields[0]);
        // The size is tested before fields[1] is read, since a value without a bar has only one
        // field.
        if (!id || fields.size() < 2 || fields[1].empty()) {
            errors_.push_back(where + ": expected scenario = ID | title [| subtitle | description | picture | bytes]");
            return;
        }
        if (fields.size() > 6) {
            errors_.push_back(where + ": a scenario has at most six fields separated by |");
            return;
        }
        entry.id = *id;
        entry.title = fields[1];
        if (fields.size() > 2) entry.subtitle = fields[2];
        if (fields.size() > 3) entry.description = fields[3];
        if (fields.size() > 4) entry.picture = fields[4];
        // An empty size field means that no size is given, so downloadBytes keeps its default; any
        // other text has to be a valid number.
        if (fields.size() > 5 && !fields[5].empty()) {
            auto bytes = PositiveNumber<std::uint64_t>(fields[5]);
            if (!bytes) {
                errors_.push_back(where + ": the download size must be a positive whole number of bytes");
                return;
            }
            entry.downloadBytes = *bytes;
        }
        // This comes after the checks above, so a malformed entry does not wipe the built-in list.
        // The flag makes the clearing happen once; later entries are added to those already read.
        if (!listedFromSource_) s_.scenarios.clear();
        listedFromSource_ = true;
        // The search runs after the clearing, so a listed scenario may reuse the id of a built-in
        // one. Of two listed entries with the same id the first stays.
        for (const auto& other : s_.scenarios)
            if (other.id == entry.id) {
                errors_.push_back(where + ": scenario " + std::to_string(entry.id) + " is listed twice");
                return;
            }
        s_.scenarios.push_back(std::move(entry));
    }

    // Returns false for an unknown key.
    bool Apply(const std::string& key, const std::string& value, const std::string& where) {
        // The comma operator runs the setter and then returns true, so true means that the key is
        // known, not that the value was accepted. A refused value shows up only in the error list.
        if (key == "platform") return Platform(value, where), true;
        if (key == "ca_file") return s_.caFile = value, true;
        if (key == "data_dir") return s_.dataDir = value, true;
        if (key == "connect_timeout_ms") return Number(s_.connectTimeoutMs, value, where), true;
        if (key == "low_speed_time_s") return Number(s_.lowSpeedTimeSeconds, value, where), true;
        if (key == "max_file_bytes") return Number(s_.maxFileBytes, value, where), true;
        if (key == "max_picture_side") return Number(s_.maxPictureSide, value, where), true;
        if (key == "picture_budget_bytes") return Number(s_.pictureBudgetBytes, value, where), true;
        if (key == "scenario") return Scenario(value, where), true;
        if (key == "tile_url") return TileUrl(value, where), true;
        if (key == "steady_geofence") return Boolean(s_.steadyGeofence, value, where), true;
        if (key == "gpsd") return Gpsd(value, where), true;
        if (key == "test_mode_fingers") return Fingers(value, where), true;
        return false;
    }

    // The map checks the whole template before any request; here only what it talks to.
    void TileUrl(const std::string& value, const std::string& where) {
        auto origin = UrlOrigin::Parse(value);
        // An empty value passes and clears an address set by an earlier source.
        if (!value.empty() && (!origin || (origin->scheme != "http" && origin->scheme != "https" && origin->scheme != "file"))) {
            errors_.push_back(where + ": the tile address must be an http, https or file URL: " + value);
            return;
        }
        s_.tileUrl = value;
    }

    void Boolean(bool& target, const std::string& value, const std::string& where) {
        std::string lower;
        for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true") target = true;
        else if (lower == "false") target = false;
        else errors_.push_back(where + ": expected true or false, got \"" + value + "\"");
    }

    // Six counts of 1 to 10 fingers, separated by commas; two phases in a row differ.
    void Fingers(const std::string& value, const std::string& where) {
        // Counts are gathered in a local array, so a bad list leaves the old setting whole.
        std::array<int, 6> counts{};
        std::size_t n = 0, at = 0;
        bool ok = true;
        // The test is "at <= size" so that a trailing comma still yields one last, empty piece,
        // which is refused. After the final piece the comma position is the size itself, and at
        // moves one past it, ending the loop.
        while (ok && at <= value.size()) {
            const std::size_t comma = std::min(value.find(',', at), value.size());
            auto count = PositiveNumber<int>(Trim(value.substr(at, comma - at)));
            // The order matters: count is tested before it is read, and n before it is used as an
            // index, so a seventh number fails instead of writing past the array. "2,3,2,3,2,3" is
            // fine because only neighbours are compared; "2,2,3,4,5,6" stops at the second 2.
            ok = count && *count <= 10 && n < counts.size() && (n == 0 || counts[n - 1] != *count);
            if (ok) counts[n++] = *count;
            at = comma + 1;
        }
        if (!ok || n != counts.size()) {
            errors_.push_back(where + ": expected six finger counts of 1 to 10, each unlike the one before, got \"" + value + "\"");
            return;
        }
        s_.testModeFingers = counts;
    }

    // host:port, each a plain name or number: the value is handed to libgps as it is.
    void Gpsd(const std::string& value, const std::string& where) {
        const auto colon = value.rfind(':');
        const std::string host = colon == std::string::npos ? value : value.substr(0, colon);
        // Without a colon the whole value is the host and gpsd's standard port is used:
        // "gps.local" is stored as "gps.local:2947". A colon with nothing after it gives an empty
        // port, which is refused.
        const std::string port = colon == std::string::npos ? "2947" : value.substr(colon + 1);
        // A DNS name has at most 253 characters. Colons and brackets are not allowed, so an IPv6
        // address cannot be given here.
        const bool hostOk = !host.empty() && host.size() < 254 && std::all_of(host.begin(), host.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        });
        const auto portNumber = PositiveNumber<long>(port);
        // An empty value skips the checks and stores an empty setting, which lets a later source
        // undo an earlier one.
        if (!value.empty() && (!hostOk || !portNumber || *portNumber > 65535)) {
            errors_.push_back(where + ": expected HOST:PORT for gpsd, got \"" + value + "\"");
            return;
        }
        s_.gpsd = value.empty() ? std::string() : host + ":" + port;
    }

    void Platform(const std::string& value, const std::string& where) {
        auto origin = UrlOrigin::Parse(value);
        if (!origin || (origin->scheme != "http" && origin->scheme != "https" && origin->scheme != "file")) {
            errors_.push_back(where + ": the platform must be an http, https or file URL: " + value);
            return;
        }
        // Endpoints are appended with their own "/".
        std::string base = value;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        // Slashes at the end are gone by now: a base ending in "/app//" is stored ending in
        // "/app".
        s_.platformBase = base;
    }

    template <class T>
    void Number(T& target, const std::string& value, const std::string& where) {
        // Parsing as the target's own type means that a number too large for it is refused, not
        // cut down. On refusal the target keeps its earlier value.
        if (auto n = PositiveNumber<T>(value)) target = *n;
        else errors_.push_back(where + ": expected a positive whole number, got \"" + value + "\"");
    }

private:
    Settings& s_;
    std::vector<std::string>& errors_;
    // Set by the first valid scenario entry and never reset, so the built-in list is dropped at
    // most once in a load.
    bool listedFromSource_ = false;
};

void ReadFile(const std::filesystem::path& path, Applier& applier, std::vector<std::string>& errors) {
    std::error_code ec;
    // With an error code the test does not throw; a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(path, ec)) return;  // no settings file: defaults
    std::ifstream in(path);
    if (!in) {
        errors.push_back("cannot read the settings file " + path.string());
        return;
    }
    std::string line;
    // The count goes up in the loop header, so blank lines, comments and refused lines are counted
    // too and messages carry the true line number.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const std::string where = path.string() + ":" + std::to_string(number);
        // Only the first '=' splits the line, so a value may contain more of them: "tile_url =
        // a?b=c" gives the value "a?b=c". A '#' further along the line likewise stays part of the
        // value.
        auto eq = text.find('=');
        if (eq == std::string::npos) {
            errors.push_back(where + ": expected key = value");
            continue;
        }
        std::string key = Trim(text.substr(0, eq));
        std::string value = Trim(text.substr(eq + 1));
        // Caught before Apply, which would call the key unknown. The message leaves the value out
        // so that the token is not repeated in the error list.
        if (key == "token" || key == "access_token") {
            errors.push_back(where + ": the access token is read only from " + kTokenVariable + " or --token-file");
            continue;
        }
        if (!applier.Apply(key, value, where)) errors.push_back(where + ": unknown setting \"" + key + "\"");
    }
}

std::optional<std::string> ReadTokenFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back("cannot read the token file " + path.string());
        return std::nullopt;
    }
    std::stringstream content;
    content << in.rdbuf();
    // Trimming removes the line end that editors put after the last line, so an ordinary one-line
    // file passes the line break test below.
    std::string token = Trim(content.str());
    if (token.empty()) {
        errors.push_back("the token file " + path.string() + " is empty");
        return std::nullopt;
    }
    // A line break inside the value would end the header and start another one.
    if (token.find_first_of("\r\n") != std::string::npos) {
        errors.push_back("the token file " + path.string() + " holds more than one line");
        return std::nullopt;
    }
    return token;
}

// Maps each variable to the settings key it stands for. Both the gathering of the environment and
// its use in LoadSettings walk this table, so one row is enough for a new variable. The key must
// be one that Apply knows, because LoadSettings ignores its answer there. The scenario list and
// the finger counts have no row and can be set only in the file.
const std::pair<const char*, const char*> kVariables[] = {
    {"ROVANTER_PLATFORM", "platform"},
    {"ROVANTER_CA_FILE", "ca_file"},
    {"ROVANTER_DATA_DIR", "data_dir"},
    {"ROVANTER_CONNECT_TIMEOUT_MS", "connect_timeout_ms"},
    {"ROVANTER_LOW_SPEED_TIME_S", "low_speed_time_s"},
    {"ROVANTER_MAX_FILE_BYTES", "max_file_bytes"},
    {"ROVANTER_MAX_PICTURE_SIDE", "max_picture_side"},
    {"ROVANTER_PICTURE_BUDGET_BYTES", "picture_budget_bytes"},
    {"ROVANTER_TILE_URL", "tile_url"},
    {"ROVANTER_STEADY_GEOFENCE", "steady_geofence"},
    {"ROVANTER_GPSD", "gpsd"},
};

}  // namespace

std::vector<ScenarioListing> DefaultScenarioListings() {
    // One row per bundled demo scenario, in menu order: id, title, subtitle, description.
    struct Row {
        int id;
        const char* title;
        const char* subtitle;
        const char* description;
    };
    // Neighbouring string pieces join into one description, so each piece needs its own space at
    // the break. The blank line made by "\n\n" parts the French text from the English.
    static const Row kRows[] = {
        {1, "Le parc", "A treasure hunt across the park",
         "Suivez la carte d'étape en étape à travers le parc : énigmes, jeux et trésors vous attendent à chaque "
         "lieu. Comptez une heure de promenade.\n\nFollow the map from stage to stage across the park."},
        {2, "Le cabinet des curiosités", "Puzzles to play in any order",
         "Des épreuves à jouer dans l'ordre de votre choix, sans carte ni déplacement : idéal pour une pause "
         "ou un jour de pluie.\n\nChallenges to play in any order, wherever you are."},
        {3, "L'atelier du photographe", "Picture puzzles in an old photo studio",
         "L'album de Mme Lumière s'est mélangé : retrouvez les paires, les bonnes photos et les détails qui ont "
         "changé pour le remettre en ordre.\n\nPut the old photographer's album back in order."},
        {4, "L'atelier de l'horloger", "Drag, turn and trace to wake the great clock",
         "L'horloger a laissé son atelier en désordre : rangez ses outils, reliez, tournez et tracez pour remettre "
         "la grande horloge en marche.\n\nTidy the clockmaker's workshop and start the great clock again."},
        {5, "Le secret de l'horloger", "Riddles, locks and a maze in a clockmaker's house",
         "Crochetez le coffre de l'horloger, répondez à ses énigmes, déchiffrez son billet et trouvez la sortie du "
         "labyrinthe de buis pour percer son secret.\n\nPick locks, answer riddles and find your way through the maze."},
        {6, "La fête au château", "Skill games at the castle fair",
         "Lance-pierre, verger, dragon et miroirs : quatre épreuves d'adresse pour gagner la clef de la crypte. "
         "Comptez un quart d'heure.\n\nFour skill games at the castle fair."},
        {7, "Le festival du moulin", "Music, reflexes and a breath of wind",
         "Le meunier prépare le festival : faites sonner les cloches, jouez au piano, chassez les taupes du potager "
         "et soufflez sur les feuilles mortes.\n\nHelp the miller get the village festival ready."},
        {8, "La lettre du phare", "A story told by the lighthouse keeper",
         "La gardienne du phare vous raconte, en paroles et en bande dessinée, l'histoire d'une lettre que la mer "
         "a gardée des années.\n\nThe lighthouse keeper tells the story of a letter the sea kept for years."},
        {9, "L'auberge du Vieux Tonneau", "A sliding puzzle and two recipes at the village inn",
         "Dégagez la charrette de la cave encombrée, puis cuisinez avec l'aubergiste : la soupe du pêcheur se fait "
         "dans l'ordre, le gâteau aux pommes comme on veut.\n\nClear the inn's cellar and cook two recipes."},
        {10, "L'atelier de l'image", "A souvenir photo and a colouring page",
         "Prenez-vous en photo dans le cadre doré du photomaton, puis mettez en couleurs le phare du port : deux "
         "souvenirs à garder dans vos images.\n\nA souvenir photo in a golden frame, then a lighthouse to colour in."},
        {11, "L'affiche du musée", "A poster that comes alive through the camera",
         "Cherchez l'affiche du phare dans le hall du musée et visez-la avec la caméra : elle s'anime, et le guide "
         "en sort pour vous parler.\n\nFind the museum's poster and point the camera at it: it comes alive."},
    };
    std::vector<ScenarioListing> listings;
    for (const Row& row : kRows) {
        // The reference is good only until the next emplace_back, which may move the elements; it
        // is taken afresh on each turn.
        ScenarioListing& listing = listings.emplace_back();
        listing.id = row.id;
        listing.title = row.title;
        listing.subtitle = row.subtitle;
        listing.description = row.description;
    }
    return listings;
}

// Copies the network part of the settings; the limit on file size becomes the limit on a response
// body. The token is not copied, so a caller that needs it takes it from the settings.
HttpSettings Settings::Http() const {
    HttpSettings http;
    http.platformBase = platformBase;
    http.caFile = caFile;
    http.connectTimeoutMs = connectTimeoutMs;
    http.lowSpeedTimeSeconds = lowSpeedTimeSeconds;
    http.maxBodyBytes = maxFileBytes;
    return http;
}

Environment ProcessEnvironment() {
    Environment env;
    for (auto [name, key] : kVariables) {
        (void)key;
        // A variable that is set but empty is kept, unlike one that is unset: an empty
        // ROVANTER_CA_FILE clears the path from the settings file, and an empty
        // ROVANTER_CONNECT_TIMEOUT_MS is reported as a bad number.
        if (const char* v = std::getenv(name)) env[name] = v;
    }
    if (const char* v = std::getenv(kTokenVariable)) env[kTokenVariable] = v;
    return env;
}

std::filesystem::path DefaultSettingsFile() { return XdgConfigHome() / "rovanter" / "settings"; }

// The order of the blocks is the order of precedence, so moving one changes which source wins.
LoadedSettings LoadSettings(const SettingsSources& sources) {
    LoadedSettings out;
    Settings& s = out.settings;
    // The bundled demo is the starting value and stays in place when no source gives a valid
    // platform.
    s.platformBase = "file://" + DemoPlatformFolder().string();
    Applier applier(s, out.errors);

    if (sources.file) ReadFile(*sources.file, applier, out.errors);

    // The variable's name serves as the source in messages. Values are passed on untrimmed, unlike
    // those from the file, so a blank around a number makes it invalid.
    for (auto [name, key] : kVariables)
        if (auto it = sources.environment.find(name); it != sources.environment.end())
            applier.Apply(key, it->second, name);
    if (auto it = sources.environment.find(kTokenVariable); it != sources.environment.end()) {
        // Blanks at the ends are dropped, but a line break inside is refused for the same reason
        // as in a token file. The token is then left as it was.
        std::string token = Trim(it->second);
        if (token.find_first_of("\r\n") != std::string::npos)
            out.errors.push_back(std::string(kTokenVariable) + " holds more than one line");
        else
            s.token = token;
    }

    const SettingsOverrides& f = sources.flags;
    if (f.platformBase) applier.Platform(*f.platformBase, "--platform");
    if (f.caFile) s.caFile = *f.caFile;
    if (f.dataDir) s.dataDir = *f.dataDir;
    // Numbers are turned back into text so that flags meet the same checks as the other sources: a
    // 0 becomes "0" and is refused with the flag's name in the message.
    if (f.connectTimeoutMs) applier.Number(s.connectTimeoutMs, std::to_string(*f.connectTimeoutMs), "--connect-timeout-ms");
    if (f.lowSpeedTimeSeconds) applier.Number(s.lowSpeedTimeSeconds, std::to_string(*f.lowSpeedTimeSeconds), "--low-speed-time-s");
    if (f.maxFileBytes) applier.Number(s.maxFileBytes, std::to_string(*f.maxFileBytes), "--max-file-bytes");
    if (f.maxPictureSide) applier.Number(s.maxPictureSide, std::to_string(*f.maxPictureSide), "--max-picture-side");
    if (f.pictureBudgetBytes)
        applier.Number(s.pictureBudgetBytes, std::to_string(*f.pictureBudgetBytes), "--picture-budget-bytes");
    // A token file replaces the token from the environment, but only if it could be read and holds
    // a single line; otherwise the earlier token stays.
    if (f.tokenFile)
        if (auto token = ReadTokenFile(*f.tokenFile, out.errors)) s.token = *token;
    if (f.tileUrl) applier.TileUrl(*f.tileUrl, "--tile-url");
    if (f.gpsd) applier.Gpsd(*f.gpsd, "--gpsd");
    if (f.locationFile) s.locationFile = *f.locationFile;
    if (f.locationSpeed) {
        // The factor 1000 itself is accepted and 0 is not; NaN and infinities are refused. After a
        // refusal the default speed stays.
        if (std::isfinite(*f.locationSpeed) && *f.locationSpeed > 0 && *f.locationSpeed <= 1000) s.locationSpeed = *f.locationSpeed;
        else out.errors.push_back("--location-speed: expected a factor above 0 and at most 1000");
    }
    // Assigned without a test because no other source can set it.
    s.offline = f.offline;
    if (f.cameraFile) {
        std::error_code ec;
        // A folder or a missing path fails here and is reported at load time; the location file
        // above is taken without such a check.
        if (std::filesystem::is_regular_file(*f.cameraFile, ec))
            s.cameraFile = *f.cameraFile;
        else
            out.errors.push_back("--camera: no such file: " + f.cameraFile->string());
    }
    return out;
}

// Loads for the running process. The other overload takes its file and environment from the
// caller, so it can be run without touching the real ones.
LoadedSettings LoadSettings(const SettingsOverrides& flags) {
    return LoadSettings(SettingsSources{DefaultSettingsFile(), ProcessEnvironment(), flags});
}

}  // namespace Engine
