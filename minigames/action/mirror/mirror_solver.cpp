#include <cmath>

#include "engine/app/harness.h"
#include "minigames/action/mirror/mirror_game.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace Rovanter::Mirror {
namespace {
using Engine::Vector2;

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

LayoutObject Seen(const Engine::RectTransform& r) {
    return {r.anchoredPosition, std::min(r.sizeDelta.x, r.sizeDelta.y) / 2};
}

// Drags along the strip until the selected mirror faces `wanted` (degrees), as a player nudges it.
bool TurnTo(Engine::Harness& h, const Engine::RectTransform& strip, const Engine::RectTransform& mirror, float wanted) {
    const float scale = strip.LossyScale().x;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const float left = Wrap(wanted - mirror.localRotationZ);
        if (std::fabs(left) < 0.2f) return true;
        // Right turns clockwise. A drag only starts past a few pixels, so a small nudge goes out
        // and comes back: every pixel moved while dragging counts, the net is what turns.
        const float pixels = -left / kDegreesPerPixel * scale;
        const float lead = pixels > 0 ? -60.0f : 60.0f;
        const Vector2 from = strip.position() - Vector2{pixels / 2, 0};
        h.Press(from);
        h.MoveTo(from + Vector2{lead, 0});
        const int steps = std::max(2, static_cast<int>(std::fabs(pixels - lead) / 40));
        for (int i = 1; i <= steps; ++i) h.MoveTo(from + Vector2{lead + (pixels - lead) * static_cast<float>(i) / static_cast<float>(steps), 0});
        h.Release();
    }
    return std::fabs(Wrap(wanted - mirror.localRotationZ)) < 0.5f;
}
}  // namespace

// Reads the board (the lamp, the mirrors, the crystal), works out the order the beam can visit
// every mirror in, then for each mirror in turn taps it and drags the strip until it faces where
// the next one stands, from the point its beam comes in. Then presses the final button.
bool Solve(Engine::Harness& h) {
    auto* game = h.world().FindObjectOfType<MirrorGame>();
    if (game == nullptr) return false;
    Engine::Ref<MirrorGame> played(game);
    if (!h.Until([&] { return played && played->IsSetUp(); }, 3)) return false;
    auto* strip = h.world().FindObjectOfType<TurnStrip>();
    if (strip == nullptr || !game->StartPoint || !game->EndPoint) return false;
    const Engine::RectTransform& stripRect = *strip->GetGameObject().GetComponent<Engine::RectTransform>();
    Mirror* source = game->StartPoint->GetGameObject().GetComponent<Mirror>();
    Mirror* end = game->EndPoint->GetGameObject().GetComponent<Mirror>();
    std::vector<Mirror*> mirrors;
    for (const auto& m : game->Mirrors)
        if (m && m.Get() != source && m.Get() != end) mirrors.push_back(m.Get());
    Layout layout;
    layout.source = Seen(*game->StartPoint);
    layout.sourceAngle = game->StartPoint->localRotationZ;
    for (Mirror* m : mirrors) layout.mirrors.push_back(Seen(*m->RectTransform));
    layout.end = Seen(*game->EndPoint);
    layout.range = game->MaxRaySize;
    const auto order = SolveLayout(layout);
    if (!order) return false;
    h.Frames(2);
    Mirror* from = source;
    for (size_t i = 0; i < order->size(); ++i) {
        Mirror* m = mirrors[static_cast<size_t>((*order)[i])];
        Mirror* next = i + 1 < order->size() ? mirrors[static_cast<size_t>((*order)[i + 1])] : end;
        if (!h.Until([&] { return m->IsEmitting(); }, 2)) return false;  // lit: its look shows it
        // The beam comes in where the last beam ends on screen.
        const Vector2 in = m->RectTransform->ParentRect()->WorldToLocal(from->EndPoint->position());
        const Vector2 to = next->RectTransform->anchoredPosition - in;
        if (!h.Tap(m->GetGameObject())) return false;
        if (played->actualMirror.Get() != m && !h.Tap(m->GetGameObject())) return false;
        if (!TurnTo(h, stripRect, *m->RectTransform, std::atan2(to.y, to.x) * Engine::Mathf::Rad2Deg)) return false;
        h.Frames(3);
        if (i == 0) h.Snapshot("turning");
        from = m;
    }
    if (!h.Until([&] { return played && played->EndPointButton && played->EndPointButton->ActiveSelf(); }, 3)) return false;
    h.Seconds(0.3f);
    h.Snapshot("lit");
    return h.Tap(*played->EndPointButton);
}

}  // namespace Rovanter::Mirror
