// The window's pacing: frames no faster than the refresh, and a still picture is not drawn
// again until something on it or the input changes.
#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"

namespace {
using namespace Engine;

// The nested loops emit the corners as (0,0), (0,10), (10,0), (10,10). The two triangles 0-1-2 and
// 1-3-2 therefore share the diagonal between corners 1 and 2, and the single command covers all
// six indices.
DrawList OneQuad() {
    DrawList list;
    for (float x : {0.f, 10.f})
        for (float y : {0.f, 10.f}) list.vertices.push_back({{x, y}, {x / 10, y / 10}, Color::White()});
    list.indices = {0, 1, 2, 1, 3, 2};
    DrawCommand c;
    c.indexCount = 6;
    list.commands.push_back(c);
    return list;
}

TEST(FramePacer, EveryChangeToWhatIsDrawnChangesTheSignature) {
    auto texture = std::make_shared<Texture>(2, 2);
    Text label;
    label.text = "12 coins";
    // Builds a fresh list on each call but points it at the same texture and label. Equal
    // signatures for two calls therefore show that the signature does not depend on which list
    // object holds the picture.
    auto withExtras = [&] {
        DrawList list = OneQuad();
        list.commands[0].texture = texture.get();
        DrawCommand text;
        text.kind = DrawCommand::Kind::Text;
        text.text = &label;
        list.commands.push_back(text);
        return list;
    };
    const std::uint64_t base = DrawListSignature(withExtras());
    EXPECT_EQ(DrawListSignature(withExtras()), base) << "the same picture, the same signature";
    const std::pair<const char*, std::function<void(DrawList&)>> changes[] = {
        {"a vertex moves", [](DrawList& l) { l.vertices[1].position.x += 0.5f; }},
        {"a colour fades", [](DrawList& l) { l.vertices[0].color.a = 0.5f; }},
        {"a clip appears", [](DrawList& l) { l.commands[0].clip = Rect{0, 0, 5, 5}; }},
        {"another texture", [](DrawList& l) { l.commands[0].texture = nullptr; }},
        {"pixels change", [&](DrawList&) { texture->SetPixel(0, 0, Color::Black()); }},
        {"the text changes", [&](DrawList&) { label.text = "13 coins"; }},
        {"the text is set larger", [&](DrawList&) { label.fontSize += 2; }},
    };
    std::uint64_t previous = base;
    // The first four changes edit just the list passed in and vanish with it. The last three alter
    // the shared texture or label, so they persist into the later lists. Each signature is
    // compared with the one just before it.
    for (const auto& [name, change] : changes) {
        DrawList list = withExtras();
        change(list);
        const std::uint64_t now = DrawListSignature(list);
        EXPECT_NE(now, previous) << name;
        previous = now;
    }
}

TEST(FramePacer, AStillPictureGoesIdleAndAnyChangeWakesIt) {
    FramePacer pacer(60);
    // MustDraw is more than a query: it remembers the signature it was given and counts the
    // unchanged frames, so the order and number of calls in this test matter.
    EXPECT_TRUE(pacer.MustDraw(1, false)) << "the first frame is always drawn";
    EXPECT_NEAR(pacer.WaitSeconds(0.004), 1.0 / 60 - 0.004, 1e-9) << "the rest of the refresh period";
    EXPECT_EQ(pacer.WaitSeconds(0.05), 0) << "a slow frame is not made slower";
    // Idle is read before each call, so it must stay false until the full count of unchanged
    // frames has gone by, and turn true right after the last.
    for (int i = 0; i < FramePacer::kIdleAfterFrames; ++i) {
        EXPECT_FALSE(pacer.Idle()) << i;
        EXPECT_FALSE(pacer.MustDraw(1, false)) << "nothing changed: nothing to draw";
    }
    EXPECT_TRUE(pacer.Idle());
    EXPECT_NEAR(pacer.WaitSeconds(0), FramePacer::kIdleFrameSeconds, 1e-9);
    EXPECT_TRUE(pacer.MustDraw(1, true)) << "input wakes it";
    EXPECT_FALSE(pacer.Idle());
    // Brings the pacer back to idle, so that the next call tests waking by a new signature without
    // any input.
    for (int i = 0; i < FramePacer::kIdleAfterFrames; ++i) pacer.MustDraw(1, false);
    EXPECT_TRUE(pacer.MustDraw(2, false)) << "a changed picture wakes it";
    EXPECT_FALSE(pacer.Idle());
    EXPECT_NEAR(FramePacer(144).FrameSeconds(), 1.0 / 144, 1e-9);
    EXPECT_NEAR(FramePacer(0).FrameSeconds(), 1.0 / 60, 1e-9) << "an unknown refresh counts as 60";
}

}  // namespace
