// A component that plays a video file into a texture, with its sound: play, pause, stop,
// looping, and an end event (loopPointReached, raised each time the clip reaches its end, also
// when it loops). The picture advances with the world's scaled time, so a paused game pauses
// the video and a headless rehearsal plays it as fast as it steps. The sound track is decoded
// once when the video is prepared and played on an AudioSource the player adds to its object
// (when the world has an open sound device).
//
// A video that cannot be opened or decoded is logged ("[VideoPlayer] cannot play ...") and
// skipped: errorReceived is raised, then loopPointReached, so whatever waits for the video's
// end goes on instead of waiting forever. A copy (a template instantiated) has the settings,
// not the playback.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/render/texture.h"

namespace Engine {

class VideoDecoder;
struct VideoFrame;

class VideoPlayer : public Cloneable<VideoPlayer> {
public:
    std::filesystem::path url;  // the file to play
    bool playOnAwake = true;
    bool isLooping = false;
    float volume = 1;

    EventList<VideoPlayer&> loopPointReached;
    EventList<VideoPlayer&, const std::string&> errorReceived;

    VideoPlayer();
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    // Opens the file and shows its first frame; false (logged, skipped as above) when it
    // cannot be played. Play prepares when needed.
    bool Prepare();
    void Play();
    void Pause();
    // Back to the start, not playing.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Skipped as above: its end has been raised already and will not come again.
    bool hasFailed() const { return failed_; }
    bool isPrepared() const;
    // Seconds into the clip.
    double time() const { return time_; }
    // Frames shown since the clip last started.
    std::int64_t frame() const { return framesShown_; }
    int width() const;
    int height() const;
    // The picture; a 16 x 16 black texture until the first frame.
    const TexturePtr& texture() const { return texture_; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Skip(const std::string& reason);
    void ShowFrame(const VideoFrame& frame);
    void Restart();
    void StartSound();

    struct Playback;
    std::unique_ptr<Playback> playback_;
    TexturePtr texture_;
    bool playing_ = false;
    bool failed_ = false;
    double time_ = 0;
    std::int64_t framesShown_ = 0;
};

}  // namespace Engine
