// The tiled map view: Web Mercator tiles drawn as they arrive (with a short fade, a neutral
// placeholder where a tile is missing) under the markers, panned with one finger (kinetic on
// release) and zoomed with two (the desktop's wheel pinches the same way). It is a UI rectangle:
// its local units are canvas units, and one map pixel is tileDisplaySize / 256 of them.
//
// The view is limited by a zoom range (within 1..20) and a position range of the border kind:
// the view's edges stay inside the range's rectangle; a range smaller than the view keeps the
// view centred on it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/net/http_client.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "map/geo_math.h"
#include "map/tile_source.h"

namespace Rovanter::Map {

class MapMarker {
  public:
    LonLat position;
    std::string label;
    Engine::TexturePtr texture;  // none: the map's default marker picture
    float scale = 1;
    float rotation = 0;               // degrees, clockwise (a heading)
    Engine::Vector2 anchor{0.5f, 0.5f};  // the point of the picture at the position
    bool enabled = true;
    float size = 120;  // canvas units before the scale
    // The touch action(s).
    Engine::EventList<> OnClick;
    // What draws it (made by the map).
    Engine::Ref<Engine::GameObject> object;
};
using MarkerPtr = std::shared_ptr<MapMarker>;

// Tiles for one view: asked for by key, fetched through the engine's HTTP client (or read from
// the disk cache), checked, decoded and kept in memory for the most recently drawn ones.
class TileLoader {
  public:
    TileLoader(std::optional<TileUrlTemplate> source, std::shared_ptr<TileDiskCache> cache, Engine::HttpClient* http);
    // The tile's picture when it is ready; otherwise starts getting it and returns none.
    Engine::TexturePtr Get(TileKey key, double now);
    // Finished requests are checked and decoded; call once per frame.
    void Poll(double now);
    // Hands in a decoded tile (a warmed view, benchmarks).
    void Put(TileKey key, Engine::TexturePtr texture, double now);
    // When the tile's picture became ready (for the fade), or a negative number.
    double ReadySince(TileKey key) const;
    int Pending() const { return static_cast<int>(pending_.size()); }
    int Refused() const { return refused_; }
    static constexpr int kMaxParallel = 6;
    static constexpr std::size_t kMemoryTiles = 160;
    static constexpr double kRetrySeconds = 20;

  private:
    bool Decode(TileKey key, std::span<const std::uint8_t> bytes, double now);
    std::optional<TileUrlTemplate> source_;
    std::shared_ptr<TileDiskCache> cache_;
    Engine::HttpClient* http_;
    struct Ready {
        Engine::TexturePtr texture;
        double since = 0;
        std::uint64_t used = 0;
    };
    std::map<TileKey, Ready> ready_;
    std::map<TileKey, Engine::HttpRequest> pending_;
    std::map<TileKey, double> failedAt_;
    std::deque<TileKey> queue_;
    std::uint64_t clock_ = 0;
    int refused_ = 0;
};

class TiledMap : public Engine::Cloneable<TiledMap>,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerClickHandler {
  public:
    // Configured.
    float tileDisplaySize = 384;
    Engine::Color placeholder = Engine::Color::Rgba8(226, 230, 220);
    Engine::TexturePtr defaultMarkerTexture;
    float fadeSeconds = 0.25f;
    // Canvas units kept clear on every side when fitting positions (bars drawn over the map).
    float fitPadding = 0;
    // Where tiles come from; set before the first frame (or call SetLoader).
    std::shared_ptr<TileLoader> loader;

    // Markers.
    // `above`: drawn over every other marker (the player's).
    MarkerPtr AddMarker(LonLat position, std::string label, Engine::TexturePtr texture = nullptr, bool above = false);
    void RemoveMarker(const MarkerPtr& marker);
    const std::vector<MarkerPtr>& Markers() const { return markers_; }

    // View control.
    LonLat Position() const { return centre_; }
    double Zoom() const { return zoom_; }
    void SetPositionAndZoom(LonLat centre, double zoom);
    void SetZoom(double zoom) { SetPositionAndZoom(centre_, zoom); }
    void SetZoomRange(int minZoom, int maxZoom);
    int MinZoom() const { return minZoom_; }
    int MaxZoom() const { return maxZoom_; }
    // Border kind: (south, west) to (north, east).
    void SetPositionRange(LonLat southWest, LonLat northEast);
    void ClearPositionRange() { range_.reset(); }
    std::optional<LonLat> RangeCentre() const;
    // The view's size in map pixels (its rectangle over the tile scale).
    Engine::Vector2 ViewPixels() const;
    std::optional<Fit> FitPositions(std::span<const LonLat> positions) const;
    // Every marker's position, the player's included.
    std::optional<Fit> FitMarkers() const;
    // Screen point (pixels, y up) to the geographic position under it, and back.
    LonLat ScreenToGeo(Engine::Vector2 screen) const;
    Engine::Vector2 GeoToLocal(LonLat position) const;
    Engine::Vector2 GeoToScreen(LonLat position) const;
    // Moves and zooms by the player's gestures, while they happen.
    bool Gesturing() const { return dragging_ || pinching_; }
    // Tiles drawn in the last frame, and how many of them showed their picture.
    int VisibleTiles() const { return visibleTiles_; }
    int DrawnTiles() const { return drawnTiles_; }
    // Redraws now (what the end of the frame does).
    void Refresh();

    Engine::EventList<> OnViewChanged;
    // A touch on the map itself (not on a marker or on what is drawn over the map) that lifted
    // without panning, with the place under it.
    Engine::EventList<LonLat> OnTapped;

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

  protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

  private:
    Engine::RectTransform* Rect() const;
    double PixelScale() const { return tileDisplaySize / kTileSize; }
    void Clamp();
    void PanLocal(Engine::Vector2 localDelta);
    void Pinch();
    void DrawTiles();
    void DrawMarkers();
    void MakeMarkerObject(MapMarker& marker, bool above);

    LonLat centre_{6.1450, 46.2000};
    double zoom_ = 16;
    int minZoom_ = kMinZoom, maxZoom_ = kMaxZoom;
    std::optional<std::pair<LonLat, LonLat>> range_;
    std::vector<MarkerPtr> markers_;
    Engine::Ref<Engine::RectTransform> tileLayer_, markerLayer_, topLayer_;
    std::vector<Engine::Ref<Engine::RawImage>> tilePool_;
    bool dragging_ = false, pinching_ = false;
    Engine::Vector2 velocity_;  // local units per second, while gliding
    double pinchDistance_ = 0;
    int visibleTiles_ = 0, drawnTiles_ = 0;
};

}  // namespace Rovanter::Map
