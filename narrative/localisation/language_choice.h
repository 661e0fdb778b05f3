// The interface language as the player sees and sets it: the string tables loaded at start-up
// (the choice kept from last time, else the device's language), and the language list built
// into a settings window, which switches every label at once and keeps the choice.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "narrative/localisation/language_drop_down.h"

namespace Orvik::Utility {

// P/"interface_language": the code chosen in the settings ("fr" or "en").
std::filesystem::path LanguageChoiceFile(Engine::World& world);
std::optional<std::string> LoadLanguageChoice(Engine::World& world);
bool SaveLanguageChoice(Engine::World& world, const std::string& code);

// Makes the world's string-table holder and loads the interface language; false when no table
// could be read (labels then keep the texts they were built with).
bool StartInterfaceLanguage(Engine::World& world);

// The text of a key when a table is loaded, else `builtIn` (a scene built without tables, as in
// tests and tools, keeps its own French).
std::string InterfaceText(Engine::World& world, std::string_view key, std::string_view builtIn);
// The same for a text only some tables may carry (a game's own tutorial): `builtIn` unless a
// table has the key.
std::string InterfaceTextIfAny(Engine::World& world, std::string_view key, std::string_view builtIn);
// The interface's language once a table is loaded ("fr", "en"); empty before.
std::string InterfaceLanguage(Engine::World& world);

struct LanguageChoiceLook {
    Engine::Color button = Engine::Color::Rgba8(44, 92, 104);
    Engine::Color text = Engine::Color::White();
    Engine::Color panel = Engine::Color::Rgba8(255, 251, 240);
    Engine::Color ink = Engine::Color::Rgba8(58, 42, 30);
};

// French and English in a drop-down at `position` (from the parent's top centre) of `size`; the
// list opens below the button. A choice loads its table and is kept for the next start.
LanguageDropDown& BuildLanguageChoice(Engine::GameObject& parent, Engine::Vector2 position, Engine::Vector2 size,
                                      const LanguageChoiceLook& look = {});

}  // namespace Orvik::Utility
