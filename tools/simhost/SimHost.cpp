// SimHost: one simulated acquisition host: its cameras and their state, and the globs and images of each frame.
#include "tools/simhost/SimHost.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <random>

#include "hostclient/server/BhDovraHostMessages.h"
#include "hostclient/server/BhDovraLiveFeatServer.h"

namespace {

/// Reflections: their radius in pixels and their brightness.
constexpr float kReflectionRadiusMin = 1.5f;
constexpr float kReflectionRadiusMax = 4.0f;
constexpr int kReflectionPeakMin = 90;
constexpr int kReflectionPeakMax = 230;

// Lends a camera's globs to the protocol code without copying them. It holds only a pointer, so
// the vector must outlive it and must not change during a visit.
class SimGlobList : public BhDovraProtocol::AbstractGlobFrame::GlobList {
public:
    explicit SimGlobList(const std::vector<SimGlob>& globs) : globs(&globs) {}
    int count() const override { return static_cast<int>(globs->size()); }
    float x(int i) const override { return (*globs)[static_cast<size_t>(i)].x; }
    float y(int i) const override { return (*globs)[static_cast<size_t>(i)].y; }
    int value(int i) const override { return (*globs)[static_cast<size_t>(i)].value; }

private:
    const std::vector<SimGlob>* globs;
};

// Compares exactly, corner by corner, with no tolerance. A client deletes a mask only by sending
// the coordinates the host holds.
bool sameMask(const BhRectangularMask& a, const BhRectangularMask& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Points on a mask's edge count as covered.
bool insideAny(const BtDArray<BhRectangularMask>& masks, float x, float y) {
    for (int i = 0; i < masks.size; ++i) {
        if (x >= masks[i].x1 && x <= masks[i].x2 && y >= masks[i].y1 && y <= masks[i].y2)
            return true;
    }
    return false;
}

/// The pixel rectangle a mask in glob coordinates covers.
SimPixelRect pixelRect(const BhRectangularMask& mask, const BtGlobImageRegion& region, int w, int h) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    region.toImage(mask.x1, mask.y1, w, h, x1, y1);
    region.toImage(mask.x2, mask.y2, w, h, x2, y2);
    // Limits while the value is still a float, since converting one beyond int's range is
    // undefined. The range runs one past the image on both sides, so a mask that lies outside
    // stays outside: at width 640, 700 to 800 becomes 640 to 640, which maskRow skips. The corners
    // are rounded inwards, so 2.3 to 5.7 covers pixels 3 to 5.
    const auto clamp = [](float value, int size) {
        return static_cast<int>(std::max(-1.0f, std::min(static_cast<float>(size), value)));
    };
    // A mirrored region turns the corners round in the image.
    return SimPixelRect{clamp(std::ceil(std::min(x1, x2)), w), clamp(std::ceil(std::min(y1, y2)), h),
                        clamp(std::floor(std::max(x1, x2)), w), clamp(std::floor(std::max(y1, y2)), h)};
}

// name padded with U+00E9 to at least bytes bytes.
std::string paddedName(std::string name, int bytes) {
    // Each step adds two bytes, so the result can be one byte over: a 5-byte name padded to 8 ends
    // at 9. Stopping between whole characters keeps the UTF-8 valid.
    while (name.size() < size_t(bytes))
        name += "\xc3\xa9";
    return name;
}

}  // namespace

// The list lives on the stack for this one call, so a visitor must not keep a reference to it. The
// camera index is not checked here.
void SimGlobFrame::visitGlobList(int camera, GlobListVisitor& visitor) const {
    const SimGlobList list(cameras[static_cast<size_t>(camera)]);
    visitor.visit(list);
}

// Builds every camera completely before the mask data, which takes its size and its online flags
// from them.
SimHost::SimHost(const SimHostOptions& options, int firstCamera, int frameRate, unsigned seed)
    : config(options), first(firstCamera), rate(frameRate) {
    const int w = config.imageWidth;
    const int h = config.imageHeight;
    for (int i = 0; i < config.cameras; ++i) {
        Camera camera;
        // The tail comes after the padding, so it is not counted in nameBytes.
        camera.name = paddedName(config.names[size_t(i)], config.nameBytes) + config.nameTail;
        // A single threshold serves every camera; otherwise the options need one for each.
        camera.threshold = config.thresholds.size() == 1 ? config.thresholds[0] : config.thresholds[size_t(i)];
        // A copy for each camera, so that the extra settings do not pile up in the options from
        // one camera to the next.
        std::vector<SimSetting> settings = config.settings;
        for (int n = 1; n <= config.extraSettings; ++n) {
            SimSetting extra;
            extra.name = "extra" + std::to_string(n);
            extra.minimum = 0;
            extra.maximum = 1;
            settings.push_back(extra);
        }
        for (const SimSetting& setting : settings) {
            BhDovraProtocol::NumberSetting number;
            // The padded name is the one changeSetting compares with, so a client must send it
            // back in full.
            number.name = paddedName(setting.name, config.nameBytes) + config.nameTail;
            number.value = setting.value;
            number.minimum = setting.minimum;
            number.maximum = setting.maximum;
            number.precision = setting.precision;
            camera.settings.push_back(number);
        }
        const auto region = config.regions.find(i);
        camera.region = region != config.regions.end() ? region->second : BtDefaultGlobImageRegion(w, h);
        const auto rectangles = config.rectangles.equal_range(i);
        // Rectangles beyond the limit are dropped without a message, unlike those a client adds
        // later.
        for (auto it = rectangles.first; it != rectangles.second && camera.rectangles.size < kMaxSimMasksPerCamera; ++it)
            camera.rectangles.append(it->second);
        camera.online = config.offline.count(i) == 0;

        // Gives each camera of a run its own seed, and the same one in the next run with the same
        // options: seed 1, first 4 and i 2 give 7925. Hosts that continue each other's camera
        // numbers therefore do not repeat pictures.
        std::mt19937 random(seed * 7919u + static_cast<unsigned>(first + i));
        std::uniform_real_distribution<float> across(0.0f, static_cast<float>(w - 1));
        std::uniform_real_distribution<float> down(0.0f, static_cast<float>(h - 1));
        std::uniform_real_distribution<float> size(kReflectionRadiusMin, kReflectionRadiusMax);
        std::uniform_int_distribution<int> peak(kReflectionPeakMin, kReflectionPeakMax);
        // The braces fix the order of the four draws, which parentheses would not. The background
        // seed is drawn from the same generator afterwards, so another number of reflections also
        // changes the noise.
        for (int r = 0; r < config.reflections; ++r)
            camera.reflections.push_back(SimBlob{across(random), down(random), size(random), peak(random)});
        camera.background = simBackground(w, h, random());
        cameras.push_back(camera);
        defaults.append(i);
    }
    // Must come before the circles are placed, because it gives masks an entry for each camera.
    updateMaskData();
    for (auto it = config.circles.begin(); it != config.circles.end(); ++it) {
        if (masks[it->first].circles.size < kMaxSimMasksPerCamera)
            masks[it->first].circles.append(it->second);
    }
}

void SimHost::report(const std::string& text) const { std::cerr << "simhost " << port << ": " << text << "\n"; }

void SimHost::logLine(const std::string& text) const {
    if (log != nullptr)
        log->line(port, text);
}

namespace {

std::string maskText(const BhRectangularMask& mask) {
    std::ostringstream out;
    out << mask.x1 << " " << mask.y1 << " " << mask.x2 << " " << mask.y2;
    return out.str();
}

}  // namespace

// Ignores an unknown camera or a value outside 0 to kThresholdLimit - 1. Setting the value a
// camera already has is still logged and queued as a change.
void SimHost::setThreshold(int camera, int value) {
    if (!valid(camera) || value < 0 || value >= BhDovraProtocol::kThresholdLimit)
        return;
    cameras[size_t(camera)].threshold = value;
    logLine("threshold " + cameras[size_t(camera)].name + " " + std::to_string(value));
    // Waits here until takeChanges hands it over.
    changes.push_back(SimChange{camera, BhDovraProtocol::thresholdChangedMessage(value)});
}

int SimHost::threshold(int camera) { return valid(camera) ? cameras[size_t(camera)].threshold : 0; }

int SimHost::cameraCount() { return static_cast<int>(cameras.size()); }

BtStr SimHost::cameraName(int camera) { return valid(camera) ? cameras[size_t(camera)].name.c_str() : ""; }

void SimHost::visitCameraSettings(int camera, BhDovraProtocol::CameraVisitor& visitor) {
    if (!valid(camera))
        return;
    const Camera& source = cameras[size_t(camera)];
    BhCameraSettings settings;
    settings.name = source.name.c_str();
    settings.numberSettings = source.settings;
    settings.imageRegion = source.region;
    settings.acquireImageRegion = source.region;
    visitor.visit(settings);
}

// The same mask may be added twice and then counts twice towards the limit. Globs follow the
// change from the next prepareFrame on.
void SimHost::addRectangularMask(int camera, const BhRectangularMask& mask) {
    if (!valid(camera))
        return;
    BtDArray<BhRectangularMask>& list = cameras[size_t(camera)].rectangles;
    if (list.size >= kMaxSimMasksPerCamera) {
        report("camera " + cameras[size_t(camera)].name + " already has " + std::to_string(list.size) +
               " rectangular masks; mask refused");
        return;
    }
    list.append(mask);
    // Raised only when a list really changed, so that a client's last seen masksVersion() tells
    // whether it needs the masks again.
    ++masksChanges;
    logLine("mask added " + cameras[size_t(camera)].name + " " + maskText(mask));
}

// Removes every copy of the mask and keeps the others in order. Without a match, the list, the
// version and the log stay as they are.
void SimHost::deleteRectangularMask(int camera, const BhRectangularMask& mask) {
    if (!valid(camera))
        return;
    BtDArray<BhRectangularMask>& list = cameras[size_t(camera)].rectangles;
    BtDArray<BhRectangularMask> kept;
    // Sized for the case that nothing matches, then cut to the number kept.
    kept.resize(list.size);
    int count = 0;
    for (int i = 0; i < list.size; ++i) {
        if (!sameMask(list[i], mask))
            kept[count++] = list[i];
    }
    kept.setSize(count);
    if (count != list.size) {
        list = kept;
        ++masksChanges;
        logLine("mask deleted " + cameras[size_t(camera)].name + " " + maskText(mask));
    }
}

// Treats the two kinds of value differently: a threshold out of range is ignored, while any other
// setting is moved to the nearer end of its range, with a message.
void SimHost::changeSetting(int camera, const std::string& name, double value) {
    if (!valid(camera))
        return;
    // The threshold is held apart from the settings list. This branch always returns, so a listed
    // setting of the same name would not be reached.
    if (name == BhDovraProtocol::kThresholdSettingName) {
        // Range-checked as a double: a value beyond int has no int to become.
        if (value >= 0 && value < BhDovraProtocol::kThresholdLimit)
            setThreshold(camera, static_cast<int>(value));
        return;
    }
    for (BhDovraProtocol::NumberSetting& setting : cameras[size_t(camera)].settings) {
        if (setting.name == name) {
            if (value < setting.minimum || value > setting.maximum) {
                std::ostringstream outside;
                outside << std::setprecision(17) << "camera " << cameras[size_t(camera)].name << " was sent " << name
                        << " " << value << ", outside " << setting.minimum << " to " << setting.maximum;
                report(outside.str());
            }
            // With a range of 0 to 10, a sent 12 is stored as 10. The order of the arguments
            // matters for NaN: it fails both range tests above without a message, and std::max
            // then returns the minimum.
            setting.value = std::min(setting.maximum, std::max(setting.minimum, value));
            std::ostringstream line;
            // 17 significant digits are enough to read the same double back from the log.
            line << std::setprecision(17) << "setting " << cameras[size_t(camera)].name << " " << name << " "
                 << setting.value;
            logLine(line.str());
            // Carries the stored value, not the one sent, so clients learn what the limits made of
            // it.
            changes.push_back(SimChange{camera, BhDovraProtocol::settingChangedMessage(name.c_str(), setting.value)});
            return;
        }
    }
    report("camera " + cameras[size_t(camera)].name + " has no setting '" + name + "'");
}

// Device settings are accepted and have no effect.
void SimHost::changeDeviceSetting(const std::string&, const std::string&, double) {}

BhDovraProtocol::RectangularMaskLists SimHost::currentRectangularMasks() {
    BhDovraProtocol::RectangularMaskLists lists;
    lists.resize(cameraCount());
    for (int i = 0; i < lists.size; ++i)
        lists[i] = cameras[size_t(i)].rectangles;
    return lists;
}

// Nothing here brings a camera back online, and a repeated call returns early, so statesChanges
// rises once for each camera at most.
void SimHost::setOffline(int camera) {
    if (!valid(camera) || !cameras[size_t(camera)].online)
        return;
    cameras[size_t(camera)].online = false;
    ++statesChanges;
    // Copies the new state into the mask data; prepareFrame goes on computing globs for the
    // camera, and sendNoGlobs marks them as not to be sent.
    updateMaskData();
    logLine("offline " + cameras[size_t(camera)].name);
}

BhDovraProtocol::OnlineStates SimHost::currentOnlineStates() {
    BhDovraProtocol::OnlineStates states;
    states.resize(cameraCount());
    for (int i = 0; i < states.size; ++i)
        states[i] = cameras[size_t(i)].online;
    return states;
}

bool SimHost::cameraSearchSupported() { return true; }

// Made to be polled: the first call starts the clock and later ones compare against it. With
// searchSeconds at 2, calls at 0, 1 and 2.5 seconds give false, false and true. The clock belongs
// to the host, so clients that ask during one search share it.
void SimHost::cameraSearchResult(bool& finished, BtDArray<BtStr>& names) {
    const auto now = std::chrono::steady_clock::now();
    if (!searching) {
        searching = true;
        searchStart = now;
    }
    finished = std::chrono::duration<double>(now - searchStart).count() >= config.searchSeconds;
    if (!finished)
        return;
    // Reset on completion, so the next call begins a new search.
    searching = false;
    for (const Camera& camera : cameras)
        names.append(camera.name.c_str());
}

// Refuses only an empty list. A position that is no camera is stored as given and logged by its
// number, so users of defaultCameras() must check the range.
int SimHost::changeDefaultCameras(const BtDArray<int>& chosen, const std::string&, int, BtStr& reason) {
    if (chosen.size == 0) {
        reason = "no cameras given";
        return BhDovraProtocol::kDefaultCamerasRefused;
    }
    defaults = chosen;
    std::string line = "default cameras";
    for (int i = 0; i < chosen.size; ++i)
        line += " " + (valid(chosen[i]) ? cameras[size_t(chosen[i])].name : std::to_string(chosen[i]));
    logLine(line);
    return BhDovraProtocol::kDefaultCamerasChanged;
}

BtNullable<float> SimHost::frameRate() { return static_cast<float>(rate); }

BtNullable<float> SimHost::timecodeRate() { return static_cast<float>(rate); }

int SimHost::capabilityFlags() { return config.flags; }

// The parameter hides the member named first, which keeps its value.
void SimHost::aspect(double& first, double& second) {
    first = 1.0;
    second = 1.0;
}

// An unknown camera gets an empty list, so that positions still match those in chosen.
BtDArray<BtDArray<BhCircularMask> > SimHost::circularMasks(const BtDArray<int>& chosen) {
    BtDArray<BtDArray<BhCircularMask> > lists;
    lists.resize(chosen.size);
    for (int i = 0; i < chosen.size; ++i) {
        if (valid(chosen[i]))
            lists[i] = masks[chosen[i]].circles;
    }
    return lists;
}

bool SimHost::setCircularMasks(const BtDArray<int>& chosen, const BtDArray<BtDArray<BhCircularMask> >& lists,
                               std::string& reason) {
    // Filled in before the checks so that each refusal has a text, and cleared once they have
    // passed.
    reason = "more than " + std::to_string(kMaxSimMasksPerCamera) + " circular masks for a camera";
    if (lists.size != chosen.size)
        return false;
    // Checks all lists before the first is stored; in a single loop, a bad third list would leave
    // two cameras already changed.
    for (int i = 0; i < lists.size; ++i) {
        if (!valid(chosen[i]) || lists[i].size > kMaxSimMasksPerCamera)
            return false;
    }
    reason.clear();
    for (int i = 0; i < lists.size; ++i) {
        masks[chosen[i]].circles = lists[i];
        logLine("circles " + cameras[size_t(chosen[i])].name + " " + std::to_string(lists[i].size));
    }
    return true;
}

// Swapping empties the queue, so each change is handed out once and the caller must pass it to
// every client.
std::vector<SimChange> SimHost::takeChanges() {
    std::vector<SimChange> taken;
    taken.swap(changes);
    return taken;
}

// Starts a frame: globs are computed for all cameras at once, while images wait for image().
// Threshold and mask changes reach the globs at the next call.
void SimHost::prepareFrame(const SimScene& scene, const std::vector<SimPoint>& markers) {
    const int w = config.imageWidth;
    const int h = config.imageHeight;
    frame.cameras.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = cameras[i];
        camera.blobs = scene.project(first + static_cast<int>(i), markers, w, h);
        camera.blobs.insert(camera.blobs.end(), camera.reflections.begin(), camera.reflections.end());
        // An image nobody asked for during the last frame is let go, so that every camera once
        // watched does not keep one for the life of the program.
        if (!camera.drawn)
            camera.image = SimCameraImage();
        // Cleared after the test above, which needs last frame's value. It also makes image() draw
        // afresh from the new blobs.
        camera.drawn = false;
        std::vector<SimGlob>& globs = frame.cameras[i];
        globs.clear();
        for (const SimBlob& blob : camera.blobs) {
            const int area = simBlobArea(blob, camera.threshold);
            if (area == 0)
                continue;
            // The area is capped at 65535, the largest 16-bit value.
            SimGlob glob{0, 0, std::min(area, 0xFFFF)};
            // Masks are kept in glob coordinates, so the position is converted before it is tested
            // against them.
            camera.region.fromImage(blob.x, blob.y, w, h, glob.x, glob.y);
            if (!insideAny(camera.rectangles, glob.x, glob.y))
                globs.push_back(glob);
        }
    }
}

// Draws at most once a frame. The reference shows this frame only, as prepareFrame may empty the
// image and a later call redraws it. A threshold or mask changed after drawing shows from the next
// frame on. The index must be valid.
const SimCameraImage& SimHost::image(int camera) {
    Camera& source = cameras[size_t(camera)];
    if (source.drawn)
        return source.image;
    // Set before the offline case too, so an offline camera's empty image also counts as drawn.
    source.drawn = true;
    SimCameraImage& image = source.image;
    if (!source.online) {
        image = SimCameraImage();
        return image;
    }
    image.width = config.imageWidth;
    image.height = config.imageHeight;
    simRender(source.background, image.width, image.height, source.blobs, image.pixels);
    std::vector<SimPixelRect> masked;
    for (int i = 0; i < source.rectangles.size; ++i)
        masked.push_back(pixelRect(source.rectangles[i], source.region, image.width, image.height));
    image.segments = simSegments(image.pixels, image.width, image.height, source.threshold, masked,
                                 BhDovraProtocol::kMaxSegmentsPerFrame);
    return image;
}

// Has to run after any change to the cameras' number or online state, because the mask data holds
// its own copy of both.
void SimHost::updateMaskData() {
    masks.resize(cameraCount());
    for (int i = 0; i < masks.size; ++i)
        masks[i].sendNoGlobs = !cameras[size_t(i)].online;
}
