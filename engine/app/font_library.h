// The fonts of the SDL front end: one regular and one bold TrueType file (data/fonts), opened
// once per pixel size and style and kept open, because opening a face costs far more than
// drawing with it. Italic is synthesised by the rasteriser's slant, which is how the bundled
// family is used on phones too.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class FontLibrary {
public:
    // Paths to the regular and bold faces; a missing bold face falls back to synthesised bold.
    FontLibrary(std::string regularPath, std::string boldPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The bundled faces under a data folder ("<dir>/fonts/DejaVuSans.ttf").
    static std::string DefaultDataDirectory();

    bool Ok() const { return ok_; }
    // A face at a pixel size (clamped to 1..1024); none when no font could be opened.
    TTF_Font* Get(int pixelSize, bool bold, bool italic);

private:
    std::string regular_, bold_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    bool ok_ = false;
    bool started_ = false;
};

}  // namespace Engine
