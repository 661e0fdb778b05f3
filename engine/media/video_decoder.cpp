/*
 * Decodes a video file with FFmpeg into RGBA pictures stamped in seconds, and its sound into mono
 * float samples. Open picks the best video stream and starts its decoder; NextFrame then pulls
 * packets through Receive and Feed until a picture comes out, scales it and gives it a rising
 * time. The end of the file and an error both set `ended`, after which no picture comes until
 * Rewind has succeeded. DecodeSound opens the file separately, so it does not move the picture
 * position.
 */
#include "engine/media/video_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// These deleters pass the address of their own parameter because FFmpeg's free functions null the
// pointer they are given; the unique_ptr drops its copy itself.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// Opens the file and the decoder of its best stream of `type`; the stream index is returned.
int OpenStream(const std::filesystem::path& path, AVMediaType type, FormatPtr& format, CodecPtr& codec, std::string& error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open " + path.filename().string() + ": " + AvError(rc);
        return -1;
    }
    // Owned only once opening succeeded, as avformat_open_input frees the context itself on
    // failure. From here each early return closes the file through `format`.
    format.reset(raw);
    if ((rc = avformat_find_stream_info(raw, nullptr)) < 0) {
        error = "cannot read the streams of " + path.filename().string() + ": " + AvError(rc);
        return -1;
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    // Covers both a file without such a stream and a stream for which this FFmpeg build has no
    // decoder.
    if (index < 0 || decoder == nullptr) {
        error = path.filename().string() + (type == AVMEDIA_TYPE_VIDEO ? " has no video stream we can decode" : " has no sound");
        return -1;
    }
    codec.reset(avcodec_alloc_context3(decoder));
    // The container's parameters (size, sample format, codec setup data) must be in the context
    // before avcodec_open2 runs.
    if (!codec || avcodec_parameters_to_context(codec.get(), raw->streams[index]->codecpar) < 0 ||
        (rc = avcodec_open2(codec.get(), decoder, nullptr)) < 0) {
        error = "cannot start the decoder of " + path.filename().string();
        return -1;
    }
    return index;
}

}  // namespace

// The state of one open video. `draining` means the file is read to its end but the decoder may
// still hold frames; `ended` means no more will come. An empty `error` tells a normal end from a
// failure.
struct VideoDecoder::Impl {
    std::filesystem::path path;
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, SwsFree> scaler;
    bool draining = false, ended = false;
    std::string error;
    // Seconds per timestamp tick of the video stream, such as 1/90000.
    double timeBase = 0;
    double frameRate = 25;
    // Negative means no picture has been handed out since Open or Rewind.
    double lastTime = -1;

    // The stream's first timestamp in its own ticks, subtracted so that playback begins at 0 even
    // when the file's stamps do not. An unknown or negative start counts as 0.
    std::int64_t StartTime() const {
        const std::int64_t start = format->streams[stream]->start_time;
        return start == AV_NOPTS_VALUE || start < 0 ? 0 : start;
    }

    // Receives the next decoded frame into `frame`; false at the end or on an error.
    bool Receive() {
        while (true) {
            const int rc = avcodec_receive_frame(codec.get(), frame.get());
            if (rc == 0) return true;
            if (rc == AVERROR_EOF) {
                ended = true;
                return false;
            }
            // EAGAIN is no error: the decoder wants more input. Several packets may go in before
            // the first picture comes out, hence the loop.
            if (rc != AVERROR(EAGAIN)) return Fail("cannot decode " + path.filename().string() + ": " + AvError(rc));
            if (draining) {
                ended = true;
                return false;
            }
            if (!Feed()) return false;
        }
    }
    // Sends the next packet of our stream, or starts draining at the end of the file.
    bool Feed() {
        while (true) {
            const int rc = av_read_frame(format.get(), packet.get());
            if (rc == AVERROR_EOF) {
                draining = true;
                // A null packet tells the decoder that no input follows, so it releases the
                // pictures it held back for reordering.
                avcodec_send_packet(codec.get(), nullptr);
                return true;
            }
            if (rc < 0) return Fail("cannot read " + path.filename().string() + ": " + AvError(rc));
            // Packets of other streams, such as sound, are read and dropped until one of ours
            // turns up.
            const bool ours = packet->stream_index == stream;
            int sent = 0;
            if (ours) sent = avcodec_send_packet(codec.get(), packet.get());
            // Released before the result is examined, so the packet's data is freed on the error
            // path too.
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) return Fail("cannot decode " + path.filename().string() + ": " + AvError(sent));
            if (ours) return true;
        }
    }
    // Returns false so that callers can record the error and leave in one statement.
    bool Fail(std::string text) {
        error = std::move(text);
        ended = true;
        return false;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error, int maxSide) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string why;
    impl->stream = OpenStream(path, AVMEDIA_TYPE_VIDEO, impl->format, impl->codec, why);
    if (impl->stream >= 0) {
        // The limit is inclusive: 1920 x 1080 passes with maxSide 1920 and is refused with 1919.
        const int w = impl->codec->width, h = impl->codec->height;
        if (w <= 0 || h <= 0)
            why = path.filename().string() + " has a video of no size";
        else if (w > maxSide || h > maxSide)
            why = path.filename().string() + " has a video of " + std::to_string(w) + " x " + std::to_string(h) +
                  ", larger than " + std::to_string(maxSide) + " pixels on a side";
    }
    // `why` doubles as the failure flag, so a null frame or packet with no text can only be a
    // failed allocation.
    if (!why.empty() || !impl->frame || !impl->packet) {
        if (error) *error = why.empty() ? "out of memory" : why;
        return nullptr;
    }
    AVStream* s = impl->format->streams[impl->stream];
    impl->timeBase = av_q2d(s->time_base);
    const AVRational rate = av_guess_frame_rate(impl->format.get(), s, nullptr);
    // Without a usable guess the default of 25 stays, which keeps the division in NextFrame valid.
    if (rate.num > 0 && rate.den > 0) impl->frameRate = av_q2d(rate);
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::Width() const { return impl_->codec->width; }
int VideoDecoder::Height() const { return impl_->codec->height; }
double VideoDecoder::FrameRate() const { return impl_->frameRate; }
double VideoDecoder::Duration() const {
    // Counted in microseconds: 12,500,000 gives 12.5 s. An unknown duration is negative and
    // becomes 0.
    const auto d = impl_->format->duration;
    return d > 0 ? static_cast<double>(d) / AV_TIME_BASE : 0.0;
}
bool VideoDecoder::HasSound() const {
    // Only looks for a sound stream and asks for no decoder, so DecodeSound can still fail after a
    // true.
    return av_find_best_stream(impl_->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}
const std::string& VideoDecoder::Error() const { return impl_->error; }

bool VideoDecoder::NextFrame(VideoFrame& out) {
    Impl& d = *impl_;
    if (d.ended || !d.Receive()) return false;
    AVFrame* f = d.frame.get();
    const int w = d.codec->width, h = d.codec->height;
    // A stream that changes size midway is scaled back to the size it announced.
    d.scaler.reset(sws_getCachedContext(d.scaler.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // The old context was released into sws_getCachedContext, which reuses it or frees it and
    // makes another, so the pointer owns only what came back.
    if (!d.scaler) return d.Fail("cannot convert the pictures of " + d.path.filename().string());
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // RGBA is one packed plane, so only the first entry is used; rows are w * 4 bytes without
    // padding, 5120 for a width of 1280.
    std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(d.scaler.get(), f->data, f->linesize, 0, f->height, planes, strides);
    const std::int64_t pts = f->best_effort_timestamp;
    // With 90,000 ticks a second and a start of 180,000, a stamp of 183,600 gives 0.04 s. A
    // missing stamp becomes -1 and is replaced below.
    double t = pts == AV_NOPTS_VALUE ? -1 : static_cast<double>(pts - d.StartTime()) * d.timeBase;
    // Missing or going-backwards stamps: one frame after the previous one.
    if (t < 0 || t <= d.lastTime) t = d.lastTime < 0 ? 0 : d.lastTime + 1.0 / d.frameRate;
    // Stored after the correction, so the times handed out keep rising: at 25 frames a second, two
    // pictures both stamped 0.04 come out as 0.04 and 0.08.
    d.lastTime = t;
    out.time = t;
    av_frame_unref(f);
    return true;
}

bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    d.error.clear();
    // The target is in the stream's own ticks, as a seek with a stream index expects. The backward
    // flag accepts a key frame at or before it, from which decoding can begin.
    const int rc = av_seek_frame(d.format.get(), d.stream, d.StartTime(), AVSEEK_FLAG_BACKWARD);
    if (rc < 0) return d.Fail("cannot go back to the start of " + d.path.filename().string() + ": " + AvError(rc));
    // Drops pictures from the old position and takes the decoder out of draining; without it, a
    // decoder that had reached its end would keep reporting the end.
    avcodec_flush_buffers(d.codec.get());
    d.draining = d.ended = false;
    // With the old value kept, the first picture's time of 0 would count as going backwards and
    // carry on from the end.
    d.lastTime = -1;
    return true;
}

// Uses a format and decoder of its own and takes only the path from impl_, so it can run between
// two NextFrame calls. An empty result with *error set means the sound could not be opened or
// converted.
std::vector<float> VideoDecoder::DecodeSound(int rate, double maxSeconds, std::string* error) const {
    std::vector<float> out;
    FormatPtr format;
    CodecPtr codec;
    std::string why;
    const int stream = OpenStream(impl_->path, AVMEDIA_TYPE_AUDIO, format, codec, why);
    if (stream < 0) {
        if (error) *error = why;
        return out;
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(raw) < 0) {
        // Accepts null as well as a context that was allocated but failed to start, so both
        // failures share this path.
        swr_free(&raw);
        if (error) *error = "cannot convert the sound of " + impl_->path.filename().string();
        return out;
    }
    std::unique_ptr<SwrContext, SwrFree> resampler(raw);
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    // In samples, which for mono is rate times seconds: 48,000 x 2.5 gives 120,000. A negative
    // maxSeconds gives 0.
    const size_t limit = static_cast<size_t>(std::max(0.0, maxSeconds) * rate);
    const auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            // An upper bound that includes samples the resampler still holds. `out` grows by that
            // much, then shrinks to what was really written: room for 1200 and 1115 converted
            // keeps 1115.
            const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
            const size_t at = out.size();
            out.resize(at + static_cast<size_t>(std::max(room, 0)));
            std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
            const int got = swr_convert(resampler.get(), &dst, room, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            out.resize(at + static_cast<size_t>(std::max(got, 0)));
            av_frame_unref(frame.get());
        }
    };
    // The limit is tested once per packet, so the last one may overshoot; the excess is cut off at
    // the end.
    while (out.size() < limit && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        drain();
    }
    // Collects the frames the decoder still holds after the last packet.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace Engine
