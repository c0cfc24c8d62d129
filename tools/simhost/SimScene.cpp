// SimScene: the simulated studio: markers moving on smooth paths, seen by cameras standing on a ring around them.
#include "tools/simhost/SimScene.h"

#include <cmath>
#include <random>

namespace {

/// The centre of the capture volume, the ring's radius and height, in metres.
const SimPoint kCentre{0.0, 1.0, 0.0};
constexpr double kRingRadius = 4.5;
constexpr double kRingHeight = 2.4;
/// A marker's radius in metres, and the brightness of its centre.
constexpr double kMarkerRadius = 0.02;
constexpr int kMarkerPeak = 240;
/// The focal length in units of the image width.
constexpr double kFocalWidths = 0.9;
// The smallest depth in metres at which a marker is seen. It drops markers behind the camera and
// keeps the division by depth in project() away from zero.
constexpr double kNearest = 0.2;
constexpr double kTwoPi = 6.283185307179586;

SimPoint minus(const SimPoint& a, const SimPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double dot(const SimPoint& a, const SimPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

SimPoint cross(const SimPoint& a, const SimPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector must not have zero length. That holds in project(): each camera stands 4.5 m to the
// side of the centre, so its view is neither zero nor vertical.
SimPoint unit(const SimPoint& a) {
    const double length = std::sqrt(dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

}  // namespace

// At least one camera is stored because project() divides by the count. The same seed gives the
// same paths in every scene built by the same standard library.
SimScene::SimScene(int markers, unsigned seed, int cameraCount) : cameras(cameraCount > 0 ? cameraCount : 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.4, 1.0);
    std::uniform_real_distribution<double> hertz(0.05, 0.35);
    std::uniform_real_distribution<double> angle(0.0, kTwoPi);
    for (int i = 0; i < markers; ++i) {
        Path path;
        // Braces evaluate from left to right, which fixes the order of the random draws. A height
        // amplitude of 0.24 to 0.6 m around 1 m keeps markers between 0.4 and 1.6 m.
        path.amplitude = {1.3 * share(random), 0.6 * share(random), 1.3 * share(random)};
        path.frequency = {hertz(random), hertz(random), hertz(random)};
        path.phase = {angle(random), angle(random), angle(random)};
        paths.push_back(path);
    }
}

// Depends only on the time given and the fixed paths, so times may be asked for in any order.
// Entry i is the same marker in each call.
std::vector<SimPoint> SimScene::markerPositions(double seconds) const {
    std::vector<SimPoint> positions;
    for (const Path& path : paths) {
        positions.push_back({kCentre.x + path.amplitude.x * std::sin(kTwoPi * path.frequency.x * seconds + path.phase.x),
                             kCentre.y + path.amplitude.y * std::sin(kTwoPi * path.frequency.y * seconds + path.phase.y),
                             kCentre.z + path.amplitude.z * std::sin(kTwoPi * path.frequency.z * seconds + path.phase.z)});
    }
    return positions;
}

std::vector<SimBlob> SimScene::project(int camera, const std::vector<SimPoint>& markers, int w, int h) const {
    // The camera index counts from 0 and spreads the cameras evenly: four of them stand at 0, 90,
    // 180 and 270 degrees.
    const double around = kTwoPi * camera / cameras;
    const SimPoint position{kRingRadius * std::cos(around), kRingHeight, kRingRadius * std::sin(around)};
    const SimPoint forward = unit(minus(kCentre, position));
    const SimPoint right = unit(cross(forward, SimPoint{0, 1, 0}));
    // Needs no unit() because right and forward are perpendicular and of length 1.
    const SimPoint up = cross(right, forward);
    const double focal = kFocalWidths * w;

    std::vector<SimBlob> blobs;
    for (const SimPoint& marker : markers) {
        const SimPoint d = minus(marker, position);
        const double depth = dot(d, forward);
        if (depth < kNearest)
            continue;
        SimBlob blob;
        blob.x = static_cast<float>(w / 2.0 + focal * dot(d, right) / depth);
        // Subtracted because image rows count downwards while up points upwards.
        blob.y = static_cast<float>(h / 2.0 - focal * dot(d, up) / depth);
        // Only the centre decides. Skipped markers leave no gap, so a blob's index need not be its
        // marker's index.
        if (blob.x < 0 || blob.x >= w || blob.y < 0 || blob.y >= h)
            continue;
        // For a 512 pixel wide image, focal is 460.8; a marker at the centre, about 4.71 m away,
        // gets a radius near 1.96 pixels. Beyond about 6.1 m the minimum of 1.5 applies.
        blob.radius = static_cast<float>(std::fmax(1.5, focal * kMarkerRadius / depth));
        blob.peak = kMarkerPeak;
        blobs.push_back(blob);
    }
    return blobs;
}
