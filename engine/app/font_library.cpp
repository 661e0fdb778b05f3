/*
 * Opens TrueType faces on demand and keeps them in a map that owns them until the destructor
 * closes them. The constructor settles which files can be used, and Get relies on that before it
 * opens anything.
 */
#include "engine/app/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

#ifndef ROVANTER_DATA_DIR
#define ROVANTER_DATA_DIR "data"
#endif

namespace Engine {

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : regular_(std::move(regularPath)), bold_(std::move(boldPath)) {
    // TTF_Init counts its users, so each library takes and later drops its own reference.
    if (TTF_Init() != 0) {
        Log::Error(std::string("[FontLibrary] cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    started_ = true;
    ok_ = std::filesystem::exists(regular_);
    if (!ok_) Log::Error("[FontLibrary] font not found: " + regular_);
    // An empty path tells Get to slant or thicken the regular face instead of opening a bold one.
    if (!std::filesystem::exists(bold_)) bold_.clear();
}

FontLibrary::~FontLibrary() {
    // Faces are closed first, because TTF_Quit may shut down the renderer they belong to.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (started_) TTF_Quit();
}

std::string FontLibrary::DefaultDataDirectory() {
    if (const char* dir = std::getenv("ROVANTER_DATA_DIR"); dir && *dir) return dir;
    return ROVANTER_DATA_DIR;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool italic) {
    if (!ok_) return nullptr;
    // Clamping before the key is made lets sizes 0 and -5 share the entry for 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const bool boldFace = bold && !bold_.empty();
    TTF_Font* font = TTF_OpenFont((boldFace ? bold_ : regular_).c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error(std::string("[FontLibrary] cannot open font: ") + TTF_GetError());
        return nullptr;
    }
    int style = TTF_STYLE_NORMAL;
    if (bold && !boldFace) style |= TTF_STYLE_BOLD;
    if (italic) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    fonts_[key] = font;
    return font;
}

}  // namespace Engine
