// LinearAutoMasker: the auto-masking rules as plainly as they can be written, every glob compared
// with every circle by squared distance; the reference the auto-maskers are checked and measured against.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhCircularMask.h"

/// One camera's masker: mode 0 adds and grows circles, mode 1 marks the circles that hold a glob.
struct LinearAutoMasker {
    int mode = 0;
    // Globs and finish have no effect until activate clears this; finish sets it again, so each
    // pass needs its own activate.
    bool inactive = true;
    // Runs parallel to circles by index during a mode 1 pass: used[i] tells whether a glob fell
    // into circles[i].
    std::vector<bool> used;
    std::vector<BhCircularMask> circles;
    float growMargin = 5.0f;
    float maxRadius = 20.0f;

    void activate(int newMode) {
        mode = newMode;
        inactive = false;
        if (mode == 1) {
            used.assign(circles.size(), false);
        }
    }

    static double squaredDistance(const BhCircularMask& c, float x, float y) {
        const double dx = static_cast<double>(x) - static_cast<double>(c.x);
        const double dy = static_cast<double>(y) - static_cast<double>(c.y);
        return dx * dx + dy * dy;
    }

    /// The first circle, replaced only by one strictly nearer; -1 without circles.
    int nearestCircle(float x, float y, double& bestSquared) const {
        int index = -1;
        // On equal distances the earlier circle wins, so the order of circles affects the result.
        // Without circles bestSquared is left untouched.
        for (size_t i = 0; i < circles.size(); ++i) {
            const double s = squaredDistance(circles[i], x, y);
            if (index < 0 || s < bestSquared) {
                index = static_cast<int>(i);
                bestSquared = s;
            }
        }
        return index;
    }

    void addGlobList(const BhAbstractDovraRealtimeClient::GlobList& globs) {
        if (inactive) {
            return;
        }
        const int count = std::min(std::max(globs.count, 0), BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera);
        for (int g = 0; g < count; ++g) {
            const float x = globs.points[g].x;
            const float y = globs.points[g].y;
            double s = 0;
            const int i = nearestCircle(x, y, s);
            const double radius = i >= 0 ? circles[static_cast<size_t>(i)].radius : 0.0;
            // The radius is tested for its sign first, since squaring would make a negative one
            // look like a real extent. A glob exactly on the edge counts as inside.
            const bool inside = i >= 0 && radius >= 0 && s <= radius * radius;
            if (mode == 1) {
                if (inside) {
                    used[static_cast<size_t>(i)] = true;
                }
            } else if (mode == 0) {
                if (inside) {
                    // The circle grows about its fixed centre until it reaches growMargin beyond
                    // the glob, and never shrinks. With the default margin, a glob 3 from the
                    // centre of a circle of radius 5 makes it 8.
                    const double r = std::max(std::sqrt(s) + growMargin, radius);
                    if (r <= maxRadius) {
                        circles[static_cast<size_t>(i)].radius = static_cast<float>(r);
                        continue;
                    }
                }
                // Reached when the glob is outside its nearest circle or growth would pass
                // maxRadius: at distance 16 the radius would be 21, over the default 20. Later
                // globs in the same list already see the added circle.
                BhCircularMask added;
                added.x = x;
                added.y = y;
                added.radius = growMargin;
                circles.push_back(added);
            }
        }
    }

    void finish() {
        if (inactive) {
            return;
        }
        // The marks apply only while they match the circles one to one; if the number of circles
        // changed after activate, all of them are kept.
        if (mode == 1 && used.size() == circles.size()) {
            std::vector<BhCircularMask> kept;
            for (size_t i = 0; i < circles.size(); ++i) {
                if (used[i]) {
                    kept.push_back(circles[i]);
                }
            }
            circles = kept;
        }
        used.clear();
        inactive = true;
    }
};
