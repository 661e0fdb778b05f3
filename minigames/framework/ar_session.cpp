/*
 * Shows the camera's picture, looks for image targets in it and tells listeners when one is found
 * or lost. Enabling the session starts a camera, or a preview when there is none. Updates hand the
 * newest picture to a worker when it is free and collect its last result, whose corners are turned
 * into screen positions for callers to read. views_ and pictures_ share one index, the one
 * AddTarget returns and the events carry. The tracker is lent to the worker while that exists, so
 * the worker has to go first whenever the tracker is changed or destroyed.
 */
#include "minigames/framework/ar_session.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/camera_service.h"
#include "engine/media/live_camera_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/vision/image_target_tracker.h"
#include "minigames/framework/ar_tracking_worker.h"
#include "minigames/framework/camera_helpers.h"
#include "narrative/localisation/language_choice.h"

namespace Orvik::AR {

using Engine::Vector2;

// u runs along the edge from corner 0 to corner 1, v towards corners 3 and 2, so (0, 1) gives
// corner 3. The homography keeps perspective, so the middle of a tilted picture falls on its real
// middle; corners that allow none fall back to plain blending along the edges.
Vector2 ArTargetView::At(float u, float v) const {
    const auto h = Engine::Homography::SquareToQuad(corners);
    if (!h) return Vector2::Lerp(Vector2::Lerp(corners[0], corners[1], u), Vector2::Lerp(corners[3], corners[2], u), v);
    return h->Apply({u, v});
}

// Averages the two side edges, which differ when the picture is seen at an angle: 100 and 140 give
// 120.
float ArTargetView::SeenHeight() const {
    return (Vector2::Distance(corners[0], corners[3]) + Vector2::Distance(corners[1], corners[2])) / 2;
}

ArSession::ArSession() : tracker_(std::make_unique<Engine::Vision::ImageTargetTracker>()) {}

// Copies settings and listeners only. The copy gets its own tracker with no targets, and no
// camera, worker or views, so its targets have to be added again.
ArSession::ArSession(const ArSession& other)
    : Engine::Cloneable<ArSession>(other),
      cameraImage(other.cameraImage),
      failurePanel(other.failurePanel),
      failureText(other.failureText),
      hint(other.hint),
      previewBanner(other.previewBanner),
      previewPicture(other.previewPicture),
      standInPicture(other.standInPicture),
      requestedWidth(other.requestedWidth),
      requestedHeight(other.requestedHeight),
      requestedFPS(other.requestedFPS),
      noFrameSeconds(other.noFrameSeconds),
      onTargetFound(other.onTargetFound),
      onTargetLost(other.onTargetLost),
      onCameraFailed(other.onCameraFailed),
      contentWithoutTarget(other.contentWithoutTarget),
      tracker_(std::make_unique<Engine::Vision::ImageTargetTracker>()) {}

ArSession::~ArSession() { StopCamera(); }

int ArSession::AddTarget(const std::string& name, const Engine::TexturePtr& picture, const std::string& scene) {
    if (!picture) {
        Engine::Log::Warning("[ArSession] scene \"" + scene + "\": the image target \"" + name + "\" has no picture");
        return -1;
    }
    // The tracker belongs to the worker's thread while it runs: it is stopped to learn the
    // picture and started again with the next camera picture.
    worker_.reset();
    Engine::Vision::PixelView view;
    view.data = picture->Pixels().data();
    view.width = picture->Width();
    view.height = picture->Height();
    view.format = Engine::Vision::PixelView::Format::Rgba8;
    const int index = tracker_->AddTarget(name, view);
    if (index < 0) {
        Engine::Log::Warning("[ArSession] scene \"" + scene + "\": " + tracker_->LastError() + "; it cannot be found by the camera");
        return -1;
    }
    // In preview the first view may already stand for the target, on the drawn poster.
    const size_t count = std::max(views_.size(), static_cast<size_t>(index) + 1);
    views_.resize(count);
    pictures_.resize(count);
    // In preview, a picture at index 0 takes the place of standInPicture at the next PlacePreview.
    pictures_[static_cast<size_t>(index)] = picture;
    return index;
}

void ArSession::NoTargets() {
    if (mode_ == Mode::Preview || mode_ == Mode::Failed) return;
    if (!contentWithoutTarget) {
        Fail(std::nullopt);
        return;
    }
    Engine::Log::Info("[ArSession] no picture to look for: the content is shown in the middle of the camera's picture");
    // From here OnUpdate places the first view itself and sends nothing to the worker;
    // PlacePreview needs that view to exist.
    floating_ = true;
    if (views_.empty()) {
        views_.resize(1);
        pictures_.resize(1);
    }
}

const ArTargetView& ArSession::Target(int target) const {
    // Static, so the reference returned for a bad index stays valid.
    static const ArTargetView none;
    if (target < 0 || target >= TargetCount()) return none;
    return views_[static_cast<size_t>(target)];
}

bool ArSession::AnyTargetFound() const {
    return std::any_of(views_.begin(), views_.end(), [](const ArTargetView& v) { return v.found; });
}

// A language chosen while the failure panel is up reaches its words at once.
void ArSession::OnCreate() {
    Engine::Ref<ArSession> self(this);
    language_.Start(GetWorld(), [self] {
        if (self && self->mode_ == Mode::Failed) self->ShowFailure();
    });
}

void ArSession::OnEnable() { StartCamera(); }

void ArSession::OnDisable() {
    StopCamera();
    // Set directly, not through SetFound, so no onTargetLost is raised here; the next sighting
    // after enabling raises onTargetFound again.
    for (int i = 0; i < TargetCount(); ++i) views_[static_cast<size_t>(i)].found = false;
}

void ArSession::StartCamera() {
    if (failurePanel) failurePanel->SetActive(false);
    if (previewBanner) previewBanner->SetActive(false);
    if (previewPicture) previewPicture->GetGameObject().SetActive(false);
    Engine::CameraService& cameras = Engine::CameraService::Of(GetWorld());
    const std::vector<Engine::CameraDevice> devices = cameras.Devices();
    if (devices.empty()) {
        Engine::Log::Info("[ArSession] no camera: the scene is shown as a preview on the target's picture");
        mode_ = Mode::Preview;
        ShowPreview();
        return;
    }
    // The back camera films what the player points at.
    auto device = std::find_if(devices.begin(), devices.end(), [](const Engine::CameraDevice& d) { return !d.isFrontFacing; });
    // With front cameras only, the first one is used.
    if (device == devices.end()) device = devices.begin();
    camera_ = cameras.CreateTexture(*device, requestedWidth, requestedHeight, requestedFPS);
    camera_->noFrameSeconds = noFrameSeconds;
    camera_->Play();
    mode_ = Mode::Starting;
    if (Engine::RawImage* image = cameraImage.Get()) {
        image->texture = camera_->Texture();
        image->color = Engine::Color::White();
    }
    Engine::Log::Info("[ArSession] camera \"" + device->name + "\" started");
}

void ArSession::StopCamera() {
    // The worker ends first, which gives the tracker back to this thread.
    worker_.reset();
    if (camera_) camera_->Stop();
    camera_.reset();
}

// An empty reason means there is no picture to look for, rather than a camera problem. Found
// targets are reported lost before onCameraFailed is raised, so its listeners see none as found.
void ArSession::Fail(std::optional<Engine::CameraFailure> camera) {
    // The last picture stays behind the panel; a camera that never gave one leaves no black hole.
    const bool pictured = camera_ && camera_->FramesShown() > 0;
    // Drops camera_, which is why its count of shown pictures was read above.
    StopCamera();
    if (Engine::RawImage* image = cameraImage.Get(); image && !pictured) {
        image->texture = nullptr;
        image->color = Engine::Color::Rgba8(44, 52, 60);
    }
    mode_ = Mode::Failed;
    failure_ = camera;
    ShowFailure();
    Engine::Log::Warning("[ArSession] " + failureMessage_ + " The scene can be passed.");
    for (int i = 0; i < TargetCount(); ++i) SetFound(i, false);
    if (failurePanel) failurePanel->SetActive(true);
    if (hint) hint->SetActive(false);
    onCameraFailed.Invoke();
}

// Rebuilds the words from failure_ alone, so a change of language can call it again without
// repeating the failure.
void ArSession::ShowFailure() {
    Engine::World& world = GetWorld();
    if (!failure_) {
        failureMessage_ = Orvik::Utility::InterfaceText(world, "ar-no-target", "Cette étape n'a pas d'image à viser.");
    } else {
        // The booth's words for the reason; the panel adds that the scene may be passed.
        failureMessage_ = Orvik::Photomaton::CameraProblemText(world, *failure_);
        // A reason without words of its own borrows those for a missing camera.
        if (failureMessage_.empty()) failureMessage_ = Orvik::Photomaton::CameraProblemText(world, Engine::CameraFailure::NoDevice);
    }
    if (failureText) failureText->text = failureMessage_ + "\n" + Orvik::Utility::InterfaceText(world, "ar-may-pass", "Vous pouvez passer cette étape.");
}

void ArSession::ShowPreview() {
    if (previewBanner) previewBanner->SetActive(true);
    if (hint) hint->SetActive(false);
    if (Engine::RawImage* image = cameraImage.Get()) {
        image->texture = nullptr;
        image->color = Engine::Color::Rgba8(44, 52, 60);
    }
    if (views_.empty()) {
        views_.resize(1);
        pictures_.resize(1);
    }
}

// Every frame in preview, since the screen's layout may change: the picture upright in the
// middle, three quarters of the screen's width. Found on the first frame, once every handler
// of the scene listens.
void ArSession::PlacePreview() {
    const Engine::TexturePtr picture = pictures_.front() ? pictures_.front() : standInPicture;
    if (!picture || !cameraImage) return;
    // Floating over the camera, the content stands where a picture would, without one drawn.
    const bool drawn = mode_ == Mode::Preview;
    const Engine::Rect r = cameraImage->GetComponent<Engine::RectTransform>()->rect();
    const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(std::max(picture->Height(), 1));
    // Width first, then a cap at half the height. In an area of 1000 by 2000 a square picture is
    // 750 by 750; one twice as tall as wide would be 750 by 1500, so it becomes 500 by 1000.
    float w = r.width * 0.75f, h = w / aspect;
    if (h > r.height * 0.5f) h = r.height * 0.5f, w = h * aspect;
    const Vector2 c = r.center();
    // Top left, top right, bottom right, bottom left, with y growing upwards: the order At and
    // SeenHeight count on.
    views_.front().corners = {Vector2{c.x - w / 2, c.y + h / 2}, {c.x + w / 2, c.y + h / 2}, {c.x + w / 2, c.y - h / 2}, {c.x - w / 2, c.y - h / 2}};
    if (Engine::WarpedImage* stand = previewPicture.Get(); stand && drawn) {
        stand->texture = picture;
        stand->SetCornersInParent(views_.front().corners);
        stand->GetGameObject().SetActive(true);
    }
    SetFound(0, true);
}

void ArSession::SetFound(int target, bool found) {
    // Listeners are called on a change only, and after the view is updated, so they can read the
    // new state from Target. This lets the preview call it every frame.
    ArTargetView& view = views_[static_cast<size_t>(target)];
    if (view.found == found) return;
    view.found = found;
    (found ? onTargetFound : onTargetLost).Invoke(target);
}

void ArSession::FitCamera() {
    Engine::RawImage* image = cameraImage.Get();
    if (image == nullptr || !image->texture) return;
    const Engine::Rect r = image->GetComponent<Engine::RectTransform>()->rect();
    const float ta = static_cast<float>(image->texture->Width()) / static_cast<float>(std::max(image->texture->Height(), 1));
    // The crop below is centred: a picture of ratio 2 in an area of ratio 0.5 shows a quarter of
    // its width, from 0.375 to 0.625. An area without height counts as ratio 1 to avoid dividing
    // by zero.
    const float ra = r.height > 0 ? r.width / r.height : 1;
    // Fills the screen without stretching: the camera's wider side is cropped.
    if (ta > ra)
        image->uvRect = {(1 - ra / ta) / 2, 0, ra / ta, 1};
    else
        image->uvRect = {0, (1 - ta / ra) / 2, 1, ta / ra};
}

// Undoes the crop FitCamera set, so a corner outside the visible part lands outside the image's
// rectangle. Picture rows count downwards and the screen upwards, hence the flipped v. With 800
// pixels across and a crop from 0.375 to 0.625, pixel 400 gives (0.5 - 0.375) / 0.25 = 0.5, the
// middle.
Vector2 ArSession::FrameToLocal(Vector2 pixel, int width, int height) const {
    const Engine::RawImage* image = cameraImage.Get();
    if (image == nullptr || width <= 0 || height <= 0) return pixel;
    const Engine::Rect r = image->GetComponent<Engine::RectTransform>()->rect();
    const Engine::Rect& uv = image->uvRect;
    const float u = pixel.x / static_cast<float>(width), vUp = 1 - pixel.y / static_cast<float>(height);
    return {r.x + (u - uv.x) / std::max(uv.width, 1e-6f) * r.width, r.y + (vUp - uv.y) / std::max(uv.height, 1e-6f) * r.height};
}

void ArSession::Collect() {
    if (!worker_) return;
    ArTrackingWorker::Result result = worker_->Take();
    // Sequence 0 means no new result, as submitted pictures are numbered from 1.
    if (result.sequence == 0) return;
    ++searched_;
    // The screen shows the picture the targets were found in, so content sits on its target.
    if (result.width > 0 && result.height > 0 &&
        result.pixels.size() == static_cast<size_t>(result.width) * static_cast<size_t>(result.height) * 4) {
        if (!searchedPicture_) searchedPicture_ = std::make_shared<Engine::Texture>(result.width, result.height);
        if (searchedPicture_->Width() != result.width || searchedPicture_->Height() != result.height)
            searchedPicture_->Resize(result.width, result.height);
        auto pixels = searchedPicture_->MutablePixels();
        std::copy(result.pixels.begin(), result.pixels.end(), pixels.begin());
        if (Engine::RawImage* image = cameraImage.Get()) image->texture = searchedPicture_;
    }
    for (size_t i = 0; i < result.states.size() && i < views_.size(); ++i) {
        // A target not seen in this picture keeps its last corners.
        if (!result.states[i].found) continue;
        for (size_t c = 0; c < 4; ++c) views_[i].corners[c] = FrameToLocal(result.states[i].corners[c], result.width, result.height);
    }
    // Events come after the corners, so a listener of onTargetFound already reads the new place.
    for (const Engine::Vision::TargetEvent& e : result.events)
        if (e.target >= 0 && e.target < TargetCount()) SetFound(e.target, e.found);
}

void ArSession::OnUpdate() {
    if (mode_ == Mode::Preview) PlacePreview();
    if (mode_ == Mode::Preview || mode_ == Mode::Failed || !camera_) return;
    if (camera_->CurrentState() == Engine::LiveCameraTexture::State::Failed) {
        Fail(camera_->Failure());
        return;
    }
    FitCamera();
    if (camera_->FramesShown() > 0) mode_ = Mode::Tracking;
    if (floating_) {
        // Waits for the camera's first picture before the content is placed over it.
        if (mode_ == Mode::Tracking) PlacePreview();
        if (hint) hint->SetActive(false);
        return;
    }
    // A new picture for the search when the last one is done: the latest picture wins.
    if (TargetCount() > 0 && camera_->FramesShown() > shownAtSubmit_ && camera_->Texture()) {
        if (!worker_) {
            worker_ = std::make_unique<ArTrackingWorker>(*tracker_);
            // The count belongs to the worker, so a new one starts again from 0.
            submitted_ = 0;
        }
        // One picture is with the worker at a time. If the camera shows three more during a
        // search, the newest is sent when it ends and the others are skipped.
        if (worker_->Done() == submitted_) {
            shownAtSubmit_ = camera_->FramesShown();
            worker_->Submit(*camera_->Texture(), ++submitted_);
        }
    }
    Collect();
    if (hint) hint->SetActive(mode_ == Mode::Tracking && !AnyTargetFound());
}

}  // namespace Orvik::AR
