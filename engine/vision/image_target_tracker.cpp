#include "engine/vision/image_target_tracker.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace Engine::Vision {
namespace {

int BytesPerPixel(PixelView::Format f) {
    switch (f) {
        case PixelView::Format::Gray8: return 1;
        case PixelView::Format::Rgb8: return 3;
        case PixelView::Format::Rgba8: return 4;
    }
    return 4;
}

// The view as one grey channel, or an empty matrix when the view is not a usable picture.
cv::Mat Gray(const PixelView& v) {
    if (v.data == nullptr || v.width <= 0 || v.height <= 0) return {};
    const int bpp = BytesPerPixel(v.format);
    const int stride = v.stride > 0 ? v.stride : v.width * bpp;
    if (stride < v.width * bpp) return {};
    const int type = bpp == 1 ? CV_8UC1 : bpp == 3 ? CV_8UC3 : CV_8UC4;
    // OpenCV only reads through this header; the const is restored by copying out below.
    const cv::Mat view(v.height, v.width, type, const_cast<std::uint8_t*>(v.data), static_cast<size_t>(stride));
    cv::Mat gray;
    if (bpp == 1)
        view.copyTo(gray);
    else
        cv::cvtColor(view, gray, bpp == 3 ? cv::COLOR_RGB2GRAY : cv::COLOR_RGBA2GRAY);
    return gray;
}

// Scales `image` so that its longest side (or its width) is at most `limit`; returns the factor
// applied (1 when it was small enough).
double ShrinkTo(cv::Mat& image, int limit, bool widthOnly) {
    const int side = widthOnly ? image.cols : std::max(image.cols, image.rows);
    if (limit <= 0 || side <= limit) return 1.0;
    const double f = static_cast<double>(limit) / side;
    cv::Mat small;
    cv::resize(image, small, cv::Size(), f, f, cv::INTER_AREA);
    image = small;
    return f;
}

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// A flat picture seen from its front gives a convex quadrilateral with its corners in the same
// turning order as the picture's own; anything else is a fit to matches that do not belong.
bool Plausible(const std::array<Vector2, 4>& q, double frameArea) {
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(q[static_cast<size_t>(i)], q[static_cast<size_t>((i + 1) % 4)], q[static_cast<size_t>((i + 2) % 4)]);
        if (c <= 0) return false;  // in y-down pixels the picture's corners turn clockwise: positive
        area += static_cast<double>(q[static_cast<size_t>(i)].x) * q[static_cast<size_t>((i + 1) % 4)].y -
                static_cast<double>(q[static_cast<size_t>((i + 1) % 4)].x) * q[static_cast<size_t>(i)].y;
    }
    area = std::fabs(area) / 2;
    if (area < frameArea * 0.004 || area > frameArea * 16) return false;
    for (int i = 0; i < 4; ++i)
        if (Vector2::Distance(q[static_cast<size_t>(i)], q[static_cast<size_t>((i + 1) % 4)]) < 8) return false;
    return true;
}

struct Target {
    std::string name;
    Vector2 size;                        // of the picture as given, in pixels
    std::vector<cv::Point2f> keypoints;  // in the picture's own pixels
    cv::Mat descriptors;
    // The picture as learnt (shrunk by learntScale), for the second, unwarped look.
    cv::Size2f learnt;
    double learntScale = 1;
    std::vector<cv::Point2f> learntKeypoints;
    cv::Mat learntDescriptors;
    TargetState state;
    int misses = 0;
};

}  // namespace

struct ImageTargetTracker::Impl {
    TrackerSettings settings;
    cv::Ptr<cv::ORB> frameOrb, targetOrb;
    cv::Ptr<cv::ORB> lookOrb;
    cv::BFMatcher matcher{cv::NORM_HAMMING};
    std::vector<Target> targets;
    // Kept between frames so that their storage is reused.
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    std::vector<std::vector<cv::DMatch>> knn;
    cv::Mat rectified, rectifiedDescriptors;
    std::vector<cv::KeyPoint> rectifiedKeypoints;

    // A fit from matches across scale and slant is loose where the picture is seen at a grazing
    // angle. The frame is therefore unwarped into the picture's own space with the first fit and
    // matched again there: the same point must now be found at (nearly) the same place, which
    // keeps many more true matches, and the correction they give is composed onto the first fit.
    // Empty when the second look does not improve on the first.
    cv::Mat Refine(const Target& t, const cv::Mat& gray, const cv::Mat& coarse) {
        const cv::Size size(static_cast<int>(std::lround(t.learnt.width)), static_cast<int>(std::lround(t.learnt.height)));
        // The first fit maps learnt pixels -> working pixels once the learnt scale is folded in.
        const cv::Mat toLearnt = (cv::Mat_<double>(3, 3) << 1.0 / t.learntScale, 0, 0, 0, 1.0 / t.learntScale, 0, 0, 0, 1);
        const cv::Mat learntToWorking = coarse * toLearnt;
        cv::warpPerspective(gray, rectified, learntToWorking, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                            cv::Scalar(0));
        rectifiedKeypoints.clear();
        lookOrb->detectAndCompute(rectified, cv::noArray(), rectifiedKeypoints, rectifiedDescriptors);
        if (rectifiedDescriptors.empty()) return {};
        std::vector<cv::DMatch> matches;
        matcher.match(t.learntDescriptors, rectifiedDescriptors, matches);
        std::vector<cv::Point2f> from, to;
        const float reach = 0.04f * std::max(t.learnt.width, t.learnt.height);
        for (const cv::DMatch& m : matches) {
            const cv::Point2f a = t.learntKeypoints[static_cast<size_t>(m.queryIdx)];
            const cv::Point2f b = rectifiedKeypoints[static_cast<size_t>(m.trainIdx)].pt;
            if (cv::norm(a - b) > reach || m.distance > 64) continue;
            from.push_back(a);
            to.push_back(b);
        }
        if (static_cast<int>(from.size()) < settings.minInliers * 2) return {};
        std::vector<unsigned char> mask;
        const cv::Mat fine = cv::findHomography(from, to, cv::RANSAC, 2.0, mask, 2000, 0.995);
        if (fine.empty() || cv::countNonZero(mask) < settings.minInliers * 2) return {};
        // picture pixels -> learnt -> rectified (fine) -> working (learntToWorking)
        const cv::Mat toLearntInverse = (cv::Mat_<double>(3, 3) << t.learntScale, 0, 0, 0, t.learntScale, 0, 0, 0, 1);
        return toLearnt * fine * toLearntInverse;
    }

    bool Detect(Target& t, const cv::Mat& gray, double scale, double frameArea, TargetState& out) {
        if (descriptors.empty() || t.descriptors.empty()) return false;
        knn.clear();
        matcher.knnMatch(t.descriptors, descriptors, knn, 2);
        std::vector<cv::Point2f> from, to;
        for (const auto& pair : knn) {
            if (pair.size() < 2 || pair[0].distance > settings.ratio * pair[1].distance) continue;
            from.push_back(t.keypoints[static_cast<size_t>(pair[0].queryIdx)]);
            to.push_back(keypoints[static_cast<size_t>(pair[0].trainIdx)].pt);
        }
        if (static_cast<int>(from.size()) < settings.minInliers) return false;
        std::vector<unsigned char> inlierMask;
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, settings.ransacPixels, inlierMask, 2000, 0.995);
        if (h.empty()) return false;
        const int inliers = cv::countNonZero(inlierMask);
        if (inliers < settings.minInliers) return false;
        const cv::Mat fine = Refine(t, gray, h);
        const cv::Mat best = fine.empty() ? h : cv::Mat(h * fine);
        Homography result;
        // From the picture's pixels to working pixels, then back up to the frame's own pixels.
        for (int i = 0; i < 9; ++i) result.m[static_cast<size_t>(i)] = best.at<double>(i / 3, i % 3) / (i < 6 ? scale : 1.0);
        const std::array<Vector2, 4> picture{Vector2{0, 0}, Vector2{t.size.x, 0}, Vector2{t.size.x, t.size.y}, Vector2{0, t.size.y}};
        std::array<Vector2, 4> corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = result.Apply(picture[i]);
        if (!Plausible(corners, frameArea)) return false;
        out.found = true;
        out.toFrame = result;
        out.corners = corners;
        out.inliers = inliers;
        return true;
    }
};

ImageTargetTracker::ImageTargetTracker(TrackerSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    impl_->frameOrb = cv::ORB::create(std::max(settings.frameFeatures, 50));
    impl_->targetOrb = cv::ORB::create(std::max(settings.targetFeatures, 50));
    // The unwarped view is near the picture's own scale: a few pyramid levels are enough.
    impl_->lookOrb = cv::ORB::create(std::max(settings.targetFeatures, 50), 1.2f, 3);
}

ImageTargetTracker::~ImageTargetTracker() = default;

int ImageTargetTracker::AddTarget(std::string name, const PixelView& picture) {
    cv::Mat gray = Gray(picture);
    if (gray.empty()) {
        lastError_ = "the picture of \"" + name + "\" has no pixels";
        return -1;
    }
    const double f = ShrinkTo(gray, impl_->settings.targetSide, false);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    impl_->targetOrb->detectAndCompute(gray, cv::noArray(), keypoints, descriptors);
    if (static_cast<int>(keypoints.size()) < impl_->settings.minInliers * 3) {
        lastError_ = "the picture of \"" + name + "\" has too little detail to be recognised (" +
                     std::to_string(keypoints.size()) + " keypoints)";
        return -1;
    }
    Target t;
    t.name = std::move(name);
    t.size = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    t.descriptors = descriptors;
    t.keypoints.reserve(keypoints.size());
    for (const cv::KeyPoint& k : keypoints) t.keypoints.emplace_back(static_cast<float>(k.pt.x / f), static_cast<float>(k.pt.y / f));
    t.learnt = cv::Size2f(static_cast<float>(gray.cols), static_cast<float>(gray.rows));
    t.learntScale = f;
    std::vector<cv::KeyPoint> lookKeypoints;
    impl_->lookOrb->detectAndCompute(gray, cv::noArray(), lookKeypoints, t.learntDescriptors);
    for (const cv::KeyPoint& k : lookKeypoints) t.learntKeypoints.push_back(k.pt);
    impl_->targets.push_back(std::move(t));
    lastError_.clear();
    return static_cast<int>(impl_->targets.size()) - 1;
}

int ImageTargetTracker::TargetCount() const { return static_cast<int>(impl_->targets.size()); }

const std::string& ImageTargetTracker::TargetName(int target) const { return impl_->targets.at(static_cast<size_t>(target)).name; }

Vector2 ImageTargetTracker::TargetSize(int target) const { return impl_->targets.at(static_cast<size_t>(target)).size; }

const TargetState& ImageTargetTracker::State(int target) const { return impl_->targets.at(static_cast<size_t>(target)).state; }

void ImageTargetTracker::Reset() {
    for (Target& t : impl_->targets) {
        t.state = {};
        t.misses = 0;
    }
}

std::vector<TargetEvent> ImageTargetTracker::Track(const PixelView& frame) {
    Impl& d = *impl_;
    std::vector<TargetEvent> events;
    cv::Mat gray = Gray(frame);
    double scale = 1.0;
    d.keypoints.clear();
    d.descriptors.release();
    // Too small to hold any target at a size the fit can trust.
    if (!gray.empty() && gray.cols >= 32 && gray.rows >= 32) {
        scale = ShrinkTo(gray, d.settings.workingWidth, true);
        d.frameOrb->detectAndCompute(gray, cv::noArray(), d.keypoints, d.descriptors);
    }
    const double frameArea = static_cast<double>(frame.width) * frame.height;
    for (size_t i = 0; i < d.targets.size(); ++i) {
        Target& t = d.targets[i];
        TargetState seen;
        if (d.Detect(t, gray, scale, frameArea, seen)) {
            const bool wasFound = t.state.found;
            t.state = seen;
            t.misses = 0;
            if (!wasFound) events.push_back({static_cast<int>(i), true});
            continue;
        }
        if (!t.state.found) continue;
        // Held at its last place for a few frames: one blurred frame must not hide the content.
        if (++t.misses >= std::max(d.settings.lostAfterMisses, 1)) {
            t.state = {};
            t.misses = 0;
            events.push_back({static_cast<int>(i), false});
        }
    }
    return events;
}

void LimitVisionThreads(int threads) { cv::setNumThreads(std::max(threads, 0)); }

}  // namespace Engine::Vision
