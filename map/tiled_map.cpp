/*
 * Shows a map of tiles under markers and fetches the tiles it needs. Each frame, gestures and
 * gliding change the centre and zoom, the loader takes in finished requests, and the late update
 * draws tiles and markers from the resulting state. Drawing is what asks for tiles:
 * TileLoader::Get answers from memory or disk, or queues a key that Poll later requests, checks,
 * decodes and stores. Pans, zooms and fits work in world pixels, whose y grows southward, while
 * local units have y upward, hence the opposite signs on the two axes.
 */
#include "map/tiled_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/factory.h"

namespace Rovanter::Map {
using namespace Engine;

// Any of the three may be missing. Without a source only tiles already in memory are served, and
// without a client only those and the disk's. The client is a plain pointer that is not owned, so
// it must outlive the loader.
TileLoader::TileLoader(std::optional<TileUrlTemplate> source, std::shared_ptr<TileDiskCache> cache, HttpClient* http)
    : source_(std::move(source)), cache_(std::move(cache)), http_(http) {}

// On failure nothing in memory changes. On success the tile gets the newest clock value, so the
// trimming below cannot drop it and Get may look it up right afterwards. `now` becomes the start
// of its fade.
bool TileLoader::Decode(TileKey key, std::span<const std::uint8_t> bytes, double now) {
    auto texture = std::make_shared<Texture>(1, 1);
    if (!texture->LoadImage(bytes)) return false;
    texture->name = "tile " + std::to_string(key.z) + "/" + std::to_string(key.x) + "/" + std::to_string(key.y);
    ready_[key] = {std::move(texture), now, ++clock_};
    // The least recently drawn tiles leave memory first.
    while (ready_.size() > kMemoryTiles) {
        auto oldest = std::min_element(ready_.begin(), ready_.end(), [](auto& a, auto& b) { return a.second.used < b.second.used; });
        ready_.erase(oldest);
    }
    return true;
}

// Tries memory, then disk, then the queue. Null means "not now", and the view asks again on the
// next frame it needs the tile. The disk read and the decoding happen inside this call.
TexturePtr TileLoader::Get(TileKey key, double now) {
    if (auto at = ready_.find(key); at != ready_.end()) {
        at->second.used = ++clock_;
        return at->second.texture;
    }
    if (!source_ || !key.Valid() || pending_.contains(key)) return nullptr;
    // A tile that failed at second 100 is not tried again before second 120, so a tile the source
    // lacks is not requested every frame.
    if (auto failed = failedAt_.find(key); failed != failedAt_.end() && now - failed->second < kRetrySeconds) return nullptr;
    if (cache_)
        if (auto bytes = cache_->Read(*source_, key); bytes && Decode(key, *bytes, now)) return ready_[key].texture;
    if (http_ == nullptr) return nullptr;
    // A key already waiting keeps its place, so asking every frame does not fill the queue with
    // copies.
    if (std::find(queue_.begin(), queue_.end(), key) == queue_.end()) queue_.push_back(key);
    return nullptr;
}

// Takes in finished requests first, so their slots are free for the queue in the same call.
void TileLoader::Poll(double now) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!it->second.IsDone()) {
            ++it;
            continue;
        }
        const TileKey key = it->first;
        // The request is moved out before its entry is erased, as its answer is still read below.
        // Erasing here also lets a failed key be queued again after the retry time.
        HttpRequest request = std::move(it->second);
        it = pending_.erase(it);
        std::string why;
        std::vector<std::uint8_t> bytes;
        const bool unanswered = request.IsNetworkError() || request.IsHttpError();
        if (unanswered) {
            why = request.Error().empty() ? "status " + std::to_string(request.ResponseCode()) : request.Error();
        } else {
            auto body = request.Handler() ? request.Handler()->Data() : request.Bytes();
            const auto* begin = reinterpret_cast<const std::uint8_t*>(body.data());
            bytes.assign(begin, begin + body.size());
            why = CheckTileBytes(bytes);
            // Decoding comes before the disk write at the end of the loop, so bytes that pass the
            // header check but do not decode are not kept.
            if (why.empty() && !Decode(key, bytes, now)) why = "the tile cannot be decoded";
        }
        if (!why.empty()) {
            ++refused_;
            failedAt_[key] = now;
            // A tile the source lacks is usual past its deepest zoom; one it sends wrong is not.
            const std::string line = "[TiledMap] tile " + std::to_string(key.z) + "/" + std::to_string(key.x) + "/" +
                                     std::to_string(key.y) + " not shown: " + why;
            if (unanswered) Log::Info(line);
            else Log::Warning(line);
            continue;
        }
        if (cache_) cache_->Write(*source_, key, bytes);
    }
    // The newest asks first: the view the player looks at now.
    while (http_ && source_ && static_cast<int>(pending_.size()) < kMaxParallel && !queue_.empty()) {
        // Get does not queue a key that is pending, so a key taken here has no request under way.
        // With 80 keys waiting and six free slots, the six newest start, 74 remain, and the ten
        // oldest are dropped. Get queues a dropped key again if it is still wanted.
        const TileKey key = queue_.back();
        queue_.pop_back();
        pending_.emplace(key, http_->Get(source_->Url(key), {}, std::make_unique<CappedMemoryHandler>(kMaxTileBytes)));
    }
    // Tiles asked for long ago and not again are no longer in view.
    while (queue_.size() > 64) queue_.pop_front();
}

// Stores the picture without a request or a disk write, and ignores null. The memory limit is
// applied at the next Decode.
void TileLoader::Put(TileKey key, TexturePtr texture, double now) {
    if (texture) ready_[key] = {std::move(texture), now, ++clock_};
}

// The value is on the same clock as the `now` given to Get, Poll and Put, so DrawTiles can
// subtract the two.
double TileLoader::ReadySince(TileKey key) const {
    auto at = ready_.find(key);
    return at == ready_.end() ? -1 : at->second.since;
}

// --- the view

void TiledMap::OnCreate() {
    GameObject& self = GetGameObject();
    // A background already on the object is kept with its own colour.
    if (GetComponent<RawImage>() == nullptr) {
        auto& back = self.AddComponent<RawImage>();
        back.color = placeholder;  // the raycast target of pans, and the colour behind the tiles
    }
    // The order of creation sets the layering: tiles lowest, then markers, then those added with
    // `above`.
    RectTransform& tiles = UI::CreateFill(self, "Tiles");
    RectTransform& markers = UI::CreateFill(self, "Markers");
    RectTransform& top = UI::CreateFill(self, "Above");
    tileLayer_ = tiles;
    markerLayer_ = markers;
    topLayer_ = top;
}

RectTransform* TiledMap::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

// Converts canvas units to map pixels. With a tileDisplaySize of 384 the scale is 1.5, so a
// rectangle 1080 units wide shows 720 map pixels. Without a rectangle the size is zero.
Vector2 TiledMap::ViewPixels() const {
    const RectTransform* rect = Rect();
    if (rect == nullptr) return {0, 0};
    const Vector2 size = rect->size();
    return {static_cast<float>(size.x / PixelScale()), static_cast<float>(size.y / PixelScale())};
}

void TiledMap::SetZoomRange(int minZoom, int maxZoom) {
    minZoom_ = std::clamp(minZoom, kMinZoom, kMaxZoom);
    // The upper bound is held at or above the lower one, which std::clamp needs later: a request
    // for 18 to 12 gives 18 to 18. The current view is then applied again to bring its zoom into
    // the new range.
    maxZoom_ = std::clamp(maxZoom, minZoom_, kMaxZoom);
    SetPositionAndZoom(centre_, zoom_);
}

// Accepts the corners in any order and sorts each axis, so the smaller longitude is taken as the
// west edge. The centre moves at once if needed, but OnViewChanged is not raised.
void TiledMap::SetPositionRange(LonLat southWest, LonLat northEast) {
    if (southWest.latitude > northEast.latitude) std::swap(southWest.latitude, northEast.latitude);
    if (southWest.longitude > northEast.longitude) std::swap(southWest.longitude, northEast.longitude);
    range_ = {southWest, northEast};
    Clamp();
}

std::optional<LonLat> TiledMap::RangeCentre() const {
    if (!range_) return std::nullopt;
    return LonLat{(range_->first.longitude + range_->second.longitude) / 2, (range_->first.latitude + range_->second.latitude) / 2};
}

// The common path for pans, zooms and range changes. A value that is not finite leaves the view
// untouched and raises no event. Otherwise listeners are called even if nothing moved, so one that
// calls back here must stop by itself.
void TiledMap::SetPositionAndZoom(LonLat centre, double zoom) {
    if (!std::isfinite(centre.longitude) || !std::isfinite(centre.latitude) || !std::isfinite(zoom)) return;
    // Longitude wraps, so 190 becomes -170. Latitude is limited because the Mercator projection
    // runs to infinity at the poles.
    centre_ = {std::remainder(centre.longitude, 360.0), std::clamp(centre.latitude, -kMaxLatitude, kMaxLatitude)};
    zoom_ = std::clamp(zoom, static_cast<double>(minZoom_), static_cast<double>(maxZoom_));
    // Clamp projects at zoom_, so it must follow the new zoom.
    Clamp();
    OnViewChanged.Invoke();
}

void TiledMap::Clamp() {
    if (!range_) return;
    const Vector2 view = ViewPixels();
    const WorldPixel sw = ToWorldPixel(range_->first, zoom_), ne = ToWorldPixel(range_->second, zoom_);
    WorldPixel c = ToWorldPixel(centre_, zoom_);
    // Keeps half a view between the centre and each edge. With edges 0 and 1000 and half a view of
    // 200, a centre at 900 moves to 800. With edges 0 and 300 the view is wider than the range and
    // the centre becomes 150. That first case also keeps the bounds given to std::clamp in order.
    auto axis = [](double value, double lo, double hi, double half) {
        if (hi - lo <= 2 * half) return (lo + hi) / 2;
        return std::clamp(value, lo + half, hi - half);
    };
    c.x = axis(c.x, sw.x, ne.x, view.x / 2.0);
    // The north edge is passed as the low bound, because world y grows southward.
    c.y = axis(c.y, ne.y, sw.y, view.y / 2.0);
    centre_ = FromWorldPixel(c, zoom_);
}

// Works out a fit without moving the view. The padding is taken from both sides: at a scale of
// 1.5, a fitPadding of 60 turns 720 map pixels into 640. The floor of 64 keeps the size positive
// when the padding exceeds the view or there is no layout yet.
std::optional<Fit> TiledMap::FitPositions(std::span<const LonLat> positions) const {
    const float pad = static_cast<float>(2 * fitPadding / PixelScale());
    const Vector2 view{std::max(64.0f, ViewPixels().x - pad), std::max(64.0f, ViewPixels().y - pad)};
    // The qualifier is needed, as the member of the same name hides the free function.
    return Map::FitPositions(positions, view.x, view.y);
}

std::optional<Fit> TiledMap::FitMarkers() const {
    std::vector<LonLat> positions;
    // Disabled markers count too.
    for (const auto& m : markers_) positions.push_back(m->position);
    return FitPositions(positions);
}

Vector2 TiledMap::GeoToLocal(LonLat position) const {
    const RectTransform* rect = Rect();
    const Vector2 origin = rect ? rect->rect().center() : Vector2{0, 0};
    const WorldPixel c = ToWorldPixel(centre_, zoom_);
    WorldPixel p = ToWorldPixel(position, zoom_);
    const double world = WorldSize(zoom_);
    // The copy of the world nearest the centre.
    p.x -= std::round((p.x - c.x) / world) * world;
    return {origin.x + static_cast<float>((p.x - c.x) * PixelScale()), origin.y - static_cast<float>((p.y - c.y) * PixelScale())};
}

Vector2 TiledMap::GeoToScreen(LonLat position) const {
    const RectTransform* rect = Rect();
    return rect ? rect->LocalToWorld(GeoToLocal(position)) : Vector2{0, 0};
}

// Undoes GeoToLocal and the rectangle's transform. Without a rectangle it answers with the centre.
LonLat TiledMap::ScreenToGeo(Vector2 screen) const {
    const RectTransform* rect = Rect();
    if (rect == nullptr) return centre_;
    const Vector2 local = rect->WorldToLocal(screen) - rect->rect().center();
    WorldPixel c = ToWorldPixel(centre_, zoom_);
    c.x += local.x / PixelScale();
    c.y -= local.y / PixelScale();
    LonLat out = FromWorldPixel(c, zoom_);
    // A view across the 180th meridian reaches past the world's edge, so the longitude is wrapped
    // back.
    out.longitude = std::remainder(out.longitude, 360.0);
    return out;
}

MarkerPtr TiledMap::AddMarker(LonLat position, std::string label, TexturePtr texture, bool above) {
    auto marker = std::make_shared<MapMarker>();
    marker->position = position;
    marker->label = std::move(label);
    marker->texture = std::move(texture);
    // The marker must be in the list before its object is made, because MakeMarkerObject finds the
    // shared pointer for its click listener there. In the other order the listener would hold
    // nothing and clicks would be lost.
    markers_.push_back(marker);
    MakeMarkerObject(*marker, above);
    return marker;
}

// Does nothing for a marker that is not on this map. A caller may keep its pointer afterwards, and
// the object reference in it is cleared.
void TiledMap::RemoveMarker(const MarkerPtr& marker) {
    auto at = std::find(markers_.begin(), markers_.end(), marker);
    if (at == markers_.end()) return;
    if (GameObject* object = (*at)->object.Get()) GetWorld().Destroy(object);
    (*at)->object = {};
    markers_.erase(at);
}

void TiledMap::MakeMarkerObject(MapMarker& marker, bool above) {
    RectTransform* layer = above ? topLayer_.Get() : markerLayer_.Get();
    // Before the layers exist the marker stays listed without an object, and DrawMarkers passes
    // over it.
    if (layer == nullptr) return;
    RectTransform& rect = UI::CreateRect(layer->GetGameObject(), "Marker " + marker.label, {0.5f, 0.5f}, {0, 0}, {marker.size, marker.size});
    auto& image = rect.GetGameObject().AddComponent<RawImage>();
    auto& button = rect.GetGameObject().AddComponent<Button>();
    button.targetGraphic = image;
    button.transition = Selectable::Transition::ColorTint;
    // The listener holds a weak pointer, so the button does not keep a removed marker alive.
    // Locking it during the click keeps the marker alive until its handlers return, even if one of
    // them removes it.
    std::weak_ptr<MapMarker> weak;
    for (const auto& m : markers_)
        if (m.get() == &marker) weak = m;
    button.onClick.AddListener([weak] {
        if (auto m = weak.lock()) m->OnClick.Invoke();
    });
    RectTransform& label = UI::CreateRect(rect.GetGameObject(), "Label", {0.5f, 0}, {0, -40}, {420, 64});
    Text& text = UI::AddText(label, marker.label, 40, TextAnchor::MiddleCenter, Color::Rgba8(30, 40, 30));
    // The label takes no touches, so a tap on the text does not count as a tap on the picture.
    text.raycastTarget = false;
    marker.object = rect.GetGameObject();
}

// Touching the map stops a glide at once.
void TiledMap::OnPointerDown(PointerEventData&) { velocity_ = {0, 0}; }

void TiledMap::OnPointerClick(PointerEventData& e) {
    const Vector2 moved = e.position - e.pressPosition;
    // A finger may wander a little during a tap: a move of (10, 20) is about 22 and still counts,
    // while (18, 18) is about 25 and does not.
    if (e.dragging || std::hypot(moved.x, moved.y) > 24) return;
    OnTapped.Invoke(ScreenToGeo(e.position));
}

void TiledMap::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {0, 0};
}

// The map follows the finger, so the centre moves the other way. A drag of 30 units to the right
// at a scale of 1.5 moves the centre 20 map pixels west. Going through SetPositionAndZoom keeps
// the range limits and raises the event.
void TiledMap::PanLocal(Vector2 localDelta) {
    WorldPixel c = ToWorldPixel(centre_, zoom_);
    c.x -= localDelta.x / PixelScale();
    c.y += localDelta.y / PixelScale();
    SetPositionAndZoom(FromWorldPixel(c, zoom_), zoom_);
}

void TiledMap::OnDrag(PointerEventData& e) {
    // One finger pans, the first in the touch list. During a pinch the movement is left to Pinch,
    // which would otherwise be applied twice.
    if (pinching_ || e.pointerId != GetWorld().input.Touches().front().fingerId) return;
    RectTransform* rect = Rect();
    if (rect == nullptr) return;
    // Both ends are converted and then subtracted, so the rectangle's own position cancels out and
    // only the movement remains.
    const Vector2 delta = rect->WorldToLocal(e.position) - rect->WorldToLocal(e.position - e.delta);
    PanLocal(delta);
    // The floor of one millisecond avoids dividing by zero on a frame with no elapsed time.
    const float dt = std::max(GetWorld().time.unscaledDeltaTime, 1e-3f);
    // Half the old speed and half the new one smooth out jitter. From rest, 10 units in 0.02 s is
    // 500 per second and gives 250, and a second such step gives 375.
    velocity_ = Vector2::Lerp(velocity_, delta * (1.0f / dt), 0.5f);
}

// The speed is kept on purpose, as OnUpdate glides on with it.
void TiledMap::OnEndDrag(PointerEventData&) { dragging_ = false; }

// Runs once per frame and zooms by the change in finger distance since the previous frame. The
// first frame of a gesture only records the distance and stops any glide, as there is nothing yet
// to compare with.
void TiledMap::Pinch() {
    const auto& touches = GetWorld().input.Touches();
    RectTransform* rect = Rect();
    int down = 0;
    for (const Touch& t : touches) down += t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    if (rect == nullptr || down < 2) {
        pinching_ = false;
        return;
    }
    const Vector2 a = touches[0].position, b = touches[1].position;
    const double distance = std::hypot(a.x - b.x, a.y - b.y);
    const Vector2 middle = (a + b) * 0.5f;
    if (!pinching_) {
        // The gesture starts on the map only.
        pinching_ = rect->ContainsWorldPoint(middle);
        pinchDistance_ = distance;
        velocity_ = {0, 0};
        return;
    }
    // A distance near zero would divide by zero or give an infinite logarithm below.
    if (pinchDistance_ < 1 || distance < 1) return;
    // The point under the fingers stays under them.
    const LonLat anchor = ScreenToGeo(middle);
    // Each zoom level doubles the scale, so fingers going from 100 to 200 apart add exactly one
    // level.
    SetPositionAndZoom(centre_, zoom_ + std::log2(distance / pinchDistance_));
    // Measures how far the zoom carried that place from the fingers, and the pan below takes the
    // same distance back. At the edge of the position range the clamp may leave part of it.
    const Vector2 drift = rect->WorldToLocal(GeoToScreen(anchor)) - rect->WorldToLocal(middle);
    PanLocal(drift * -1.0f);
    pinchDistance_ = distance;
}

void TiledMap::OnUpdate() {
    // Comes first so that pinching_ is up to date before the glide is decided.
    Pinch();
    if (!dragging_ && !pinching_ && (std::abs(velocity_.x) > 5 || std::abs(velocity_.y) > 5)) {
        const float dt = GetWorld().time.unscaledDeltaTime;
        PanLocal(velocity_ * dt);
        // The exponential makes the slowing independent of the frame rate. A glide at 1000 units
        // per second falls below the limit of 5 after about 1.3 seconds.
        velocity_ = velocity_ * std::exp(-4.0f * dt);
    } else if (!dragging_) {
        velocity_ = {0, 0};
    }
    // Polled before the late update draws, so a tile that arrives now is shown in the same frame.
    if (loader) loader->Poll(GetWorld().time.unscaledTime);
}

void TiledMap::OnLateUpdate() { Refresh(); }

void TiledMap::Refresh() {
    DrawTiles();
    DrawMarkers();
}

void TiledMap::DrawTiles() {
    RectTransform* rect = Rect();
    RectTransform* layer = tileLayer_.Get();
    if (rect == nullptr || layer == nullptr) return;
    // Takes the nearest whole level, so tiles are drawn at about 0.71 to 1.41 times their display
    // size. Zoom 15.6 uses level 16 with a factor of 2^-0.4, about 0.76.
    const int z = std::clamp(static_cast<int>(std::floor(zoom_ + 0.5)), 0, kMaxZoom);
    const double scale = std::exp2(zoom_ - z) * PixelScale();  // local units per pixel of level z
    const WorldPixel c = ToWorldPixel(centre_, z);
    const Vector2 size = rect->size(), origin = rect->rect().center();
    const double halfW = size.x / 2 / scale, halfH = size.y / 2 / scale;
    // Columns may run past the world's edges, since the map repeats eastward and westward. Rows
    // are cut off at the top and bottom, where no tiles exist.
    const int x0 = static_cast<int>(std::floor((c.x - halfW) / kTileSize)), x1 = static_cast<int>(std::floor((c.x + halfW) / kTileSize));
    const int y0 = std::max(0, static_cast<int>(std::floor((c.y - halfH) / kTileSize)));
    const int y1 = std::min((1 << z) - 1, static_cast<int>(std::floor((c.y + halfH) / kTileSize)));
    const double now = GetWorld().time.unscaledTime;
    std::size_t used = 0;
    drawnTiles_ = 0;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx) {
            // Tile objects are reused by position in the pool, so panning does not create and
            // destroy them. A slot whose object has gone is filled again.
            if (used == tilePool_.size() || !tilePool_[used]) {
                RectTransform& tile = UI::CreateRect(layer->GetGameObject(), "Tile", {0.5f, 0.5f});
                auto& raw = tile.GetGameObject().AddComponent<RawImage>();
                raw.raycastTarget = false;
                if (used == tilePool_.size()) tilePool_.emplace_back(raw);
                else tilePool_[used] = raw;
            }
            RawImage& raw = *tilePool_[used++];
            const int n = 1 << z;
            // Wraps the column into the world. C++ keeps the sign of a remainder, so column -1 at
            // level 3 gives -1, and adding 8 makes it 7.
            const TileKey key{z, ((tx % n) + n) % n, ty};
            TexturePtr texture = loader ? loader->Get(key, now) : nullptr;
            TileKey shown = key;
            raw.uvRect = {0, 0, 1, 1};
            // Past the deepest zoom a source has (or while a tile comes), a part of the tile
            // above it, enlarged, stands in.
            for (int up = 1; !texture && loader && up <= 4 && key.z - up >= 0; ++up) {
                const TileKey parent{key.z - up, key.x >> up, key.y >> up};
                // Asking for a parent also starts fetching it when it is missing, so a coarser
                // picture may arrive ahead of the exact one.
                if (!(texture = loader->Get(parent, now))) continue;
                shown = parent;
                const float part = 1.0f / static_cast<float>(1 << up);
                const int cx = key.x - (parent.x << up), cy = key.y - (parent.y << up);
                // Texture v runs upward while tile rows run downward, hence the subtraction from
                // 1. Tile (5, 2) one level up has parent (2, 1), with cx 1 and cy 0, and shows the
                // upper right quarter {0.5, 0.5, 0.5, 0.5}.
                raw.uvRect = {cx * part, 1.0f - (cy + 1) * part, part, part};
            }
            RectTransform* tileRect = raw.rectTransform();
            const float side = static_cast<float>(kTileSize * scale) + 0.5f;  // no seams between tiles
            tileRect->sizeDelta = {side, side};
            // Uses the unwrapped column, so a repeated copy of the world lands beside the first
            // instead of on top of it.
            tileRect->anchoredPosition = {origin.x + static_cast<float>((tx * kTileSize + kTileSize / 2.0 - c.x) * scale),
                                          origin.y - static_cast<float>((ty * kTileSize + kTileSize / 2.0 - c.y) * scale)};
            // With no picture the tile is hidden and the background colour shows through.
            raw.GetGameObject().SetActive(texture != nullptr);
            if (!texture) continue;
            ++drawnTiles_;
            raw.texture = texture;
            // The fade follows the tile actually drawn, so a parent that has long been in memory
            // appears at once. With a fade of 0.25 s, a tile ready for 0.1 s is drawn at 0.4.
            const double since = loader->ReadySince(shown);
            const float fade = fadeSeconds > 0 ? Mathf::Clamp01(static_cast<float>((now - since) / fadeSeconds)) : 1.0f;
            raw.color = Color{1, 1, 1, fade};
        }
    visibleTiles_ = static_cast<int>(used);
    // Objects left over from a larger view are hidden and kept for later frames.
    for (std::size_t i = used; i < tilePool_.size(); ++i)
        if (tilePool_[i]) tilePool_[i]->GetGameObject().SetActive(false);
}

// Copies the public fields of each marker to its object on every draw, so callers may change a
// marker directly and need not notify the map.
void TiledMap::DrawMarkers() {
    for (const auto& marker : markers_) {
        GameObject* object = marker->object.Get();
        if (object == nullptr) continue;
        object->SetActive(marker->enabled);
        if (!marker->enabled) continue;
        auto* rect = object->GetComponent<RectTransform>();
        auto* image = object->GetComponent<RawImage>();
        const float side = marker->size * marker->scale;
        rect->sizeDelta = {side, side};
        // The pivot puts the chosen point of the picture on the position: an anchor of (0.5, 0)
        // makes a pin stand on its place.
        rect->pivot = marker->anchor;
        rect->anchoredPosition = GeoToLocal(marker->position);
        // Marker headings turn clockwise and the rectangle's angle the other way, hence the sign.
        rect->localRotationZ = -marker->rotation;
        image->texture = marker->texture ? marker->texture : defaultMarkerTexture;
        if (GameObject* label = object->Find("Label"))
            if (auto* text = label->GetComponent<Text>()) {
                if (text->text != marker->label) text->text = marker->label;
                label->SetActive(!marker->label.empty());
            }
    }
}

}  // namespace Rovanter::Map
