/*
 * Runs the mirror board. SetContent clones the mirrors from a template after a short wait and
 * raises setUp_, which OnUpdate and CheckVictory wait for. In play, each frame lets the emitting
 * objects trace their beams through HasHitAMirror, which lights or darkens the next mirror by way
 * of ConnectMirror and DisconnectMirror and then draws the ray. Light therefore passes along the
 * chain through the sourceMirror and targetMirror links. Clicks and drags change just the
 * selection and the angle; the following frame works out what is lit.
 */
#include "minigames/action/mirror/mirror_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "configuration/parsing.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace Rovanter::Mirror {
namespace {
using Engine::Vector2;
using Engine::Vector3;
using Orvik::MiniGames::GameState;

Engine::Collider2D* ColliderOf(const Mirror& m) { return m.GetGameObject().GetComponent<Engine::Collider2D>(); }
// Screen units per canvas unit, taken from the horizontal scale alone; 1 when there is no rect.
float ScaleOf(const Engine::RectTransform* r) { return r ? r->LossyScale().x : 1.0f; }
}  // namespace

// ---------------------------------------------------------------- mirror

void Mirror::OnEnable() {
    if (auto* b = GetGameObject().GetComponent<Engine::Button>()) click_ = b->onClick.AddListener([this] { ClickOnMirror(); });
}

void Mirror::OnDisable() {
    if (auto* b = GetGameObject().GetComponent<Engine::Button>()) b->onClick.RemoveListener(click_);
}

// With no sprite for the new state, the picture stays while the lit flag still changes.
void Mirror::SetIsEmitting(bool value) {
    isEmitting_ = value;
    if (auto* image = Image.Get()) {
        const Engine::SpritePtr& look = value ? OnSprite : OffSprite;
        if (look) image->sprite = look;
    }
}

void Mirror::Init(const MirrorData& d, std::shared_ptr<Engine::Material> mat, MirrorGame& game) {
    linkedGame = game;
    material = std::move(mat);
    if (auto* rect = RectTransform.Get()) {
        // Position and size are fractions of the container, so its size is needed to turn them
        // into canvas units.
        const Vector2 area = game.MirrorContainer ? game.MirrorContainer->size() : Vector2{};
        rect->anchoredPosition = Configuration::SetAnchorPosition(d.Position, area);
        if (d.Size.x > 0 && d.Size.y > 0) rect->sizeDelta = Configuration::SetAnchorSize(d.Size, area);
        rect->localRotationZ = d.StartAngle;
    }
    OnSprite = d.OnSprite;
    OffSprite = d.OffSprite;
    if (auto* image = Image.Get(); image && OffSprite) image->sprite = OffSprite;
    startAngle = d.StartAngle;
    isEmitting_ = false;
    // The source lights itself and counts as its own sourceMirror, so it needs no other beam. This
    // follows the OffSprite assignment so that the lit look wins.
    if (AutoGenerateRay) {
        CanEmit = true;
        SetIsEmitting(true);
        sourceMirror = *this;
    }
    if (CanEmit && StartPoint && EndPoint) {
        EndPoint->anchoredPosition = StartPoint->anchoredPosition + Vector2{game.MaxRaySize, 0};
        startPointWorldPosition = StartPoint->position();
        endPointWorldPosition = EndPoint->position();
        initialEndPointPosition = EndPoint->anchoredPosition;
    }
    hasHit_ = false;
    if (RectTransform) startPoint = RectTransform->position();
}

// Restores the angle and removes the outline but leaves the lit flag alone; the next traced frames
// settle that from the restored angles.
void Mirror::ResetMirror() {
    if (auto* rect = RectTransform.Get()) rect->localRotationZ = startAngle;
    SetMaterialActive(false);
}

void Mirror::SetMaterialActive(bool active) {
    if (material) material->SetFloat(kOutlineProperty, active ? 1.0f : 0.0f);
    if (auto* o = outline.Get()) o->SetActive(active);
}

void Mirror::ClickOnMirror() {
    MirrorGame* game = linkedGame.Get();
    // A solved board ignores clicks, so no mirror can be selected while the final button waits.
    if (game == nullptr || game->CheckVictory() || game->State() != GameState::PLAY) return;
    game->ChangeActualMirror(this);
}

void Mirror::ChangeStartPointPosition(Vector3 point) {
    if (auto* s = StartPoint.Get()) s->SetPosition(point);
}

void Mirror::ChangeEndPointPosition(Vector3 point) {
    if (auto* e = EndPoint.Get()) e->SetPosition(point);
}

void Mirror::ConnectMirror(Mirror& mirror, Vector3 point) {
    // The struck mirror's own beam starts where it was hit, not at its centre. Repeating this each
    // frame keeps that point right while an earlier mirror turns.
    mirror.startPoint = point;
    mirror.SetIsEmitting(true);
    targetMirror = mirror;
    mirror.sourceMirror = *this;
}

void Mirror::DisconnectMirror() {
    if (Mirror* t = targetMirror.Get()) {
        // The target goes dark only if this mirror still feeds it; one that has since been lit by
        // another keeps its light. Mirrors further along follow when the darkened one is next
        // processed and lets go of its own target.
        if (t->sourceMirror.Get() == this) {
            if (!t->AutoGenerateRay) t->SetIsEmitting(false);
            t->sourceMirror = {};
        }
    }
    targetMirror = {};
    hasHit_ = false;
}

void Mirror::RemoveRay() {
    if (auto* r = ray.Get()) r->GetGameObject().SetActive(false);
}

float Mirror::AngleBetweenToVector(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    if (d.Length() < 1e-15f) return 0;
    // acos gives 0 to 180 degrees, and the height of the two points supplies the sign: from (0, 0)
    // to (0, -5) gives 90, returned as -90. The clamp keeps rounding from pushing the ratio past
    // 1, where acos returns NaN.
    const float a = std::acos(std::clamp(d.x / d.Length(), -1.0f, 1.0f)) * Engine::Mathf::Rad2Deg;
    return to.y < from.y ? -a : a;
}

void Mirror::HasHitAMirror() {
    if (!isEmitting_) {
        RemoveRay();
        DisconnectMirror();
        return;
    }
    Engine::RectTransform* rect = RectTransform.Get();
    Engine::Collider2D* own = ColliderOf(*this);
    MirrorGame* game = linkedGame.Get();
    if (rect == nullptr || own == nullptr || game == nullptr) return;
    // The source is not struck by a beam that would set its start point, so it takes its own
    // centre each frame.
    if (AutoGenerateRay) startPoint = rect->position();
    const float theta = rect->localRotationZ * Engine::Mathf::Deg2Rad;
    // MaxRaySize is in canvas units while the trace runs in screen units: 2400 at a scale of 0.5
    // reaches 1200.
    const float range = game->MaxRaySize * ScaleOf(game->MirrorContainer.Get());
    const Vector2 from = startPoint;
    const Vector2 far = from + Vector2{std::cos(theta), std::sin(theta)} * range;
    Mirror* hit = nullptr;
    Vector2 at = far;
    // The first mirror in the result is taken as the one struck, so this relies on the hits being
    // ordered from the beam's start outwards.
    for (const Engine::RaycastHit2D& h :
         Engine::PhysicsSystem::Of(GetWorld()).SegmentAll(own->ScreenToPhysics(from), own->ScreenToPhysics(far))) {
        Engine::GameObject& o = h.collider->GetGameObject();
        // The beam starts on or inside this mirror's own collider, which would otherwise be the
        // first hit; drawn rays must not block beams either.
        if (o.tag == "Ray" || &o == &GetGameObject()) continue;
        if (auto* m = o.GetComponent<Mirror>()) {
            hit = m;
            at = own->PhysicsToScreen(h.point);
            break;
        }
    }
    hittedMirror = hit;
    destinationPoint = at;
    if (hit == nullptr) {
        DisconnectMirror();
    } else {
        hitPoint = at;
        // A beam that now meets another mirror leaves the one it lit before in the dark.
        if (targetMirror && targetMirror.Get() != hit) DisconnectMirror();
        // A mirror takes light from one source at a time. One already lit by another, or the one
        // feeding this mirror, stops the beam without being connected, which prevents two mirrors
        // from keeping each other lit.
        if (targetMirror.Get() == hit || (!hit->IsEmitting() && hit != sourceMirror.Get())) {
            ConnectMirror(*hit, at);
            hasHit_ = true;
        }
    }
    DrawRay();
}

void Mirror::DrawRay() {
    MirrorGame* game = linkedGame.Get();
    ChangeStartPointPosition(startPoint);
    ChangeEndPointPosition(destinationPoint);
    // The ray object is made on the first draw and reused afterwards; RemoveRay merely hides it.
    // Its "Ray" tag is what the trace looks for when skipping beams.
    if (!ray && RefRay && beamLayer) {
        Engine::GameObject& copy = GetWorld().Instantiate(RefRay->GetGameObject(), beamLayer.Get());
        copy.name = GetGameObject().name + "Ray";
        copy.tag = "Ray";
        ray = copy.GetComponent<Engine::RectTransform>();
    }
    Engine::RectTransform* r = ray.Get();
    if (r == nullptr || game == nullptr) return;
    const Vector2 a = startPoint, b = destinationPoint;
    const float scale = ScaleOf(game->MirrorContainer.Get());
    r->GetGameObject().SetActive(true);
    r->SetPosition((a + b) * 0.5f);
    r->localRotationZ = AngleBetweenToVector(a, b);
    // The distance is in screen units and sizeDelta in canvas units, hence the division: 600 at a
    // scale of 0.5 becomes 1200. The thickness is the reference ray's.
    r->sizeDelta = {Vector2::Distance(a, b) / scale, RefRay->sizeDelta.y};
}

// ---------------------------------------------------------------- game

void MirrorGame::OnStart() {
    // When configuration has already supplied content, the scene's own layout must not replace it.
    if (!contentStarted_) StartContent(editorData);
}

void MirrorGame::StartContent(MirroGameData content) {
    contentStarted_ = true;
    // A set-up still waiting is stopped first, so that two routines do not both build mirrors.
    if (setUpRoutine_) StopRoutine(setUpRoutine_);
    setUpRoutine_ = StartRoutine(SetContent(std::move(content)));
}

// The content is taken by value because the routine outlives its caller: it is still needed after
// the wait.
Engine::Routine MirrorGame::SetContent(MirroGameData content) {
    setUp_ = false;
    co_await Engine::WaitSeconds{0.25f};
    data = std::move(content);
    // The source and the end point belong to the scene and are kept; the cloned mirrors are
    // destroyed. Their rays hang under the beam layer, not under the mirror, so they are destroyed
    // separately.
    for (auto& m : Mirrors)
        if (m && m.Get() != StartPoint->GetGameObject().GetComponent<Mirror>() && m.Get() != EndPoint->GetGameObject().GetComponent<Mirror>()) {
            if (m->ray) GetWorld().Destroy(&m->ray->GetGameObject());
            GetWorld().Destroy(&m->GetGameObject());
        }
    Mirrors.clear();
    Mirror* source = MirrorTemplate.Get();
    if (source == nullptr || !MirrorContainer || !StartPoint || !EndPoint) co_return;
    for (size_t i = 0; i < data.Data.size(); ++i) {
        // Each mirror gets its own material copy; a shared one would outline every mirror when one
        // is selected.
        auto mat = std::make_shared<Engine::Material>(ActiveMaterial ? *ActiveMaterial : Engine::Material{});
        Mirror& copy = GetWorld().Instantiate(*source, &MirrorContainer->GetGameObject());
        copy.GetGameObject().name = "Mirror" + std::to_string(i);
        copy.GetGameObject().SetActive(true);
        copy.Init(data.Data[i], std::move(mat), *this);
        Mirrors.emplace_back(&copy);
    }
    Mirror* start = StartPoint->GetGameObject().GetComponent<Mirror>();
    Mirror* end = EndPoint->GetGameObject().GetComponent<Mirror>();
    if (start) start->Init(data.StartPointData, nullptr, *this);
    if (end) end->Init(data.EndPointData, nullptr, *this);
    if (StartPointImage) StartPointImage->SetPosition(StartPoint->position());
    // The source and the end point go after the clones, so Mirrors[i] matches data.Data[i] for the
    // turnable mirrors. Either may be null here, which is why loops over Mirrors test each entry.
    Mirrors.emplace_back(start);
    Mirrors.emplace_back(end);
    SetFinalPointActive(false);
    ShowIndicator(false);
    ResetMirrors();
    // Raised last, so tracing and the victory test do not see a half-built board.
    setUp_ = true;
}

// Works on the content passed in, not on the data field, because configuration asks before the
// set-up routine has stored anything. Each object becomes a circle with half its shorter side as
// radius: 190 by 150 gives 75.
Layout MirrorGame::LayoutOf(const MirroGameData& content) const {
    const Vector2 area = MirrorContainer ? MirrorContainer->size() : Vector2{1, 1};
    const Vector2 fallback = MirrorTemplate && MirrorTemplate->RectTransform ? MirrorTemplate->RectTransform->sizeDelta : Vector2{150, 150};
    auto object = [&](const MirrorData& d, Vector2 own) {
        const Vector2 size = d.Size.x > 0 && d.Size.y > 0 ? Configuration::SetAnchorSize(d.Size, area) : own;
        return LayoutObject{Configuration::SetAnchorPosition(d.Position, area), std::min(size.x, size.y) / 2};
    };
    Layout l;
    l.source = object(content.StartPointData, StartPoint ? StartPoint->sizeDelta : fallback);
    l.sourceAngle = content.StartPointData.StartAngle;
    for (const MirrorData& d : content.Data) l.mirrors.push_back(object(d, fallback));
    l.end = object(content.EndPointData, EndPoint ? EndPoint->sizeDelta : fallback);
    l.range = MaxRaySize;
    return l;
}

bool MirrorGame::CheckVictory() const {
    if (!setUp_) return false;
    // The source is skipped as it lights itself; the end point is in the list, so it must be lit
    // too. An empty board does not count as won.
    for (const auto& m : Mirrors)
        if (m && !m->AutoGenerateRay && !m->IsEmitting()) return false;
    return !Mirrors.empty();
}

void MirrorGame::ShowIndicator(bool shown) {
    if (auto* r = RotationIndicator.Get()) r->GetGameObject().SetActive(shown);
    if (auto* t = RotationText.Get(); t && !shown) t->text.clear();
}

void MirrorGame::ChangeActualMirror(Mirror* mirror) {
    Mirror* current = actualMirror.Get();
    if (current != nullptr) current->SetMaterialActive(false);
    // Choosing the selected mirror again deselects it, and so does passing null.
    if (current == mirror || mirror == nullptr) {
        actualMirror = {};
        ShowIndicator(false);
        return;
    }
    actualMirror = mirror;
    mirror->SetMaterialActive(true);
    ShowIndicator(true);
    // A turn of zero leaves the angle where it is but places the indicator and writes the label.
    OnTurn(0);
}

void MirrorGame::OnTurn(float degrees) {
    // While the final button shows, turning is blocked, so the solved board cannot be spoilt
    // before it is pressed.
    if (EndPointButton && EndPointButton->ActiveSelf()) {
        ShowIndicator(false);
        return;
    }
    Mirror* m = actualMirror.Get();
    if (m == nullptr || !m->RectTransform) return;
    // fmod keeps the sign, so a negative result is lifted into 0..360: 10 turned by -30 gives -20,
    // then 340.
    float angle = std::fmod(m->RectTransform->localRotationZ + degrees, 360.0f);
    if (angle < 0) angle += 360;
    m->RectTransform->localRotationZ = angle;
    if (auto* r = RotationIndicator.Get()) {
        r->SetPosition(m->RectTransform->position());
        r->localRotationZ = angle;
    }
    // Rounding can reach 360, as 359.6 does; the remainder shows it as 0.
    if (auto* t = RotationText.Get()) t->text = std::to_string(static_cast<int>(std::lround(angle)) % 360) + "°";
}

void MirrorGame::SetFinalPointActive(bool active) {
    if (auto* b = EndPointButton.Get(); b && b->ActiveSelf() != active) b->SetActive(active);
}

void MirrorGame::ResetMirrors() {
    for (auto& m : Mirrors)
        if (m) m->ResetMirror();
    actualMirror = {};
}

void MirrorGame::InitGameBase() {
    SetFinalPointActive(false);
    ShowIndicator(false);
    ResetMirrors();
    MiniGame::InitGameBase();
}

void MirrorGame::ResetGame() {
    InitGameBase();
    MiniGame::ResetGame();
}

void MirrorGame::OnUpdate() {
    if (State() != GameState::PLAY || !setUp_) return;
    // The source comes after the mirrors in the list, so a mirror it lights casts its own beam on
    // the next frame. A long chain can take several frames to light up or go dark.
    for (auto& m : Mirrors)
        if (m && m->CanEmit) m->HasHitAMirror();
    if (CheckVictory()) {
        SetFinalPointActive(true);
        // Passing the current selection deselects it, which removes the outline and the indicator
        // once the board is solved.
        if (actualMirror) ChangeActualMirror(actualMirror.Get());
    } else {
        SetFinalPointActive(false);
    }
}

}  // namespace Rovanter::Mirror
