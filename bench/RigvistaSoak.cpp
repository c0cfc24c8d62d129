// RigvistaSoak: the whole main window run against a simulated studio for a long time, cycling scan and live-feature mode, with the CPU time of every update tick and the memory watched.
//
// Usage (on a display, e.g. scripts/with-display.sh): RigvistaSoak [seconds] [simhost options...].
// Starts the simulated host with 8 hosts of 16 cameras at 60 Hz on 127.0.0.1 (plus the options
// given, for every host, e.g. "--close-mid-frame 600" or "--flood 50"), builds the main window,
// connects as the program does and runs the Xt event loop until the seconds (default 600) are
// over, switching between scan mode and live-feature mode every few seconds as the Space key
// does. Reports the CPU time of the update
// ticks (p50, p99, largest) against the 10 ms tick, the realtime frames the client fell behind on
// (timecode steps of more than one frame between ticks), the resident memory every 10 s, and every
// message the status display would have shown (none is expected from a well-behaved host).
// After a failed tick it connects again, as the operator would from the host list. Exits 1 when
// the memory grows beyond the tolerance or a message came from a well-behaved host, 2 on bad
// arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MotifMainWindow.h"
#include "app/ProgramEntry.h"
#include "app/Storage.h"
#include "tests/support/ScratchDir.h"
#include "bench/SoakMeasures.h"
#include "tests/support/SimHostProcess.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwStyle.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

constexpr int kHosts = 8;
constexpr int kCamerasPerHost = 16;
constexpr int kDefaultSeconds = 600;
constexpr int kMaxSeconds = 24 * 3600;
constexpr double kModeSeconds = 5.0;
constexpr double kSampleSeconds = 10.0;
constexpr double kTickMs = 10.0;
constexpr double kWarmUpSeconds = 60.0;
constexpr size_t kEndSamples = 3;
constexpr long kToleranceKb = 4096;
constexpr int kFramesPerSecond = 60;
constexpr unsigned long kWakeMs = 100;

double cpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int frameNumber(const BtTimecode& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * kFramesPerSecond + t.frame;
}

/// The main window with its ticks timed and its status display kept off the screen.
class SoakWindow final : public MotifMainWindow {
public:
    explicit SoakWindow(Storage* storage) : MotifMainWindow(storage) {}

    void timerTick() override {
        const double before = cpuMs();
        MotifMainWindow::timerTick();
        tickMs.push_back(cpuMs() - before);
        if (cameraSystem.scanMode && cameraSystem.timecode.hour >= 0) {
            const int frame = frameNumber(cameraSystem.timecode);
            if (lastFrame >= 0 && frame > lastFrame + 1)
                behind += frame - lastFrame - 1;
            lastFrame = frame;
        } else {
            lastFrame = -1;
        }
    }
    bool showStatus(BtExceptionHandler& status) override {
        if (!status.hasMessages())
            return false;
        const bool error = status.newestIsError();
        for (const BtExceptionHandler::Message* m = status.top(); m != nullptr; m = m->next())
            messages.push_back(m->text().cStr());
        status.clear();
        return error;
    }
    void openHostList() override { ++hostListsOpened; }

    std::vector<double> tickMs;
    std::vector<std::string> messages;
    long behind = 0;
    int lastFrame = -1;
    int hostListsOpened = 0;
};

// Wakes the loop regularly, so that it keeps sampling and reconnecting after a failure has
// ended the update cycle.
void wake(XtPointer clientData, XtIntervalId*) {
    XtAppAddTimeOut(static_cast<XtAppContext>(clientData), kWakeMs, wake, clientData);
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : kDefaultSeconds;
    if (seconds <= 0 || seconds > kMaxSeconds) {
        std::fprintf(stderr, "Usage: RigvistaSoak [seconds 1..%d] [simhost options...]\n", kMaxSeconds);
        return 2;
    }
    // The options given come before the first host's, so every host takes them.
    std::vector<std::string> hostOptions(argv + std::min(argc, 2), argv + argc);
    for (int i = 0; i < kHosts; ++i) {
        hostOptions.insert(hostOptions.end(), {"--port", "0", "--cameras", std::to_string(kCamerasPerHost)});
    }
    const bool misbehaving = argc > 2;

    ScratchDir config;
    ::setenv("VESK_CONFIG_DIR", (config.path() + "/").c_str(), 1);
    simhosttest::SimHostProcess host(SIMHOST_PROGRAM, hostOptions, kHosts);
    std::string hosts;
    for (int i = 0; i < kHosts; ++i)
        hosts += (i > 0 ? "," : "") + std::string("127.0.0.1:") + std::to_string(host.port(i));

    SystemStorage storage;
    SoakWindow window(&storage);
    window.setCommandLineHost(hosts.c_str());
    BwSetCompactMargins(1);
    BwSetCompactSpacing(1);
    XtAppContext app = nullptr;
    Widget top = XtVaAppInitialize(&app, "Rigvista", nullptr, 0, &argc, argv, kRigvistaFallbackResources, nullptr);
    window.createMainWindowWidgets(top, "mainWindow");
    window.manage();
    XtRealizeWidget(top);
    window.start();
    XtAppAddTimeOut(app, kWakeMs, wake, app);

    const double start = soakSeconds();
    double nextSample = start;
    double nextSwitch = start + kModeSeconds;
    std::vector<std::pair<double, long> > samples;
    long reconnects = 0;
    while (soakSeconds() - start < seconds) {
        XtAppProcessEvent(app, XtIMAll);
        const double now = soakSeconds();
        if (now >= nextSample) {
            samples.emplace_back(now - start, soakResidentKb());
            std::printf("%7.1f s  %8ld kB  %zu ticks  %ld frames behind  %zu messages\n", now - start,
                        samples.back().second, window.tickMs.size(), window.behind, window.messages.size());
            std::fflush(stdout);
            nextSample = now + kSampleSeconds;
        }
        if (now >= nextSwitch) {
            nextSwitch = now + kModeSeconds;
            if (window.isConnected()) {
                window.toggleScanMode();
            } else {
                // What the operator does from the host list after a failure.
                ++reconnects;
                window.mainController.connectTo(hosts.c_str());
            }
        }
    }

    std::printf("\ncameras %d on %d hosts\n", window.cameraSystem.cameraCount(), window.cameraSystem.hosts.hosts.size);
    std::printf("ticks %zu  CPU per tick p50 %.3f ms  p99 %.3f ms  max %.3f ms (tick %.0f ms)\n", window.tickMs.size(),
                percentile(window.tickMs, 0.5), percentile(window.tickMs, 0.99), percentile(window.tickMs, 1.0), kTickMs);
    std::printf("realtime frames fallen behind on: %ld;  reconnects: %ld;  host lists opened: %d\n", window.behind,
                reconnects, window.hostListsOpened);
    for (const std::string& message : window.messages)
        std::printf("status: %s\n", message.c_str());

    int result = 0;
    if (!misbehaving && !window.messages.empty())
        result = 1;
    long baseline = 0;
    for (const auto& sample : samples) {
        if (sample.first <= std::min(kWarmUpSeconds, seconds / 4.0))
            baseline = std::max(baseline, sample.second);
    }
    if (samples.size() > kEndSamples) {
        long least = samples.back().second;
        for (size_t i = samples.size() - kEndSamples; i < samples.size(); ++i)
            least = std::min(least, samples[i].second);
        std::printf("resident memory: warm-up high %ld kB, least of the last %zu samples %ld kB\n", baseline, kEndSamples,
                    least);
        if (least > baseline + kToleranceKb)
            result = 1;
    }
    window.stopTimer();
    window.cameraSystem.resetHosts();
    return result;
}
