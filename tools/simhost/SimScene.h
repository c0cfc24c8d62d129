// SimScene: the simulated studio: markers moving on smooth paths, seen by cameras standing on a ring around them.
#pragma once

#include <vector>

/// A bright spot of a camera image in pixel coordinates: its centre, the radius within which it
/// is drawn, and its peak brightness (0..255).
struct SimBlob {
    float x = 0;
    float y = 0;
    float radius = 0;
    int peak = 0;
};

/// A point of the studio in metres; y is up.
struct SimPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// The markers and the camera ring shared by all simulated hosts, so that every host sees the same
/// markers at the same frame.
class SimScene {
public:
    /// markers paths chosen from seed; cameraCount cameras, all hosts together, evenly spaced on
    /// the ring.
    SimScene(int markers, unsigned seed, int cameraCount);

    /// The marker positions seconds after the start.
    std::vector<SimPoint> markerPositions(double seconds) const;
    /// The markers as camera camera (0 to cameraCount - 1, over all hosts) sees them in a w x h
    /// image: one blob per marker in front of it whose centre lies in the image.
    std::vector<SimBlob> project(int camera, const std::vector<SimPoint>& markers, int w, int h) const;

private:
    struct Path {
        SimPoint amplitude;
        SimPoint frequency;
        SimPoint phase;
    };

    std::vector<Path> paths;
    int cameras;
};
