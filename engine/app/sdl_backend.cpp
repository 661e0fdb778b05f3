/*
 * Runs an SDL window as the world's screen, input source and frame clock. Create starts SDL, makes
 * the window and renderer, then the fonts and the drawer built on them; the destructor takes them
 * down in reverse. Per frame, PumpEvents turns window positions into screen positions through box_
 * and hands them to world.input, FrameDelta measures the step, and Present builds three draw
 * lists, draws them and paces the loop. PumpEvents and Present share sawEvent_, which tells the
 * pacer that input came, and box_, which both refit before using it.
 */
#include "engine/app/sdl_backend.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/app/font_library.h"
#include "engine/app/sdl_draw_list_renderer.h"
#include "engine/app/sdl_physics_overlay.h"
#include "engine/app/text_layout.h"
#include "engine/core/log.h"
#include "engine/render/frame_capture.h"
#include "engine/render/texture.h"
#include "engine/ui/world_sprites.h"

namespace Engine {
namespace {
constexpr float kPacedFrameSeconds = 1.0f / 60.0f;

// The largest window of the screen's shape that fits the desktop with room for decorations.
void DefaultWindowSize(Vector2 screen, int& width, int& height) {
    // Starts as the screen itself, so a failed query still leaves a sensible size: nine tenths of
    // the screen.
    SDL_Rect usable{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The tighter side decides, and the scale is capped at 1, so the window may shrink but is not
    // enlarged. A 1000 by 2000 screen on a 1920 by 1000 desktop gives ratios of 1.728 and 0.45,
    // hence a window of about 450 by 900.
    const float fit = std::min(0.9f * static_cast<float>(usable.w) / screen.x, 0.9f * static_cast<float>(usable.h) / screen.y);
    const float scale = std::min(1.0f, fit);
    width = std::max(1, static_cast<int>(screen.x * scale));
    height = std::max(1, static_cast<int>(screen.y * scale));
}

// The arrows and shift: walking a position on the desktop.
std::optional<Key> WalkingKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return std::nullopt;
    }
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(World& world, const SdlBackendOptions& options, std::string* error) {
    // Forms the message before the caller's locals are destroyed, so SDL_GetError still tells of
    // the failed call and not of something the destructor did.
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return std::unique_ptr<SdlBackend>();
    };
    // Touches and the mouse stay apart: the mouse is touch 0, fingers are fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Drawing in software, the window's pixels are shown as they are rather than through a GL
    // texture: that is what a machine without a GPU has, and it keeps GL out of the process.
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    if (options.software || (driver && SDL_strcmp(driver, "software") == 0)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");

    // Made only once SDL has started, because the destructor quits the same subsystems. Each
    // failure below returns while b owns what exists so far, and the destructor skips a null
    // window or renderer.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->options_ = options;
    b->orientation_ = options.orientation;
    const Vector2 screen = LogicalScreenSize(options.orientation);
    world.screen.orientation = options.orientation;
    world.screen.width = static_cast<int>(screen.x);
    world.screen.height = static_cast<int>(screen.y);
    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) DefaultWindowSize(screen, w, h);
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (b->window_ == nullptr) return fail("cannot open the window");
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (b->renderer_ == nullptr) {
        if (!options.software) Log::Warning(std::string("[SdlBackend] no GPU renderer, drawing in software: ") + SDL_GetError());
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (b->renderer_ == nullptr) return fail("cannot create a renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->renderer_, &info);
    // Paced by hand even with vsync: some renderers (the software one) report vsync and do not wait.
    b->paceByHand_ = options.frameLimit && options.fixedFrameSeconds <= 0;
    SDL_DisplayMode mode{};
    const bool known = SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(b->window_), 0), &mode) == 0;
    b->pacer_ = FramePacer(known && mode.refresh_rate > 0 ? mode.refresh_rate : 60);

    const std::string data = options.dataDirectory.empty() ? FontLibrary::DefaultDataDirectory() : options.dataDirectory;
    b->fonts_ = std::make_unique<FontLibrary>(data + "/fonts/DejaVuSans.ttf", data + "/fonts/DejaVuSans-Bold.ttf");
    b->measurer_ = std::make_unique<TtfTextMeasurer>(*b->fonts_);
    // The installed measurer is shared beyond this object, so it goes in only if the fonts loaded;
    // otherwise whichever measurer was current stays.
    if (b->fonts_->Ok()) TextMeasurer::Install(b->measurer_.get());
    b->drawer_ = std::make_unique<SdlDrawListRenderer>(b->renderer_, *b->fonts_);
    b->UpdateLetterbox(world);
    SDL_StartTextInput();
    Log::Info(std::string("[SdlBackend] window ") + std::to_string(w) + "x" + std::to_string(h) + ", renderer " + info.name);
    FrameCapture::Of(world).SetFrontEnd(true);  // this world is drawn: photos read its frames
    return b;
}

// Taken down against the order of creation, since the drawer and the measurer were built on the
// fonts, and the drawer on the renderer, which in turn needs its window.
SdlBackend::~SdlBackend() {
    // A measurer installed later by someone else is left in place; only this one is withdrawn,
    // before the object behind the pointer is freed.
    if (TextMeasurer::Current() == measurer_.get()) TextMeasurer::Install(nullptr);
    SDL_StopTextInput();
    drawer_.reset();  // its textures belong to the renderer
    measurer_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

// Recomputed on every call rather than on resize events, so that a resize, a move to another
// display or a turn is picked up without a handler for each. An output of zero size leaves the
// logical screen at its last shape.
void SdlBackend::UpdateLetterbox(World& world) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Vector2 output{static_cast<float>(ow), static_cast<float>(oh)};
    // The screen takes the window's shape, so the canvases lay out in the size the player sees.
    if (ow > 0 && oh > 0) {
        const Vector2 screen = ScreenForWindow(output, world.screen.orientation);
        world.screen.width = static_cast<int>(screen.x);
        world.screen.height = static_cast<int>(screen.y);
    }
    box_ = Letterbox::Fit({static_cast<float>(world.screen.width), static_cast<float>(world.screen.height)}, output);
}

Vector2 SdlBackend::WindowToScreen(float x, float y) const {
    // Window coordinates and drawable pixels differ on high-density displays.
    int ww = 1, wh = 1;
    // box_.output is in drawable pixels, so the ratio is the display's density: with a window 400
    // wide and an output of 800, x = 100 becomes 200 before the letterbox is undone. The floor of
    // 1 avoids dividing by zero.
    SDL_GetWindowSize(window_, &ww, &wh);
    const float rx = box_.output.x / static_cast<float>(std::max(ww, 1)), ry = box_.output.y / static_cast<float>(std::max(wh, 1));
    return box_.ToScreen({x * rx, y * ry});
}

// Only a finger going down may claim an id. A motion or lift of an unknown finger gets -1, which
// PumpEvents drops, so the world sees no move without its press.
int SdlBackend::TouchId(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Fingers get the smallest free id from 1 up, as a phone numbers them; 0 is the mouse.
    int id = 1;
    // Tries each id against the fingers in use: with 1 and 3 held down, 1 is taken and 2 is free,
    // so the new finger becomes 2.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [f, used] : fingers_) taken = taken || used == id;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

// The result tells PumpEvents whether the event is used up: true for the wheel and the right
// button, false for the left button, which it then handles as touch 0.
bool SdlBackend::SecondaryMouse(World& world, const SDL_Event& e) {
    // The wheel pinches and the right button turns, through the input's emulated fingers.
    switch (e.type) {
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        // SDL reports a flipped wheel with its sign reversed, so 1.5 flipped is passed on as -1.5.
        // preciseY keeps the fractions that smooth wheels and touchpads send.
        const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        world.input.Wheel(notches, WindowToScreen(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_RIGHT || e.button.which == SDL_TOUCH_MOUSEID) return false;
        rightDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        if (rightDown_) world.input.SecondaryDown(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        else world.input.SecondaryUp(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (rightDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
            world.input.SecondaryMove(WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return false;  // a left drag may be going on at the same time
    default: return false;
    }
}

bool SdlBackend::PumpEvents(World& world) {
    FollowScreenOrientation(world);
    UpdateLetterbox(world);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Set for each event, also for those the switch ignores, such as a window being uncovered;
        // Present hands it to the pacer and clears it.
        sawEvent_ = true;
        switch (e.type) {
        // The loop goes on after a quit, so events queued behind it still reach the world before
        // false is returned.
        case SDL_QUIT: open = false; break;
        case SDL_MOUSEWHEEL: SecondaryMouse(world, e); break;
        case SDL_MOUSEBUTTONDOWN:
            if (SecondaryMouse(world, e)) break;
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                world.input.PointerDown(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            SecondaryMouse(world, e);
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                world.input.PointerMove(0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (SecondaryMouse(world, e)) break;
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                world.input.PointerUp(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vector2 at = box_.ToScreen({e.tfinger.x * box_.output.x, e.tfinger.y * box_.output.y});
            const int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) world.input.PointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) world.input.PointerMove(id, at);
            else {
                world.input.PointerUp(id, at);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_TEXTINPUT: world.input.TextEntered(e.text.text); break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE: world.input.Backspace(); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: world.input.SubmitPressed(); break;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK: world.input.BackPressed(); break;
            case SDLK_SPACE: world.input.KeyDown(Key::Space); break;
            default:
                if (auto key = WalkingKey(e.key.keysym.sym)) world.input.KeyDown(*key);
                break;
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE) world.input.KeyUp(Key::Space);
            else if (auto key = WalkingKey(e.key.keysym.sym)) world.input.KeyUp(*key);
            break;
        default: break;
        }
    }
    return open;
}

float SdlBackend::FrameDelta() {
    if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t previous = lastCounter_;
    lastCounter_ = now;
    if (previous == 0) return kPacedFrameSeconds;
    // The counters are subtracted as integers and divided as doubles, since a float could not hold
    // a large counter exactly. With the default limit, a half-second stall comes back as 0.1.
    const float dt = static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(SDL_GetPerformanceFrequency()));
    return std::clamp(dt, 0.0f, options_.maxFrameSeconds);
}

void SdlBackend::Present(World& world) {
    // Refitted because the world may have turned, or the events resized the window, since
    // PumpEvents did it.
    UpdateLetterbox(world);
    BuildWorldDrawLists(world, worldBeneath_, worldAbove_);
    BuildDrawList(world, list_);
    // A screenshot or a kept frame needs pixels, so it forces drawing even when the picture has
    // not changed.
    const bool keep = !screenshotPath_.empty() || keepFrame_;
    // The debug overlay follows bodies that the draw lists do not show: it draws every frame.
    // Only a frame paced by hand may be skipped, so only then is the picture's signature taken.
    auto signature = [&] {
        // The two world layers are multiplied by different odd constants before the xor; without
        // that, equal layers would cancel out, and a sprite moving from beneath to above could go
        // unnoticed.
        return DrawListSignature(list_) ^ (DrawListSignature(worldBeneath_) * 0x9E3779B97F4A7C15ull) ^
               (DrawListSignature(worldAbove_) * 0xC2B2AE3D27D4EB4Full);
    };
    const bool changed = !paceByHand_ || options_.physicsDebug || pacer_.MustDraw(signature(), sawEvent_);
    sawEvent_ = false;
    if (changed || keep) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (!worldBeneath_.commands.empty()) drawer_->Draw(worldBeneath_, box_);
        drawer_->Draw(list_, box_);
        if (!worldAbove_.commands.empty()) drawer_->Draw(worldAbove_, box_);
        if (options_.physicsDebug) DrawPhysicsOverlay(renderer_, world, box_);

        // Pixels are read before presenting: after it the back buffer's contents are undefined.
        if (FrameCapture* capture = world.GetService<FrameCapture>(); capture && capture->Pending()) DeliverCapture(*capture);
        if (keep) {
            Screenshot shot;
            const bool read = ReadFrame(shot);
            if (!screenshotPath_.empty()) {
                screenshotOk_ = false;
                if (read) {
                    const auto png = EncodePNG(shot.width, shot.height, shot.rgba);
                    std::ofstream file(screenshotPath_, std::ios::binary);
                    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                    screenshotOk_ = !png.empty() && file.good();
                }
                if (screenshotOk_) Log::Info("[SdlBackend] screenshot saved to " + screenshotPath_);
                else Log::Error("[SdlBackend] cannot save the screenshot to " + screenshotPath_);
                // Set on failure too, so someone waiting for ScreenshotTaken gets an end and asks
                // ScreenshotOk for the outcome. Clearing the path keeps the next Present from
                // writing the file again.
                screenshotTaken_ = true;
                screenshotPath_.clear();
            }
            if (keepFrame_) kept_ = std::move(shot);
            keepFrame_ = false;
        }
        SDL_RenderPresent(renderer_);
    }
    // Runs for skipped frames too; without it a still picture would let the loop spin.
    if (paceByHand_) Pace();
}

// The time spent runs from the end of the previous Pace to now, so the frame's own work is taken
// off the wait; on the first call it is 0. Cutting to whole milliseconds rounds the wait down:
// 12.9 ms sleeps 12.
void SdlBackend::Pace() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent =
        presentedCounter_ == 0 ? 0 : static_cast<double>(SDL_GetPerformanceCounter() - presentedCounter_) / frequency;
    const auto waitMs = static_cast<int>(pacer_.WaitSeconds(spent) * 1000);
    // Idle, input ends the wait at once; otherwise the rest of the refresh period is slept.
    if (waitMs > 0 && pacer_.Idle()) SDL_WaitEventTimeout(nullptr, waitMs);
    else if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    presentedCounter_ = SDL_GetPerformanceCounter();
}

// The screen's part of the window, scaled back to the screen's own pixels when the window shows
// it larger or smaller, so a photo has the same size whatever the window.
void SdlBackend::DeliverCapture(FrameCapture& capture) {
    Screenshot shot;
    if (!ReadFrame(shot)) {
        capture.Deliver(nullptr);
        return;
    }
    const Rect view = box_.Viewport();
    const int w = std::max(1, static_cast<int>(std::lround(box_.screen.x)));
    const int h = std::max(1, static_cast<int>(std::lround(box_.screen.y)));
    auto picture = std::make_shared<Texture>(w, h);
    picture->name = "screen photo";
    auto out = picture->MutablePixels();
    for (int y = 0; y < h; ++y) {
        // Takes the source pixel under each target pixel's centre, hence the half: when the view
        // starts at 0 and is half the screen's height, row 3 reads (3 + 0.5) / 2 = 1.75, so row 1.
        // The clamp keeps rounding at the edges inside the frame.
        const int sy = std::clamp(static_cast<int>(view.y + (static_cast<float>(y) + 0.5f) * view.height / static_cast<float>(h)), 0, shot.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(static_cast<int>(view.x + (static_cast<float>(x) + 0.5f) * view.width / static_cast<float>(w)), 0, shot.width - 1);
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(shot.width) + static_cast<size_t>(sx)) * 4;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            std::copy_n(shot.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4, out.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    capture.Deliver(picture);
}

bool SdlBackend::ReadFrame(Screenshot& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("[SdlBackend] cannot read the frame: ") + SDL_GetError());
        return false;
    }
    return true;
}

// ---- turning the phone: a scene sets world.screen.orientation, the window follows.

void SdlBackend::SetOrientation(World& world, ScreenOrientation orientation) {
    world.screen.SetOrientation(orientation);
    FollowScreenOrientation(world);
    UpdateLetterbox(world);
}

void SdlBackend::FollowScreenOrientation(const World& world) {
    // orientation_ is the last one the window followed, so a window the player resizes by hand is
    // not turned back each frame.
    if (world.screen.orientation == orientation_) return;
    orientation_ = world.screen.orientation;
    TurnWindow(IsLandscape(orientation_));
}

void SdlBackend::TurnWindow(bool landscape) {
    // The window turns with the phone: its sides swap, so a 9:16 window becomes 16:9.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A 450 by 800 window turned to landscape becomes 800 by 450; one already wider than tall
    // stays, and a square one has no sides to swap.
    if ((w > h) != landscape && w != h) SDL_SetWindowSize(window_, h, w);
}

}  // namespace Engine
