// Camera frames made from a picture and a known perspective: the picture warped onto a busy
// background at four chosen corners, then blurred and given sensor noise. The corners are the
// truth the tracker's answer is measured against.
#pragma once

#include <array>
#include <cstdint>

#include <opencv2/core.hpp>

#include "engine/core/math.h"
#include "engine/vision/image_target_tracker.h"

namespace Rovanter::Testing {

// A picture with plenty of corners and edges (shapes, lines and words at random), the kind of
// printed poster a scenario author would use. Same seed, same picture.
cv::Mat DetailedPicture(int width, int height, std::uint64_t seed);
// A background a street might offer: soft shapes and a gradient, drawn from `seed`.
cv::Mat Background(int width, int height, std::uint64_t seed);

struct Shot {
    std::array<Engine::Vector2, 4> corners;  // where the picture's TL, TR, BR, BL land, frame pixels
    double blurSigma = 0;                    // Gaussian blur, pixels
    double noiseSigma = 0;                   // Gaussian noise, grey levels
};
// The picture (RGBA) placed on the background (RGBA) as the shot says; RGBA out.
cv::Mat Compose(const cv::Mat& background, const cv::Mat& picture, const Shot& shot, std::uint64_t noiseSeed = 1);
// The same frame with blur and noise only, nothing placed on it.
cv::Mat Degrade(const cv::Mat& frame, double blurSigma, double noiseSigma, std::uint64_t noiseSeed = 1);

Engine::Vision::PixelView View(const cv::Mat& rgba);

}  // namespace Rovanter::Testing
