// 500 sprites a frame, drawn two ways in the same run on the software renderer under the
// offscreen video driver: through the engine (World::Step with the UI system, BuildDrawList and
// the SDL backend) and through a bare SDL loop of SDL_RenderCopy calls on the same pictures.
// Prints the time per frame of each and their ratio; the engine should stay within 1.1 times
// the bare loop. Rounds alternate so that both see the same machine load.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/app/sdl_backend.h"
#include "engine/app/sdl_draw_list_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 500;
constexpr int kSize = 48;
constexpr int kWidth = 768, kHeight = 1024;

struct Picture {
    TexturePtr texture;
    SDL_FRect place;  // window pixels, y down
};

std::vector<Picture> MakePictures() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_real_distribution<float> x(0, kWidth - kSize), y(0, kHeight - kSize);
    std::vector<Picture> pictures;
    for (int i = 0; i < kSprites; ++i) {
        auto t = std::make_shared<Texture>(kSize, kSize);
        const Color c = Color::Rgba8(channel(random), channel(random), channel(random));
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) t->SetPixel(px, py, (px / 8 + py / 8) % 2 ? c : Color::White());
        // Whole-pixel positions: both loops then draw exactly the same pixels.
        pictures.push_back({t, {std::floor(x(random)), std::floor(y(random)), kSize, kSize}});
    }
    return pictures;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int framesPerRound = 30;
    const std::vector<Picture> pictures = MakePictures();

    // Engine: a canvas of one unit per screen pixel with 500 images.
    World world;
    UISystem::Install(world);
    SdlBackendOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.vsync = false;
    options.software = true;
    options.fixedFrameSeconds = 1.0f / 60;
    std::string error;
    auto backend = SdlBackend::Create(world, options, &error);
    if (!backend) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    Scene& scene = world.CreateScene("bench");
    GameObject& root = UI::CreateCanvas(scene, "Canvas", {kWidth, kHeight}, 0).GetGameObject();
    for (const Picture& p : pictures) {
        const Vector2 centre{p.place.x + kSize / 2.0f, kHeight - p.place.y - kSize / 2.0f};
        UI::AddImage(UI::CreateRect(root, "Sprite", {0, 0}, centre, {kSize, kSize}), Color::White(), Sprite::FromTexture(p.texture));
    }

    // Bare SDL: its own window and renderer, the same pictures as SDL textures.
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    std::vector<SDL_Texture*> textures;
    for (const Picture& p : pictures) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        SDL_UpdateTexture(t, nullptr, p.texture->Pixels().data(), kSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }

    Clock::duration stepTime{};
    auto engineFrame = [&] {
        backend->PumpEvents(world);
        const auto start = Clock::now();
        world.Step(backend->FrameDelta());
        stepTime += Clock::now() - start;
        backend->Present(world);
    };
    auto bareFrame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < textures.size(); ++i) SDL_RenderCopyF(renderer, textures[i], nullptr, &pictures[i].place);
        SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < 10; ++i) {  // uploads, caches and first layouts happen here
        engineFrame();
        bareFrame();
    }
    Clock::duration engineTime{}, bareTime{};
    stepTime = {};
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < framesPerRound; ++i) engineFrame();
        auto t1 = Clock::now();
        for (int i = 0; i < framesPerRound; ++i) bareFrame();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double frames = rounds * framesPerRound;
    const double engineMs = Seconds(engineTime) / frames * 1000, bareMs = Seconds(bareTime) / frames * 1000;
    std::printf("%d sprites, %s renderer, %.0f frames each\n", kSprites, backend->RendererName().c_str(), frames);
    std::printf("engine  %.3f ms/frame (%d copies, %d geometry calls; World::Step %.3f ms of it)\n", engineMs,
                backend->Drawer().LastStats().copyCalls, backend->Drawer().LastStats().geometryCalls,
                Seconds(stepTime) / frames * 1000);
    std::printf("bare    %.3f ms/frame\n", bareMs);
    std::printf("ratio   %.3f (goal <= 1.1)\n", engineMs / bareMs);

    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}
