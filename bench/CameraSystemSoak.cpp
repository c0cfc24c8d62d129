// CameraSystemSoak: runs the program's camera system against a simulated studio for a long time, cycling modes and thresholds, and watches its memory.
//
// Usage: CameraSystemSoak [seconds]. Starts the simulated host with 8 hosts of 16 cameras at 60 Hz
// on 127.0.0.1, connects once, then until the seconds (default 600) are over repeats a cycle of
// 10 ms ticks: scan mode over the grid of all cameras with a threshold change every 30 ticks,
// live-feature mode on the next camera with images and threshold changes, back to scan mode on
// that camera alone; every fifth cycle disconnects, forgets the hosts and connects again. The resident memory of this process is sampled every
// few seconds. Exits 1 when the least of the last samples exceeds the largest sample of the
// warm-up by more than the tolerance, or when a cycle fails; 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>

#include "bench/BenchCameraSystem.h"
#include "bench/SoakMeasures.h"
#include "camerasystem/CameraSystem.h"
#include "tests/support/SimHostProcess.h"

namespace {

constexpr int kHosts = 8;
constexpr int kCamerasPerHost = 16;
constexpr int kDefaultSeconds = 600;
constexpr int kMaxSeconds = 24 * 3600;
/// The seconds of each mode in a cycle, and between memory samples.
constexpr double kModeSeconds = 2.0;
constexpr double kSampleSeconds = 5.0;
constexpr int kThresholdTicks = 30;
constexpr int kReconnectCycles = 5;
/// The samples of the warm-up give the baseline; at most this share of the run.
constexpr double kWarmUpSeconds = 60.0;
constexpr size_t kEndSamples = 3;
constexpr long kToleranceKb = 2048;
constexpr double kToleranceShare = 0.05;

struct Sample {
    double seconds;
    long kb;
};

std::string newestError(const BtExceptionHandler& status) {
    return status.top() != nullptr ? status.top()->text().cStr() : "(no reason given)";
}

class Soak {
public:
    Soak(const std::string& hosts, double start) : hosts(hosts), start(start), nextSample(start) {}

    bool connect() {
        if (!system.connect(hosts.c_str(), status) || !system.startConnection(status, 1)) {
            std::printf("connecting failed: %s\n", newestError(status).c_str());
            return false;
        }
        return true;
    }

    /// One mode of a cycle: kModeSeconds of ticks; false when one failed.
    bool run(bool scan, int camera, bool allCameras) {
        system.setShowAllCameras(allCameras);
        if (!system.setScanMode(scan, status)) {
            std::printf("switching mode failed: %s\n", newestError(status).c_str());
            return false;
        }
        if (!scan) {
            system.selectCamera(camera);
            system.setDisplayImages(true);
        }
        const double end = soakSeconds() + kModeSeconds;
        for (int tick = 0; soakSeconds() < end; ++tick) {
            sampleIfDue();
            if (tick % kThresholdTicks == kThresholdTicks - 1)
                system.setCameraThreshold(camera, 100 + tick / kThresholdTicks % 50);
            const BtExceptionHandler::Message* before = status.top();
            system.update(changes, status);
            if (status.errorAddedSince(before)) {
                std::printf("tick failed: %s\n", newestError(status).c_str());
                return false;
            }
            ++ticks;
            if (!scan)
                waitForData();
        }
        system.setDisplayImages(false);
        return true;
    }

    bool reconnect() {
        system.disconnect();
        system.resetHosts();
        return connect();
    }

    void sampleIfDue() {
        const double now = soakSeconds();
        if (now < nextSample)
            return;
        nextSample = now + kSampleSeconds;
        samples.push_back(Sample{now - start, soakResidentKb()});
        std::printf("%7.1f s  %8ld kB  %ld ticks\n", samples.back().seconds, samples.back().kb, ticks);
        std::fflush(stdout);
    }

    int cameraCount() const { return system.cameraCount(); }

    std::vector<Sample> samples;

private:
    // The rest of a 10 ms tick, or until a live-feature host has data.
    void waitForData() {
        std::vector<pollfd> entries;
        for (int i = 0; i < system.liveFeatStream().hosts.hosts.size; ++i) {
            if (system.liveFeatStream().hosts.hosts[i].fd >= 0)
                entries.push_back(pollfd{system.liveFeatStream().hosts.hosts[i].fd, POLLIN, 0});
        }
        ::poll(entries.data(), entries.size(), 10);
    }

    std::string hosts;
    CameraSystem system;
    NoChanges changes;
    BtExceptionHandler status;
    double start;
    double nextSample;
    long ticks = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int seconds = kDefaultSeconds;
    if (argc > 2 || (argc == 2 && ((seconds = std::atoi(argv[1])) < 1 || seconds > kMaxSeconds))) {
        std::fprintf(stderr, "Usage: CameraSystemSoak [seconds, 1 to %d]\n", kMaxSeconds);
        return 2;
    }
    std::vector<std::string> options = {"--rate", "60"};
    for (int i = 0; i < kHosts; ++i)
        options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(kCamerasPerHost)});
    simhosttest::SimHostProcess studio(SIMHOST_PROGRAM, options, kHosts);
    std::string hosts;
    for (int i = 0; i < kHosts; ++i)
        hosts += (i > 0 ? "," : "") + std::string("127.0.0.1:") + std::to_string(studio.port(i));

    const double start = soakSeconds();
    Soak soak(hosts, start);
    if (!soak.connect())
        return 1;
    int cycles = 0;
    while (soakSeconds() - start < seconds) {
        const int camera = cycles % soak.cameraCount() + 1;
        if (!soak.run(true, camera, true) || !soak.run(false, camera, false) || !soak.run(true, camera, false))
            return 1;
        ++cycles;
        if (cycles % kReconnectCycles == 0 && !soak.reconnect())
            return 1;
    }
    soak.sampleIfDue();

    const double warmUp = std::min(kWarmUpSeconds, seconds / 3.0);
    long baseline = 0;
    std::vector<long> last;
    for (const Sample& sample : soak.samples) {
        if (sample.seconds <= warmUp)
            baseline = std::max(baseline, sample.kb);
    }
    for (size_t i = soak.samples.size() > kEndSamples ? soak.samples.size() - kEndSamples : 0; i < soak.samples.size(); ++i)
        last.push_back(soak.samples[i].kb);
    const long end = last.empty() ? 0 : *std::min_element(last.begin(), last.end());
    const long tolerance = std::max(kToleranceKb, static_cast<long>(baseline * kToleranceShare));
    std::printf("%d cycles; baseline %ld kB, end %ld kB, tolerance %ld kB\n", cycles, baseline, end, tolerance);
    return end > baseline + tolerance ? 1 : 0;
}
