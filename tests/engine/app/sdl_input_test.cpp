/*
 * Checks how raw SDL events turn into the engine's input state. The tests push hand-built events
 * onto SDL's queue and then run frames, because world.input shows an event only once a frame has
 * pumped it. The window is 384 x 512 for a 768 x 1024 screen, and SDL counts y downwards while the
 * screen counts it upwards, so expected positions are doubled and flipped. Touches carry over
 * between frames, so the steps within a test build on one another.
 */
#include <gtest/gtest.h>

#include "sdl_window_fixture.h"

namespace Engine::Testing {
namespace {

struct SdlInput : SdlWindowFixture {
    // Motion and button data are different members of the SDL_Event union, so the window id and
    // coordinates must go into the one that matches the type.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend->Window());
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(backend->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Finger coordinates are fractions of the window, 0 to 1 from the top-left corner, not pixels.
    // All fingers share one touch device, so only the id tells them apart.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlInput, TheMouseIsTouchZeroInScreenPixels) {
    // The window shows the 768 x 1024 screen at half size: window (100, 412) is screen (200, 200).
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 412);
    Frame();
    ASSERT_EQ(world.input.TouchCount(), 1);
    EXPECT_EQ(world.input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(world.input.GetTouch(0).position, (Vector2{200, 200}));
    Mouse(SDL_MOUSEMOTION, 150, 312);
    Frame();
    ASSERT_EQ(world.input.TouchCount(), 1);
    EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(world.input.GetTouch(0).position, (Vector2{300, 400}));
    Mouse(SDL_MOUSEBUTTONUP, 150, 312);
    Frame();
    // A released touch is still listed in the frame that reports Ended and is gone in the next.
    ASSERT_EQ(world.input.TouchCount(), 1);
    EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Ended);
    // Moving without a button pressed is hovering, which a touch screen does not have.
    Mouse(SDL_MOUSEMOTION, 10, 10);
    Frame();
    EXPECT_EQ(world.input.TouchCount(), 0);
}

TEST_F(SdlInput, FingersBecomeTouchesWithTheirOwnIds) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(world.input.TouchCount(), 2);
    // SDL's own ids, 9001 and 42, are replaced by small ones in order of arrival, from 1 up; 0 is
    // the mouse.
    const Touch* first = world.input.FindTouch(1);
    const Touch* second = world.input.FindTouch(2);
    ASSERT_TRUE(first && second);
    // 0.25 * 768 = 192 across and (1 - 0.75) * 1024 = 256 up.
    EXPECT_EQ(first->position, (Vector2{192, 256}));
    EXPECT_EQ(second->position, (Vector2{384, 512}));
    Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
    // Two frames: the first reports the release, the second drops the ended touch and so frees id
    // 1.
    Frame();
    Frame();
    // A new finger takes the freed id while the other one is still down.
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f);
    Frame();
    ASSERT_NE(world.input.FindTouch(1), nullptr);
    EXPECT_EQ(world.input.FindTouch(1)->phase, TouchPhase::Began);
    ASSERT_NE(world.input.FindTouch(2), nullptr);
    EXPECT_EQ(world.input.FindTouch(2)->position, (Vector2{384, 768}));
}

TEST_F(SdlInput, KeyboardReachesTextEntryAndEscapeIsTheBackAction) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "été €", sizeof(text.text.text));
    SDL_PushEvent(&text);
    Key(SDLK_BACKSPACE);
    Key(SDLK_RETURN);
    Frame();
    EXPECT_EQ(world.input.TextThisFrame(), "été €");
    EXPECT_EQ(world.input.BackspacesThisFrame(), 1);
    EXPECT_TRUE(world.input.SubmitThisFrame());
    EXPECT_FALSE(world.input.BackThisFrame());
    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(world.input.BackThisFrame());
    EXPECT_FALSE(world.QuitRequested()) << "back is for the scene to handle";
}

TEST_F(SdlInput, TheWheelAndTheRightButtonDriveTheStandInFingers) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(backend->Window());
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 412;
    SDL_PushEvent(&wheel);
    Frame();
    EXPECT_FLOAT_EQ(world.input.ScrollThisFrame(), 1);
    EXPECT_EQ(world.input.ScrollPosition(), (Vector2{200, 200})) << "in screen pixels, like the mouse";
    ASSERT_EQ(world.input.TouchCount(), 2);
    EXPECT_TRUE(world.input.GetTouch(0).emulated);
    EXPECT_EQ(world.input.GetTouch(0).position, (Vector2{200, 200}));
    // Two frames beyond the idle count, so that touches ending there have also left the list.
    for (int i = 0; i < Input::kWheelIdleFrames + 2; ++i) Frame();
    EXPECT_EQ(world.input.TouchCount(), 0);

    auto button = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(backend->Window());
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    button(SDL_MOUSEBUTTONDOWN, 100, 412);
    Frame();
    ASSERT_EQ(world.input.TouchCount(), 2);
    EXPECT_EQ(world.input.FindTouch(0), nullptr) << "the right button is not the mouse's touch";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(backend->Window());
    // Ten window pixels to the right of the press at the same height, so a change in the finger's
    // height comes from the turn and not from the pointer.
    motion.motion.x = 110;
    motion.motion.y = 412;
    motion.motion.state = SDL_BUTTON_RMASK;
    SDL_PushEvent(&motion);
    Frame();
    const Touch* b = world.input.FindTouch(Input::kEmulatedFingerB);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->phase, TouchPhase::Moved) << "a drag to the right turns the second finger";
    // y grows upwards, so the finger is now lower on the screen than the pointer at 200.
    EXPECT_LT(b->position.y, 200);
    button(SDL_MOUSEBUTTONUP, 110, 412);
    Frame();
    Frame();
    EXPECT_EQ(world.input.TouchCount(), 0);
}

// The quit event is queued before the run begins, so RunFrames has to pick it up itself. Unlike
// Escape it sets QuitRequested, and the run still returns 0.
TEST_F(SdlInput, ClosingTheWindowStopsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(RunFrames(world, *backend, {100, nullptr, nullptr}), 0);
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace Engine::Testing
