/*
 * Plays a clip by comparing a clock with frame times. Prepare opens the decoder, shows the first
 * frame and decodes the sound track; OnUpdate then adds the world's delta time to time_ and shows
 * each decoded frame whose time has come. Playback holds what belongs to one opened file, and
 * dropping it makes the player unprepared. A failure in Prepare, Restart or OnUpdate goes through
 * Skip, which ends playback and raises the events.
 */
#include "engine/media/video_player.h"

#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/video_decoder.h"

namespace Engine {
namespace {
// The longest sound track decoded into memory (a scenario's clips are short; this bounds the
// memory a hostile file can claim).
constexpr double kMaxSoundSeconds = 20 * 60;
// Frames decoded in one update at most: after a long hitch the picture catches up over a few
// frames instead of stalling one.
constexpr int kMaxFramesPerUpdate = 8;
}  // namespace

struct VideoPlayer::Playback {
    std::unique_ptr<VideoDecoder> decoder;
    std::unique_ptr<VideoFrame> next = std::make_unique<VideoFrame>();
    // True while next holds a decoded frame that is not due yet. The first frame is shown as soon
    // as it is decoded, so it leaves this false.
    bool hasNext = false;
    double lastTime = 0;  // of the frame on screen
    AudioClipPtr sound;
};

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Engine::Texture>(16, 16)) { texture_->Fill(Color{0, 0, 0, 1}); }

// The copy gets its own black texture, so two players never draw into the same picture, and its
// playback fields keep their defaults.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Cloneable<VideoPlayer>(other), url(other.url), playOnAwake(other.playOnAwake), isLooping(other.isLooping),
      volume(other.volume), loopPointReached(other.loopPointReached), errorReceived(other.errorReceived),
      texture_(std::make_shared<Engine::Texture>(16, 16)) {
    texture_->Fill(Color{0, 0, 0, 1});
}

// Defined here because destroying playback_ needs the complete Playback type, which the header
// only declares.
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::isPrepared() const { return playback_ && playback_->decoder; }
int VideoPlayer::width() const { return isPrepared() ? playback_->decoder->Width() : 0; }
int VideoPlayer::height() const { return isPrepared() ? playback_->decoder->Height() : 0; }

bool VideoPlayer::Prepare() {
    if (isPrepared()) return true;
    // A failure is final for this player: failed_ is not cleared here, so the file is not tried
    // again and the events are not raised twice.
    if (failed_) return false;
    std::string error;
    auto decoder = VideoDecoder::Open(url, &error, CurrentPictureLimits().maxSide);
    if (!decoder) {
        Skip(error);
        return false;
    }
    playback_ = std::make_unique<Playback>();
    playback_->decoder = std::move(decoder);
    texture_->name = "video " + url.filename().string();
    if (!playback_->decoder->NextFrame(*playback_->next)) {
        Skip(playback_->decoder->Error().empty() ? url.filename().string() + " has no picture" : playback_->decoder->Error());
        return false;
    }
    ShowFrame(*playback_->next);
    // Sound is decoded only if the component is in a world with an open device now; later calls
    // return early above.
    AudioDevice* device = IsCreated() ? AudioDevice::Of(GetWorld()) : nullptr;
    if (device && device->IsOpen() && playback_->decoder->HasSound()) {
        std::string soundError;
        // The samples are made at the device's rate. At 48000 Hz the 20 minute limit comes to 57.6
        // million floats, about 230 MB.
        const auto samples = playback_->decoder->DecodeSound(device->SampleRate(), kMaxSoundSeconds, &soundError);
        if (!samples.empty()) playback_->sound = AudioClip::FromSamples(url.filename().string(), samples, device->SampleRate());
        if (!soundError.empty()) Log::Warning("[VideoPlayer] " + url.filename().string() + " plays without sound: " + soundError);
    }
    return true;
}

void VideoPlayer::Skip(const std::string& reason) {
    // The state is settled before the events are raised, so a handler that asks sees a failed,
    // stopped player.
    failed_ = true;
    playing_ = false;
    playback_.reset();
    Log::Error("[VideoPlayer] cannot play " + url.filename().string() + ": " + reason + "; skipped");
    errorReceived.Invoke(*this, reason);
    loopPointReached.Invoke(*this);
}

void VideoPlayer::ShowFrame(const VideoFrame& frame) {
    if (frame.width != texture_->Width() || frame.height != texture_->Height()) texture_->Resize(frame.width, frame.height);
    auto pixels = texture_->MutablePixels();
    std::memcpy(pixels.data(), frame.rgba.data(), std::min(pixels.size(), frame.rgba.size()));
    ++framesShown_;
}

void VideoPlayer::StartSound() {
    // Also covers the loop in OnUpdate, where a failed Restart has just dropped playback_.
    if (!playback_ || !playback_->sound || !IsCreated()) return;
    auto* source = GetComponent<AudioSource>();
    if (!source) source = &GetGameObject().AddComponent<AudioSource>();
    source->clip = playback_->sound;
    // Volume is copied to the source here only; a change during playback is heard from the next
    // start or resume.
    source->volume = volume;
    // The source never loops by itself: OnUpdate restarts sound and picture together.
    source->loop = false;
    if (source->isPaused())
        source->UnPause();
    else
        source->Play();
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!Prepare()) return;
    playing_ = true;
    StartSound();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    if (auto* source = IsCreated() ? GetComponent<AudioSource>() : nullptr) source->Pause();
}

void VideoPlayer::Stop() {
    playing_ = false;
    if (auto* source = IsCreated() ? GetComponent<AudioSource>() : nullptr) source->Stop();
    if (isPrepared()) Restart();
}

// Back to the first frame, shown at once.
void VideoPlayer::Restart() {
    time_ = 0;
    framesShown_ = 0;
    Playback& p = *playback_;
    // A frame decoded ahead belongs to the old position, so it is dropped before the decoder
    // rewinds.
    p.hasNext = false;
    p.lastTime = 0;
    if (!p.decoder->Rewind() || !p.decoder->NextFrame(*p.next)) {
        Skip(p.decoder->Error().empty() ? "cannot go back to its start" : p.decoder->Error());
        return;
    }
    ShowFrame(*p.next);
}

void VideoPlayer::OnEnable() {
    // Runs on each enable, so with playOnAwake set a clip paused by OnDisable resumes.
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Pause(); }

void VideoPlayer::OnUpdate() {
    if (!playing_ || !isPrepared()) return;
    time_ += Time().deltaTime;
    Playback& p = *playback_;
    // At 25 frames per second and time_ 0.1, the frames at 0.04 and 0.08 are shown, and the one at
    // 0.12 is kept in next for a later update.
    for (int i = 0; i < kMaxFramesPerUpdate; ++i) {
        if (!p.hasNext) {
            if (!p.decoder->NextFrame(*p.next)) {
                if (!p.decoder->Error().empty()) {
                    Skip(p.decoder->Error());
                    return;
                }
                // The end of the clip comes once the last frame has had its time on screen.
                if (time_ < p.lastTime + 1.0 / p.decoder->FrameRate()) return;
                loopPointReached.Invoke(*this);
                // A handler may have paused or stopped the player, and then it must not loop.
                if (!playing_ || !isPrepared()) return;
                if (isLooping) {
                    Restart();
                    // Stopped first so that the track starts over with the picture.
                    if (auto* source = GetComponent<AudioSource>()) source->Stop();
                    StartSound();
                } else {
                    playing_ = false;
                }
                return;
            }
            p.hasNext = true;
        }
        if (p.next->time > time_) break;
        p.hasNext = false;
        p.lastTime = p.next->time;
        ShowFrame(*p.next);
    }
}

}  // namespace Engine
