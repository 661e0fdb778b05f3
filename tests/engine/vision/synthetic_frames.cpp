/*
 * Draws the pictures, backgrounds and degraded frames that the tracker is tested on. Compose warps
 * a picture onto a copy of the background at the shot's corners and passes the result to Degrade,
 * which blurs first and adds noise second. Randomness comes from generators seeded by the caller,
 * and View wraps a finished matrix as the tracker's input without copying pixels.
 */
#include "tests/engine/vision/synthetic_frames.h"

#include <string>

#include <opencv2/imgproc.hpp>

namespace Rovanter::Testing {

cv::Mat DetailedPicture(int width, int height, std::uint64_t seed) {
    cv::RNG rng(seed);
    cv::Mat out(height, width, CV_8UC4, cv::Scalar(240, 236, 226, 255));
    auto colour = [&] { return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256), 255); };
    // Cycles through four kinds of shape, ten of each, with later ones painted over earlier ones.
    for (int i = 0; i < 40; ++i) {
        const cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
        // The second point may fall outside the picture, where OpenCV clips the drawing. For a 400
        // x 300 picture it lies within about 100 pixels across and 75 down from the first.
        const cv::Point b(a.x + rng.uniform(-width / 4, width / 4), a.y + rng.uniform(-height / 4, height / 4));
        switch (i % 4) {
            case 0: cv::rectangle(out, a, b, colour(), cv::FILLED); break;
            // The radius range needs a longer side of at least 70 pixels, since 70 / 10 = 7 is the
            // first bound above 6. For 400 x 300 the radius runs from 6 to 39.
            case 1: cv::circle(out, a, rng.uniform(6, std::max(width, height) / 10), colour(), cv::FILLED); break;
            case 2: cv::line(out, a, b, colour(), rng.uniform(2, 7)); break;
            default: cv::putText(out, std::to_string(rng.uniform(100, 999)) + "AR", a, cv::FONT_HERSHEY_DUPLEX, 0.8 + rng.uniform(0.0, 1.2), colour(), 2);
        }
    }
    // Drawn last so that no shape covers it. It is centred on the outermost pixels, so about half
    // its thickness is visible.
    cv::rectangle(out, cv::Point(0, 0), cv::Point(width - 1, height - 1), cv::Scalar(30, 30, 30, 255), 6);
    return out;
}

cv::Mat Background(int width, int height, std::uint64_t seed) {
    cv::RNG rng(seed);
    cv::Mat out(height, width, CV_8UC4);
    for (int y = 0; y < height; ++y)
        out.row(y).setTo(cv::Scalar(90 + 80.0 * y / height, 110, 140 - 60.0 * y / height, 255));
    for (int i = 0; i < 12; ++i)
        cv::ellipse(out, cv::Point(rng.uniform(0, width), rng.uniform(0, height)), cv::Size(rng.uniform(20, 120), rng.uniform(20, 90)),
                    rng.uniform(0, 180), 0, 360, cv::Scalar(rng.uniform(40, 220), rng.uniform(40, 220), rng.uniform(40, 220), 255), cv::FILLED);
    // An empty kernel size lets OpenCV derive it from the sigma of 3. The blur softens the
    // ellipses' edges.
    cv::GaussianBlur(out, out, cv::Size(0, 0), 3);
    return out;
}

cv::Mat Degrade(const cv::Mat& frame, double blurSigma, double noiseSigma, std::uint64_t noiseSeed) {
    cv::Mat out = frame.clone();
    if (blurSigma > 0) cv::GaussianBlur(out, out, cv::Size(0, 0), blurSigma);
    if (noiseSigma > 0) {
        // Signed 16-bit values hold negative noise and sums beyond 255; converting back to 8 bits
        // saturates, so 250 + 10 becomes 255 and does not wrap to 4.
        cv::Mat noise(out.size(), CV_16SC4);
        cv::RNG rng(noiseSeed);
        // The fourth deviation is 0, so alpha gets no noise. Noise is added after the blur, which
        // would otherwise smooth it away.
        rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar(noiseSigma, noiseSigma, noiseSigma, 0));
        cv::Mat wide;
        out.convertTo(wide, CV_16SC4);
        wide += noise;
        wide.convertTo(out, CV_8UC4);
    }
    return out;
}

cv::Mat Compose(const cv::Mat& background, const cv::Mat& picture, const Shot& shot, std::uint64_t noiseSeed) {
    const float w = static_cast<float>(picture.cols), h = static_cast<float>(picture.rows);
    // The outer edges of the picture, in the same order as Shot::corners. Each point is paired
    // with its corner by index, so changing one order alone would mirror or turn the picture.
    const cv::Point2f from[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i) to[i] = {shot.corners[static_cast<size_t>(i)].x, shot.corners[static_cast<size_t>(i)].y};
    const cv::Mat m = cv::getPerspectiveTransform(from, to);
    cv::Mat warped, mask;
    cv::warpPerspective(picture, warped, m, background.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    // A white plate warped the same way marks where the picture lands; black picture pixels could
    // not be told from the empty surroundings otherwise.
    cv::warpPerspective(cv::Mat(picture.size(), CV_8UC1, cv::Scalar(255)), mask, m, background.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat out = background.clone();
    // Keeps pixels at least about half covered, which drops the outer fringe where interpolation
    // mixed the picture with black.
    warped.copyTo(out, mask > 127);
    return Degrade(out, shot.blurSigma, shot.noiseSigma, noiseSeed);
}

// The view borrows the matrix's pixels, so the matrix must outlive it. It must hold 8-bit RGBA,
// because the format is set without looking at the matrix's type.
Engine::Vision::PixelView View(const cv::Mat& rgba) {
    Engine::Vision::PixelView v;
    v.data = rgba.data;
    v.width = rgba.cols;
    v.height = rgba.rows;
    v.stride = static_cast<int>(rgba.step);
    v.format = Engine::Vision::PixelView::Format::Rgba8;
    return v;
}

}  // namespace Rovanter::Testing
