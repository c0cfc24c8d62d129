// CameraSystemUpdateBench: scan-mode update ticks of the camera system against the simulated host, beside the realtime client alone draining the same stream.
//
// The simulated host serves 64 cameras with 1950 markers and 50 reflections each (up to 2000
// globs per camera) at 60 frames per second. A tick waits, untimed, until the host's data is
// there, then measures what the program's timer callback would spend: the camera system's update,
// or the bare client reading every frame waiting. The time reported is the thread's processor time,
// since the rest of a frame is still arriving while it is read; the wall time is a counter. Heap
// allocations are counted over the measured part.
#include "bench/AllocationCounter.h"
#include "bench/BenchCameraSystem.h"
#include "bench/BenchCheck.h"
#include "tests/support/SimHostProcess.h"
#include "toolkit/BtSocketWait.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

typedef BhAbstractDovraRealtimeClient::GlobList GlobList;

constexpr int kCameras = 64;
constexpr int kMarkers = 1950;
constexpr int kReflections = 50;
// The globs of a frame: at most every marker and reflection in every camera; a marker that has
// moved out of a camera's view is not in its list, so a frame may hold fewer, but never none.
bool holdsFrameGlobs(long globs) {
    return globs > 0 && globs <= static_cast<long>(kCameras) * (kMarkers + kReflections);
}
constexpr int kTicks = 300;
// Past the frames whose arrival the client times after its start.
constexpr int kWarmUpTicks = 15;
constexpr int kDataWaitSeconds = 5;

simhosttest::SimHostProcess& studio() {
    static simhosttest::SimHostProcess process(
        SIMHOST_PROGRAM, {"--rate", "60", "--markers", std::to_string(kMarkers), "--reflections",
                          std::to_string(kReflections), "--port", "0", "--cameras", std::to_string(kCameras)});
    return process;
}

std::string studioHosts() { return "127.0.0.1:" + std::to_string(studio().port()); }

// Untimed: until the host has data, as the program's next timer tick would find it.
bool awaitData(const BhIPHost& hosts) {
    return hosts.hosts.size == 1 && BtSocketWaitReadableFor(hosts.hosts[0].fd, kDataWaitSeconds, 0) == 1;
}

class NoMessages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(int, const BhDovraProtocol::OnlineStates&) override {}
    void settingChanged(int, int, const BtStr&, double) override {}
    void thresholdChanged(int, int, int) override {}
};

double now(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Measures one tick: the thread's processor time as the benchmark's time, the wall time summed.
class TickTimer {
public:
    explicit TickTimer(benchmark::State& state, double& wall)
        : state(&state), wall(&wall), cpuStart(now(CLOCK_THREAD_CPUTIME_ID)), wallStart(now(CLOCK_MONOTONIC)) {
        tCounting = true;
    }
    ~TickTimer() {
        tCounting = false;
        state->SetIterationTime(now(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        *wall += now(CLOCK_MONOTONIC) - wallStart;
    }

private:
    benchmark::State* state;
    double* wall;
    double cpuStart;
    double wallStart;
};

void report(benchmark::State& state, long allocations, long globs, double wall) {
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["wall_ms_per_tick"] = benchmark::Counter(wall * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["globs_per_tick"] = benchmark::Counter(static_cast<double>(globs), benchmark::Counter::kAvgIterations);
}

void BM_CameraSystemScanUpdate(benchmark::State& state) {
    BenchCameraSystem system;
    BtExceptionHandler status;
    system.setScanMode(true, status);
    if (!system.connect(studioHosts().c_str(), status) || !system.startConnection(status, 1)) {
        state.SkipWithError("the camera system did not start");
        return;
    }
    NoChanges changes;
    for (int i = 0; i < kWarmUpTicks && awaitData(system.realtimeStream().ipHost); ++i)
        system.update(changes, status);
    const long shownBefore = system.shownGlobs;
    double wall = 0;
    tAllocations = 0;
    for (auto _ : state) {
        if (!awaitData(system.realtimeStream().ipHost)) {
            state.SkipWithError("no data from the host");
            break;
        }
        const TickTimer timer(state, wall);
        system.update(changes, status);
    }
    if (status.hasMessages())
        state.SkipWithError(status.top()->text().cStr());
    else
        BenchCheck::expect(state, system.lastFrameCameras == kCameras && holdsFrameGlobs(system.lastFrameGlobs),
                           "the last frame shown is not every camera with its globs");
    report(state, tAllocations, system.shownGlobs - shownBefore, wall);
    system.disconnect();
}

void BM_RealtimeClientDrain(benchmark::State& state) {
    BhDovraRealtimeClient client;
    client.ipHost.setHosts(studioHosts().c_str(), 4000);
    BtExceptionHandler status;
    if (!client.ipHost.initialise(status) || !client.start(status)) {
        state.SkipWithError("the realtime client did not start");
        return;
    }
    BtDArray<GlobList> lists;
    lists.resize(client.ipHost.totalCameraCount());
    BtNullable<BtTimecode> timecode;
    NoMessages messages;
    for (int i = 0; i < kWarmUpTicks && awaitData(client.ipHost); ++i)
        client.readFrame(lists, timecode, messages, status, false);
    long globs = 0;
    double wall = 0;
    tAllocations = 0;
    for (auto _ : state) {
        if (!awaitData(client.ipHost)) {
            state.SkipWithError("no data from the host");
            break;
        }
        {
            const TickTimer timer(state, wall);
            do {
                client.readFrame(lists, timecode, messages, status, false);
            } while (!status.hasMessages() && client.ipHost.allHostsHaveInput());
        }
        for (int c = 0; c < lists.size; ++c)
            globs += lists[c].count;
    }
    long lastFrameGlobs = 0;
    for (int c = 0; c < lists.size; ++c)
        lastFrameGlobs += lists[c].count;
    if (status.hasMessages())
        state.SkipWithError(status.top()->text().cStr());
    else
        BenchCheck::expect(state, lists.size == kCameras && holdsFrameGlobs(lastFrameGlobs),
                           "the last frame read is not every camera with its globs");
    report(state, tAllocations, globs, wall);
    client.stop();
}

}  // namespace

BENCHMARK(BM_RealtimeClientDrain)->UseManualTime()->Iterations(kTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraSystemScanUpdate)->UseManualTime()->Iterations(kTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealtimeClientDrain)->UseManualTime()->Iterations(kTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraSystemScanUpdate)->UseManualTime()->Iterations(kTicks)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return BenchCheck::exitStatus();
}
