// The executable's side of the media module: finding and opening it, and VideoDecoder forwarding
// to it. Test executables link the real classes instead of this file.
#include <mutex>
#include <system_error>

#include "engine/core/lazy_library.h"
#include "engine/core/log.h"
#include "engine/media/media_codecs.h"

namespace Engine {
namespace MediaCodecs {
namespace {

struct Api {
    const Table* table = nullptr;
};

// The module beside the running executable: the place the build and the package put it. The
// path comes from the kernel, never from the command line or the environment; empty when the
// kernel does not say (a bare file name would have the loader search its environment's paths).
const std::string& ModulePath() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec || !self.is_absolute() ? std::string() : (self.parent_path() / kFileName).string();
    }();
    return path;
}

std::string Bind(void* handle, Api& api) {
    auto entry = reinterpret_cast<EntryPoint>(detail::LibrarySymbol(handle, kEntryPoint));
    if (entry == nullptr) return kEntryPoint;
    const Table* table = entry();
    if (table == nullptr || table->version != kVersion) return std::string(kEntryPoint) + " of this version";
    api.table = table;
    return {};
}

LazyLibrary<Api>& Library() {
    static LazyLibrary<Api> library(ModulePath().c_str(), Bind);
    return library;
}

}  // namespace

const Table* IfLoaded() {
    const Api* api = ModulePath().empty() ? nullptr : Library().IfLoaded();
    return api ? api->table : nullptr;
}

const Table* Load(std::string* why) {
    std::string error = std::string("cannot tell where the running executable is, to open ") + kFileName + " beside it";
    const Api* api = ModulePath().empty() ? nullptr : Library().Load(&error);
    if (api == nullptr) {
        static std::once_flag said;
        std::call_once(said, [&] { Log::Warning("[Media] no video decoding and no image targets: " + error); });
        if (why) *why = error;
        return nullptr;
    }
    return api->table;
}

}  // namespace MediaCodecs

// ---- VideoDecoder

struct VideoDecoder::Impl {
    const MediaCodecs::Table* codecs = nullptr;
    MediaCodecs::Video* video = nullptr;
    ~Impl() {
        if (video) codecs->videoClose(video);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error, int maxSide) {
    std::string why;
    const MediaCodecs::Table* codecs = MediaCodecs::Load(&why);
    if (codecs == nullptr) {
        if (error) *error = "cannot play " + path.filename().string() + ": " + why;
        return nullptr;
    }
    MediaCodecs::Video* video = codecs->videoOpen(path, error, maxSide);
    if (video == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->codecs = codecs;
    impl->video = video;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::Width() const { return impl_->codecs->videoWidth(impl_->video); }
int VideoDecoder::Height() const { return impl_->codecs->videoHeight(impl_->video); }
double VideoDecoder::FrameRate() const { return impl_->codecs->videoFrameRate(impl_->video); }
double VideoDecoder::Duration() const { return impl_->codecs->videoDuration(impl_->video); }
bool VideoDecoder::HasSound() const { return impl_->codecs->videoHasSound(impl_->video); }
bool VideoDecoder::NextFrame(VideoFrame& out) { return impl_->codecs->videoNextFrame(impl_->video, out); }
bool VideoDecoder::Rewind() { return impl_->codecs->videoRewind(impl_->video); }
const std::string& VideoDecoder::Error() const { return impl_->codecs->videoError(impl_->video); }
std::vector<float> VideoDecoder::DecodeSound(int rate, double maxSeconds, std::string* error) const {
    return impl_->codecs->videoDecodeSound(impl_->video, rate, maxSeconds, error);
}

}  // namespace Engine
