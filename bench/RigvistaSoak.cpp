// RigvistaSoak: the whole main window run against a simulated studio for a long time, with the
// time of every update tick taken apart, its X round trips counted and the memory watched.
//
// Usage (on a display, e.g. scripts/with-display.sh):
//   RigvistaSoak [seconds] [--hosts N] [--cameras N] [--mode cycle|scan|live] [--images] [--keys]
//                [--flood-first K] [--auto-mask-at SECONDS] [simhost options...]
// Starts the simulated host with N hosts (default 8) of N cameras each (default 16) at 60 Hz on
// 127.0.0.1 (plus the simhost options given, for every host, e.g. "--close-mid-frame 600" or
// "--flood 50"), builds the main window, connects as the program does and runs the Xt event loop
// until the seconds (default 600) are over. The mode: "cycle" (the default) switches between scan mode and live-feature mode
// every few seconds as the Space key does; "scan" stays in scan mode with the overview of all
// cameras; "live" stays in live-feature mode on the first camera. --images turns Display Images on
// as the operator does, which also leaves scan mode. --keys presses Up and Down in turn on the
// main window every few seconds, as the operator raises and lowers a threshold, and times each
// key until its threshold reaches the host (the host's log line). --flood-first K makes the first
// host alone send K frames at every frame time. --auto-mask-at presses Auto Mask All that many
// seconds into the run (in scan mode, which it implies; the first connection must be up by then)
// and reports the run: from the press to "Stopping auto mask.", the reconnect, the longest
// stretch without a new timecode, and the main thread's ticks before, during and after it.
//
// Reports the processor time of the update ticks (p50, p99, largest) against the 10 ms tick, the
// realtime frames the client fell behind on (frames sent that no scan-mode tick showed as its new
// frame: passed over, or waiting in a backlog), how far the displayed timecode trails the newest
// frame the hosts have sent (p50, p99, largest, over the scan-mode ticks), the resident memory
// every 10 s, and every message the status display would have shown (none is expected from a
// well-behaved host), and how many ticks found no new frame, with the frames passed over in the
// tick after one. Per kind of view shown it then takes the ticks apart: the
// camera system's update, the display operations (timecode, toggle colours, glob count, host label
// and the controller's own work between them), the redraw (the drawing itself, and the rest:
// context and buffer swap) and the pending events, each as real time and as processor time of the
// main thread (the GL driver's rasteriser threads are in the process's time only), with the X
// round trips (waits for a reply) and redraws of each, and what the event loop does between ticks.
// It also reports the time from the window's building to its first overview drawn with a frame.
// After a failed tick it connects again, as the operator would from the host list. Exits 1 when
// the memory grows beyond the tolerance after the warm-up or a message came from a well-behaved
// host, 2 on bad arguments.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowCameraSystem.h"
#include "app/MotifMainWindow.h"
#include "app/ProgramEntry.h"
#include "app/Storage.h"
#include "bench/SoakMeasures.h"
#include "bench/XRoundTrips.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "toolkit/BtExceptionHandler.h"
#include "widgets/BwStyle.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"
#include <X11/extensions/XTest.h>

namespace {

constexpr int kDefaultHosts = 8;
constexpr int kDefaultCamerasPerHost = 16;
constexpr int kMaxHosts = 16;
constexpr int kMaxCamerasPerHost = 64;
constexpr int kDefaultSeconds = 600;
constexpr int kMaxSeconds = 24 * 3600;
constexpr double kModeSeconds = 5.0;
constexpr double kSampleSeconds = 10.0;
constexpr double kTickMs = 10.0;
constexpr double kWarmUpSeconds = 60.0;
// Ticks this soon after a connection or a change of view are not steady.
constexpr double kSettleSeconds = 1.0;
constexpr size_t kEndSamples = 3;
constexpr long kToleranceKb = 4096;
constexpr int kFramesPerSecond = 60;
constexpr unsigned long kWakeMs = 100;
constexpr double kKeySeconds = 3.0;
// A key whose threshold has not reached the host by then counts as lost.
constexpr double kKeyLostSeconds = 10.0;

enum class Mode { cycle, scan, live };

double cpuMs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double wallMs() { return soakSeconds() * 1e3; }

int frameNumber(const BtTimecode& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * kFramesPerSecond + t.frame;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * values.size()))];
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / values.size();
}

/// Where the main thread is: the parts of a tick, and the event loop between ticks.
enum Phase {
    kBetweenTicks,
    kController,
    kUpdate,
    kTimecode,
    kToggles,
    kGlobCount,
    kHostLabel,
    kDraw,
    kContextAndSwap,
    kEvents,
    kPhases
};

const char* const kPhaseNames[kPhases] = {
    "between ticks (event loop)", "controller's own", "camera system update", "timecode label",
    "toggle colours", "glob count label", "host label", "redraw: drawing", "redraw: context, swap",
    "pending events"};

/// What one phase took, exclusive of the phases nested in it.
struct Share {
    double wall = 0;
    double cpu = 0;
    long roundTrips = 0;
    int calls = 0;
    int redraws = 0;
};

/// One tick, and the stretch of event loop before it.
struct TickRecord {
    std::array<Share, kPhases> phases;
    double wall = 0;
    double cpu = 0;
    double processCpu = 0;
    long xRequests = 0;
    // One of viewShown's names: a record allocates nothing of its own, since the records live
    // to the end of the run and a small block kept between the GL driver's frame-sized blocks
    // keeps their freed room from joining up again.
    const char* view = "";
    bool steady = false;
    // When the tick started, in soak seconds.
    double at = 0;
};

/// Splits the main thread's time into phases: the time between two switches goes to the phase
/// on top of the stack, so that a phase nested in another (a redraw in the pending events) is
/// counted on its own.
class PhaseClock {
public:
    PhaseClock() : stack{kBetweenTicks} { stamp(); }

    void enter(Phase phase) {
        account();
        stack.push_back(phase);
        ++shares[phase].calls;
    }
    void leave() {
        account();
        if (stack.size() > 1)
            stack.pop_back();
    }
    void countRedraw() { ++shares[stack.back()].redraws; }
    /// The shares since the last take, all set back to nothing.
    std::array<Share, kPhases> take() {
        account();
        std::array<Share, kPhases> taken = shares;
        shares = {};
        return taken;
    }

private:
    void stamp() {
        lastWall = wallMs();
        lastCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        lastTrips = xRoundTrips();
    }
    void account() {
        Share& share = shares[stack.back()];
        const double wall = lastWall;
        const double cpu = lastCpu;
        const long trips = lastTrips;
        stamp();
        share.wall += lastWall - wall;
        share.cpu += lastCpu - cpu;
        share.roundTrips += lastTrips - trips;
    }

    std::vector<Phase> stack;
    std::array<Share, kPhases> shares;
    double lastWall = 0;
    double lastCpu = 0;
    long lastTrips = 0;
};

/// The adapter with the camera system's update timed as a phase of its own.
class TimedAdapter final : public MainWindowCameraSystem {
public:
    TimedAdapter(CameraSystem& system, PhaseClock& clock) : MainWindowCameraSystem(system), clock(clock) {}
    void update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) override {
        clock.enter(kUpdate);
        MainWindowCameraSystem::update(handler, status);
        clock.leave();
    }

private:
    PhaseClock& clock;
};

/// The soak window's clock, camera system and adapter, made before the window.
struct SoakParts {
    PhaseClock clock;
    CameraSystem system;
    TimedAdapter adapter{system, clock};
};

/// The main window with its ticks taken apart and its status display kept off the screen.
class SoakWindow final : private SoakParts, public MotifMainWindow {
public:
    explicit SoakWindow(Storage* storage) : MotifMainWindow(storage, SoakParts::adapter) {}
    CameraSystem& cameraSystem() { return system; }
    const CameraSystem& cameraSystem() const { return system; }

    void timerTick() override {
        TickRecord record;
        record.at = soakSeconds();
        for (const Share& share : clock.take()) {
            Share& between = record.phases[kBetweenTicks];
            between.wall += share.wall;
            between.cpu += share.cpu;
            between.roundTrips += share.roundTrips;
            between.redraws += share.redraws;
        }
        const double wall = wallMs();
        const double cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double processCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        Display* display = XtDisplay(mainForm());
        const unsigned long requests = NextRequest(display);
        clock.enter(kController);
        MotifMainWindow::timerTick();
        clock.leave();
        record.processCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
        record.cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu;
        record.wall = wallMs() - wall;
        record.xRequests = static_cast<long>(NextRequest(display) - requests);
        const std::array<Share, kPhases> tick = clock.take();
        for (int p = kController; p < kPhases; ++p)
            record.phases[p] = tick[p];
        record.view = viewShown();
        const bool sameView = std::strcmp(record.view, lastView) == 0;
        record.steady = sameView && soakSeconds() - viewSince >= kSettleSeconds;
        if (!sameView) {
            lastView = record.view;
            viewSince = soakSeconds();
        }
        ticks.push_back(record);
        // The timecode steps with every frame the hosts send, in either mode.
        const bool scan = cameraSystem().inScanMode();
        const bool goesOn = lastFrame >= 0 && scan == lastScan;
        if (cameraSystem().lastTimecode().hour >= 0 && goesOn) {
            const int frame = frameNumber(cameraSystem().lastTimecode());
            if (frame == lastFrame) {
                ++ticksWithoutFrame;
                previousFoundNone = true;
            } else {
                if (scan && frame > lastFrame + 1 && previousFoundNone)
                    behindAfterNone += frame - lastFrame - 1;
                previousFoundNone = false;
            }
        } else {
            previousFoundNone = false;
        }
        lastFrame = cameraSystem().lastTimecode().hour >= 0 ? frameNumber(cameraSystem().lastTimecode()) : -1;
        lastScan = scan;
        if (scan && lastFrame >= 0)
            shown.push_back({soakSeconds(), lastFrame, !goesOn});
    }
    void setTimecodeText(const BtStr& text) override {
        timed(kTimecode, [&] { MotifMainWindow::setTimecodeText(text); });
    }
    void setToggleColor(int index, CameraToggleColor color) override {
        timed(kToggles, [&] { MotifMainWindow::setToggleColor(index, color); });
    }
    void setGlobCountText(const BtStr& text) override {
        timed(kGlobCount, [&] { MotifMainWindow::setGlobCountText(text); });
    }
    void setHostLabel(const BtStr& text) override {
        timed(kHostLabel, [&] { MotifMainWindow::setHostLabel(text); });
    }
    void redraw() override {
        timed(kContextAndSwap, [&] { MotifMainWindow::redraw(); });
    }
    void glExpose() override {
        clock.countRedraw();
        timed(kDraw, [&] { MotifMainWindow::glExpose(); });
        noteFirstOverview();
    }
    void processPendingEvents() override {
        timed(kEvents, [&] { MotifMainWindow::processPendingEvents(); });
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
    void showStatusLater(BtExceptionHandler& status) override { showStatus(status); }
    void openHostList() override { ++hostListsOpened; }

    /// The kind of view the tick drew.
    const char* viewShown() {
        if (cameraSystem().inScanMode())
            return cameraSystem().displayData.showsAllCameras() ? "scan mode, overview" : "scan mode, one camera";
        return bottomPanel().displayImagesState() ? "live-feature mode, image on" : "live-feature mode, image off";
    }
    /// Notes the end of the first drawing of the overview with a frame of the hosts in it.
    void noteFirstOverview() {
        if (firstOverviewAt < 0 && cameraSystem().inScanMode() && cameraSystem().displayData.showsAllCameras() &&
            cameraSystem().lastTimecode().hour >= 0)
            firstOverviewAt = soakSeconds();
    }
    /// Marks the ticks from now on as not steady for a while.
    void unsettle() { viewSince = soakSeconds(); }

    std::vector<TickRecord> ticks;
    std::vector<std::string> messages;
    /// Ticks whose update found no new frame, and the realtime frames passed over in the tick
    /// after one.
    long ticksWithoutFrame = 0;
    long behindAfterNone = 0;
    bool previousFoundNone = false;
    int lastFrame = -1;
    bool lastScan = false;
    int hostListsOpened = 0;
    /// The frame shown by each scan-mode tick, and when.
    std::vector<SoakShownFrame> shown;
    /// Soak seconds of the first overview drawn with a frame in it; -1 before.
    double firstOverviewAt = -1;

private:
    template <class Call>
    void timed(Phase phase, Call call) {
        clock.enter(phase);
        call();
        clock.leave();
    }

    const char* lastView = "";
    double viewSince = 0;
};

// Wakes the loop regularly, so that it keeps sampling and reconnecting after a failure has
// ended the update cycle.
void wake(XtPointer clientData, XtIntervalId*) {
    XtAppAddTimeOut(static_cast<XtAppContext>(clientData), kWakeMs, wake, clientData);
}

/// The time from the window's building (at built, soak seconds) to its first overview drawn with a
/// frame of the hosts in it, and the connection's share of it (from connecting to connected).
void printStartTime(const SoakWindow& window, double built, double connecting, double connected) {
    if (window.firstOverviewAt < 0) {
        std::printf("start: no overview with a frame drawn (connecting took %.3f s)\n", connected - connecting);
        return;
    }
    std::printf("start: first overview with a frame drawn %.3f s after the window's building;  connecting %.3f s of it\n",
                window.firstOverviewAt - built, connected - connecting);
}

/// Takes the view of mode from where the main window is, as the operator does.
void enterMode(SoakWindow& window, Mode mode, bool images) {
    if (images && !XmToggleButtonGetState(XtNameToWidget(window.mainForm(), "*displayImagesToggle")))
        XmToggleButtonSetState(XtNameToWidget(window.mainForm(), "*displayImagesToggle"), True, True);
    if (mode == Mode::live && window.cameraSystem().inScanMode())
        window.toggleScanMode();
}

void printTicks(const std::vector<const TickRecord*>& ticks, const char* what) {
    auto column = [&](auto value) {
        std::vector<double> values;
        for (const TickRecord* t : ticks)
            values.push_back(value(*t));
        return values;
    };
    const std::vector<double> wall = column([](const TickRecord& t) { return t.wall; });
    const std::vector<double> cpu = column([](const TickRecord& t) { return t.cpu; });
    const std::vector<double> processCpu = column([](const TickRecord& t) { return t.processCpu; });
    const std::vector<double> requests = column([](const TickRecord& t) { return double(t.xRequests); });
    std::printf("  %zu %s ticks, ms p50 / p99 / max:  real %.3f / %.3f / %.3f;  main thread %.3f / %.3f / %.3f;"
                "  process %.3f / %.3f / %.3f;  X requests per tick %.1f\n",
                ticks.size(), what, percentile(wall, 0.5), percentile(wall, 0.99), percentile(wall, 1.0),
                percentile(cpu, 0.5), percentile(cpu, 0.99), percentile(cpu, 1.0), percentile(processCpu, 0.5),
                percentile(processCpu, 0.99), percentile(processCpu, 1.0), mean(requests));
    std::printf("    %-28s %23s %23s %16s %16s %8s\n", "", "real ms mean p50 p99", "main thread mean p50 p99",
                "round trips", "ticks with", "redraws");
    std::printf("    %-28s %23s %23s %16s %16s %8s\n", "", "", "", "mean  max", "round trips", "per tick");
    const std::vector<double> redrawTrips = column([](const TickRecord& t) {
        return double(t.phases[kDraw].roundTrips + t.phases[kContextAndSwap].roundTrips);
    });
    const std::vector<double> otherTrips = column([](const TickRecord& t) {
        long trips = 0;
        for (int p = kController; p < kPhases; ++p) {
            if (p != kDraw && p != kContextAndSwap)
                trips += t.phases[p].roundTrips;
        }
        return double(trips);
    });
    for (int p = 0; p < kPhases; ++p) {
        const std::vector<double> w = column([p](const TickRecord& t) { return t.phases[p].wall; });
        const std::vector<double> c = column([p](const TickRecord& t) { return t.phases[p].cpu; });
        const std::vector<double> trips = column([p](const TickRecord& t) { return double(t.phases[p].roundTrips); });
        const std::vector<double> redraws = column([p](const TickRecord& t) { return double(t.phases[p].redraws); });
        const std::vector<double> calls = column([p](const TickRecord& t) { return double(t.phases[p].calls); });
        if (p != kBetweenTicks && mean(calls) == 0 && mean(w) == 0)
            continue;
        const double withTrips =
            100.0 * std::count_if(trips.begin(), trips.end(), [](double n) { return n > 0; }) / trips.size();
        std::printf("    %-28s %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.2f %7.0f %15.1f%% %8.2f\n", kPhaseNames[p],
                    mean(w), percentile(w, 0.5), percentile(w, 0.99), mean(c), percentile(c, 0.5),
                    percentile(c, 0.99), mean(trips), percentile(trips, 1.0), withTrips, mean(redraws));
    }
    std::printf("    X round trips per tick: %.2f in the redraw (the GL driver's drawable and buffer swap), %.2f elsewhere "
                "in the tick\n",
                mean(redrawTrips), mean(otherTrips));
}

/// Presses Up and Down in turn on the main window and times each key until the host's log shows
/// the threshold it sent.
class KeyCheck {
public:
    KeyCheck(Widget top, std::string logFile) : top(top), logFile(std::move(logFile)) {}

    /// One step of the soak's loop at now (seconds): a key when the last one has arrived and its
    /// pause is over, else a look at the log for the key pending.
    void step(double now) {
        if (pending) {
            if (thresholdLines() > linesBefore) {
                delays.push_back(now - pressedAt);
                pending = false;
                next = now + kKeySeconds;
            } else if (now - pressedAt > kKeyLostSeconds) {
                ++lost;
                pending = false;
                next = now;
            }
            return;
        }
        // The first key waits a pause too, for the window to settle after the connection.
        if (next == 0)
            next = now + kKeySeconds;
        if (now < next)
            return;
        Display* display = XtDisplay(top);
        XSetInputFocus(display, XtWindow(top), RevertToParent, CurrentTime);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus != XtWindow(top))
            return;
        const KeyCode code = XKeysymToKeycode(display, up ? XK_Up : XK_Down);
        up = !up;
        linesBefore = thresholdLines();
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        XFlush(display);
        pressedAt = now;
        pending = true;
    }

    std::vector<double> delays;
    int lost = 0;

private:
    // The host's log lines so far that report a threshold.
    int thresholdLines() {
        std::FILE* file = std::fopen(logFile.c_str(), "r");
        if (file == nullptr)
            return 0;
        int count = 0;
        char line[512];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            if (std::strstr(line, " threshold ") != nullptr)
                ++count;
        }
        std::fclose(file);
        return count;
    }

    Widget top;
    std::string logFile;
    bool up = true;
    bool pending = false;
    int linesBefore = 0;
    double pressedAt = 0;
    double next = 0;
};

/// Passes the error stream on and notes when the progress lines of an auto-mask run's end go by.
class AutoMaskProgress final : public std::streambuf {
public:
    explicit AutoMaskProgress(std::ostream& stream) : stream(stream), next(stream.rdbuf(this)) {}
    ~AutoMaskProgress() override { stream.rdbuf(next); }
    AutoMaskProgress(const AutoMaskProgress&) = delete;
    AutoMaskProgress& operator=(const AutoMaskProgress&) = delete;

    /// Soak seconds of the first "Stopping auto mask." and "Done stopping auto masking."; -1 before.
    double stoppingAt = -1;
    double doneAt = -1;

protected:
    int overflow(int c) override {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        line.push_back(static_cast<char>(c));
        if (c == '\n') {
            if (stoppingAt < 0 && line.find("Stopping auto mask.") != std::string::npos)
                stoppingAt = soakSeconds();
            if (doneAt < 0 && line.find("Done stopping auto masking.") != std::string::npos)
                doneAt = soakSeconds();
            line.clear();
        }
        return next->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            if (overflow(static_cast<unsigned char>(text[i])) == traits_type::eof())
                return i;
        }
        return n;
    }
    int sync() override { return next->pubsync(); }

private:
    std::ostream& stream;
    std::streambuf* next;
    std::string line;
};

/// Presses the overview's Auto Mask All button, as the operator's click does.
void pressAutoMaskAll(SoakWindow& window) {
    XtCallCallbacks(XtNameToWidget(window.mainForm(), "*autoMaskButton"), XmNactivateCallback, nullptr);
}

/// The main thread over the ticks that lie wholly from from to to (soak seconds): per tick p50, p99
/// and largest, its share of a core, the event loop between the ticks included, and the means of
/// the update's and the drawing's share of a tick.
void printAutoMaskTicks(const std::vector<TickRecord>& ticks, double from, double to, const char* what) {
    std::vector<double> cpu;
    std::vector<double> wall;
    std::vector<double> update;
    std::vector<double> drawing;
    double busy = 0;
    double first = -1;
    double last = -1;
    for (const TickRecord& t : ticks) {
        if (t.at < from || t.at + t.wall / 1e3 > to)
            continue;
        cpu.push_back(t.cpu);
        wall.push_back(t.wall);
        update.push_back(t.phases[kUpdate].cpu);
        drawing.push_back(t.phases[kDraw].cpu);
        busy += t.cpu + t.phases[kBetweenTicks].cpu;
        if (first < 0)
            first = t.at - t.phases[kBetweenTicks].wall / 1e3;
        last = t.at + t.wall / 1e3;
    }
    const double share = last > first ? busy / ((last - first) * 1e3) : 0;
    std::printf("  %-6s %6zu ticks  main thread ms p50 / p99 / max  %.3f / %.3f / %.3f;  real ms p99 / max  %.3f / %.3f;"
                "  main thread %.0f%% of a core;  mean ms update %.3f, drawing %.3f\n",
                what, cpu.size(), percentile(cpu, 0.5), percentile(cpu, 0.99), percentile(cpu, 1.0),
                percentile(wall, 0.99), percentile(wall, 1.0), share * 100, mean(update), mean(drawing));
}

/// The longest stretch between ticks from from to to (soak seconds) that showed a new timecode.
double longestTimecodeStop(const std::vector<SoakShownFrame>& shown, double from, double to) {
    double longest = 0;
    double since = from;
    int frame = -1;
    for (const SoakShownFrame& s : shown) {
        if (s.seconds < from || s.seconds > to)
            continue;
        if (s.frame != frame) {
            longest = std::max(longest, s.seconds - since);
            since = s.seconds;
            frame = s.frame;
        }
    }
    return std::max(longest, to - since);
}

/// The auto-mask run pressed at pressedAt (soak seconds; below 0 when none was) in a soak that
/// ran from start to end.
void printAutoMaskRun(const SoakWindow& window, const AutoMaskProgress& progress, double start, double pressedAt,
                      double end) {
    if (pressedAt < 0) {
        std::printf("\nauto mask: not pressed (the connection was not up in scan mode)\n");
        return;
    }
    if (progress.stoppingAt < 0) {
        std::printf("\nauto mask: pressed at %.1f s, \"Stopping auto mask.\" not reached in %.1f s\n",
                    pressedAt - start, end - pressedAt);
        printAutoMaskTicks(window.ticks, pressedAt, end, "during");
        return;
    }
    const double done = progress.doneAt < 0 ? end : progress.doneAt;
    std::printf("\nauto mask: pressed at %.1f s;  \"Stopping auto mask.\" after %.3f s;  connection back %.3f s later;"
                "  longest stretch without a new timecode during the run %.3f s\n",
                pressedAt - start, progress.stoppingAt - pressedAt, done - progress.stoppingAt,
                longestTimecodeStop(window.shown, pressedAt, progress.stoppingAt));
    // The stretch before as long as a mode lasts: far enough from the connection's start.
    printAutoMaskTicks(window.ticks, pressedAt - kModeSeconds, pressedAt, "before");
    // The tick that stops the run also writes the circles and reconnects: it is not counted.
    printAutoMaskTicks(window.ticks, pressedAt, progress.stoppingAt, "during");
    printAutoMaskTicks(window.ticks, done + kSettleSeconds, end, "after");
}

struct Options {
    int seconds = kDefaultSeconds;
    int hosts = kDefaultHosts;
    int camerasPerHost = kDefaultCamerasPerHost;
    Mode mode = Mode::cycle;
    bool images = false;
    bool keys = false;
    int floodFirst = 0;
    // Below 0: no auto-mask run.
    int autoMaskAt = -1;
    bool modeGiven = false;
    std::vector<std::string> hostOptions;
};

bool readCount(const char* text, int lo, int hi, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < lo || n > hi)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool readOptions(int argc, char** argv, Options& options) {
    int i = 1;
    if (i < argc && argv[i][0] != '-') {
        if (!readCount(argv[i], 1, kMaxSeconds, options.seconds))
            return false;
        ++i;
    }
    for (; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--hosts" && hasValue) {
            if (!readCount(argv[++i], 1, kMaxHosts, options.hosts))
                return false;
        } else if (name == "--cameras" && hasValue) {
            if (!readCount(argv[++i], 1, kMaxCamerasPerHost, options.camerasPerHost))
                return false;
        } else if (name == "--mode" && hasValue) {
            const std::string mode = argv[++i];
            options.modeGiven = true;
            if (mode == "cycle")
                options.mode = Mode::cycle;
            else if (mode == "scan")
                options.mode = Mode::scan;
            else if (mode == "live")
                options.mode = Mode::live;
            else
                return false;
        } else if (name == "--images") {
            options.images = true;
        } else if (name == "--keys") {
            options.keys = true;
        } else if (name == "--flood-first" && hasValue) {
            if (!readCount(argv[++i], 1, 1000, options.floodFirst))
                return false;
        } else if (name == "--auto-mask-at" && hasValue) {
            if (!readCount(argv[++i], 1, kMaxSeconds, options.autoMaskAt))
                return false;
        } else {
            break;
        }
    }
    if (options.autoMaskAt >= 0) {
        // The button works in scan mode, and a switch of mode would end the run.
        if (options.modeGiven && options.mode != Mode::scan)
            return false;
        options.mode = Mode::scan;
    }
    options.hostOptions.assign(argv + i, argv + argc);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "Usage: RigvistaSoak [seconds 1..%d] [--hosts 1..%d] [--cameras 1..%d] [--mode cycle|scan|live] "
                     "[--images] [--keys] [--flood-first 1..1000] [--auto-mask-at SECONDS] [simhost options...]\n",
                     kMaxSeconds, kMaxHosts, kMaxCamerasPerHost);
        return 2;
    }
    const int seconds = options.seconds;
    const int hostCount = options.hosts;
    // The options given come before the first host's, so every host takes them.
    std::vector<std::string> hostOptions = options.hostOptions;
    for (int i = 0; i < hostCount; ++i) {
        hostOptions.insert(hostOptions.end(), {"--port", "0", "--cameras", std::to_string(options.camerasPerHost)});
        if (i == 0 && options.floodFirst > 0)
            hostOptions.insert(hostOptions.end(), {"--flood", std::to_string(options.floodFirst)});
    }
    const bool misbehaving = !options.hostOptions.empty() || options.floodFirst > 0;

    ScratchDir config;
    ::setenv("VESK_CONFIG_DIR", (config.path() + "/").c_str(), 1);
    const std::string hostLog = config.path() + "/simhost.log";
    if (options.keys)
        hostOptions.insert(hostOptions.begin(), {"--log", hostLog});
    simhosttest::SimHostProcess host(SIMHOST_PROGRAM, hostOptions, hostCount);
    std::string hosts;
    for (int i = 0; i < hostCount; ++i)
        hosts += (i > 0 ? "," : "") + std::string("127.0.0.1:") + std::to_string(host.port(i));

    const double built = soakSeconds();
    SystemStorage storage;
    SoakWindow window(&storage);
    window.setCommandLineHost(hosts.c_str());
    BwSetCompactMargins(1);
    BwSetCompactSpacing(1);
    XtAppContext app = nullptr;
    int xtArgc = 1;
    Widget top = XtVaAppInitialize(&app, "Rigvista", nullptr, 0, &xtArgc, argv, kRigvistaFallbackResources, nullptr);
    window.createMainWindowWidgets(top, "mainWindow");
    window.manage();
    XtRealizeWidget(top);
    const double connecting = soakSeconds();
    window.start();
    const double connected = soakSeconds();
    XtAppAddTimeOut(app, kWakeMs, wake, app);
    KeyCheck keys(top, hostLog);
    AutoMaskProgress autoMaskProgress(std::cerr);
    double autoMaskPressedAt = -1;

    const double start = soakSeconds();
    double nextSample = start;
    double nextSwitch = start + kModeSeconds;
    bool modeTaken = false;
    std::vector<SoakMemorySample> samples;
    size_t sampledShown = 0;
    long reconnects = 0;
    while (soakSeconds() - start < seconds) {
        XtAppProcessEvent(app, XtIMAll);
        const double now = soakSeconds();
        if (now >= nextSample) {
            samples.push_back({now - start, soakResidentKb()});
            const std::vector<double> lags = soakLagsBehindNewest(window.shown, kFramesPerSecond, sampledShown);
            sampledShown = window.shown.size();
            std::printf("%7.1f s  %8ld kB  %zu ticks  %ld frames behind  %zu messages  display lag max %.0f frames\n",
                        now - start, samples.back().kb, window.ticks.size(),
                        soakFramesFallenBehind(window.shown, kFramesPerSecond), window.messages.size(),
                        percentile(lags, 1.0));
            std::fflush(stdout);
            nextSample = now + kSampleSeconds;
        }
        if (!modeTaken && window.cameraSystem().isConnected()) {
            enterMode(window, options.mode, options.images);
            modeTaken = true;
        }
        if (options.keys && modeTaken && window.cameraSystem().isConnected())
            keys.step(now);
        if (options.autoMaskAt >= 0 && autoMaskPressedAt < 0 && now - start >= options.autoMaskAt && modeTaken &&
            window.cameraSystem().isConnected() && window.cameraSystem().inScanMode()) {
            autoMaskPressedAt = now;
            pressAutoMaskAll(window);
        }
        if (now >= nextSwitch) {
            nextSwitch = now + kModeSeconds;
            if (!window.cameraSystem().isConnected()) {
                // What the operator does from the host list after a failure.
                ++reconnects;
                window.mainController.connectTo(hosts.c_str());
                window.unsettle();
                modeTaken = false;
            } else if (options.mode == Mode::cycle) {
                window.toggleScanMode();
            }
        }
    }

    std::vector<double> tickCpu;
    for (const TickRecord& t : window.ticks)
        tickCpu.push_back(t.processCpu);
    std::printf("\ncameras %d on %d hosts\n", window.cameraSystem().cameraCount(),
                window.cameraSystem().hostSet().hosts.size);
    std::printf("ticks %zu  CPU per tick p50 %.3f ms  p99 %.3f ms  max %.3f ms (tick %.0f ms)\n", window.ticks.size(),
                percentile(tickCpu, 0.5), percentile(tickCpu, 0.99), percentile(tickCpu, 1.0), kTickMs);
    printStartTime(window, built, connecting, connected);
    std::printf("realtime frames fallen behind on: %ld;  reconnects: %ld;  host lists opened: %d\n",
                soakFramesFallenBehind(window.shown, kFramesPerSecond), reconnects, window.hostListsOpened);
    std::printf("ticks that found no new frame: %ld;  frames fallen behind on in the tick after one: %ld\n",
                window.ticksWithoutFrame, window.behindAfterNone);
    const std::vector<double> lags = soakLagsBehindNewest(window.shown, kFramesPerSecond);
    const double frameMs = 1000.0 / kFramesPerSecond;
    std::printf("display lag behind the newest frame sent, %zu scan-mode ticks, frames p50 / p99 / max: "
                "%.1f / %.1f / %.1f  (ms %.0f / %.0f / %.0f)\n",
                lags.size(), percentile(lags, 0.5), percentile(lags, 0.99), percentile(lags, 1.0),
                percentile(lags, 0.5) * frameMs, percentile(lags, 0.99) * frameMs, percentile(lags, 1.0) * frameMs);
    if (options.keys) {
        std::printf("keys until their threshold reached the host, %zu keys, s p50 / max: %.3f / %.3f;  lost: %d\n",
                    keys.delays.size(), percentile(keys.delays, 0.5), percentile(keys.delays, 1.0), keys.lost);
    }
    for (const std::string& message : window.messages)
        std::printf("status: %s\n", message.c_str());
    if (options.autoMaskAt >= 0)
        printAutoMaskRun(window, autoMaskProgress, start, autoMaskPressedAt, soakSeconds());

    std::map<std::string, std::vector<const TickRecord*> > byView;
    for (const TickRecord& t : window.ticks)
        byView[t.view].push_back(&t);
    std::printf("\nthe ticks taken apart, per view shown (steady: not within %.0f s of a connection or a change of view)\n",
                kSettleSeconds);
    for (const auto& view : byView) {
        std::vector<const TickRecord*> steady;
        for (const TickRecord* t : view.second) {
            if (t->steady)
                steady.push_back(t);
        }
        std::printf("%s:\n", view.first.c_str());
        printTicks(view.second, "");
        if (!steady.empty() && steady.size() != view.second.size())
            printTicks(steady, "steady");
    }

    int result = 0;
    if (!misbehaving && !window.messages.empty())
        result = 1;
    const SoakMemoryJudgement memory = soakJudgeMemory(samples, seconds, kWarmUpSeconds, kEndSamples, kToleranceKb);
    if (memory.endSamples > 0) {
        std::printf("resident memory: warm-up high %ld kB, least of the last %d samples after it %ld kB\n",
                    memory.warmUpHigh, memory.endSamples, memory.endLeast);
    } else {
        std::printf("resident memory: warm-up high %ld kB, too few samples after it to judge\n", memory.warmUpHigh);
    }
    if (memory.grew)
        result = 1;
    window.stopTimer();
    window.cameraSystem().resetHosts();
    return result;
}
