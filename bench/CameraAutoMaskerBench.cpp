// The auto-maskers fed one realtime frame per update, side by side with the plain scan of every
// circle for every glob; both must leave identical circles. Prints p50 and p99 per update.
#include "camerasystem/CameraAutoMaskers.h"
#include "tests/support/LinearAutoMasker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <time.h>
#include <vector>

namespace {

using GlobList = BhAbstractDovraRealtimeClient::GlobList;

// The circle parameters of the camera system and the length of an auto-masking run.
constexpr float kGrowMargin = 2.5f;
constexpr float kMaxRadius = 5.0f;
constexpr int kRunUpdates = 60;
// Updates the plain scan is measured and compared over: at the largest sizes one update of it
// takes seconds.
constexpr int kReferenceUpdates = 3;
constexpr float kGlobSpaceWidth = 512.0f;
constexpr float kGlobSpaceHeight = 440.0f;
// Positions fall on a grid of this step, so that globs at equal distances from two circles occur.
constexpr float kPositionStep = 1.0f / 16;

struct Setup {
    int cameras;
    int globs;
    int circles;
    int mode;
};

Setup setupOf(const benchmark::State& state) {
    return Setup{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                 static_cast<int>(state.range(3))};
}

float onGrid(float v) { return std::round(v / kPositionStep) * kPositionStep; }

// The studio: per camera, the starting circles and the bright spots that show as globs in every
// frame (reflections stay where they are, so most globs of a frame meet the same circles again).
struct Studio {
    std::vector<std::vector<BhCircularMask>> circles;
    std::vector<BtDArray<GlobList>> frames;

    explicit Studio(const Setup& s) {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0, kGlobSpaceWidth);
        std::uniform_real_distribution<float> y(0, kGlobSpaceHeight);
        std::uniform_real_distribution<float> radius(1.0f, kMaxRadius);
        std::uniform_real_distribution<float> jitter(-0.75f, 0.75f);
        circles.resize(static_cast<size_t>(s.cameras));
        std::vector<std::vector<GlobList::Point>> spots(static_cast<size_t>(s.cameras));
        for (int c = 0; c < s.cameras; ++c) {
            for (int i = 0; i < s.circles; ++i) {
                BhCircularMask m;
                m.x = onGrid(x(random));
                m.y = onGrid(y(random));
                m.radius = onGrid(radius(random));
                circles[static_cast<size_t>(c)].push_back(m);
            }
            for (int g = 0; g < s.globs; ++g) {
                spots[static_cast<size_t>(c)].push_back(GlobList::Point{x(random), y(random)});
            }
        }
        frames.resize(kRunUpdates);
        for (BtDArray<GlobList>& frame : frames) {
            frame.resize(s.cameras);
            for (int c = 0; c < s.cameras; ++c) {
                frame[c].count = s.globs;
                for (int g = 0; g < s.globs; ++g) {
                    const GlobList::Point& spot = spots[static_cast<size_t>(c)][static_cast<size_t>(g)];
                    frame[c].points[g] = GlobList::Point{onGrid(spot.x + jitter(random)), onGrid(spot.y + jitter(random))};
                }
            }
        }
    }
};

CameraAutoMaskers activeMaskers(const Studio& studio, const Setup& s) {
    CameraAutoMaskers maskers;
    maskers.setParameters(kGrowMargin, kMaxRadius);
    maskers.resize(s.cameras);
    for (int c = 0; c < s.cameras; ++c) {
        const std::vector<BhCircularMask>& start = studio.circles[static_cast<size_t>(c)];
        BtDArray<BhCircularMask> list;
        list.resize(static_cast<int>(start.size()));
        std::copy(start.begin(), start.end(), list.items);
        maskers.setStartingCircles(c, list);
    }
    maskers.activateAll(s.cameras, s.mode);
    return maskers;
}

std::vector<LinearAutoMasker> activeReference(const Studio& studio, const Setup& s) {
    std::vector<LinearAutoMasker> maskers(static_cast<size_t>(s.cameras));
    for (int c = 0; c < s.cameras; ++c) {
        LinearAutoMasker& m = maskers[static_cast<size_t>(c)];
        m.circles = studio.circles[static_cast<size_t>(c)];
        m.growMargin = kGrowMargin;
        m.maxRadius = kMaxRadius;
        m.activate(s.mode);
    }
    return maskers;
}

void feedReference(std::vector<LinearAutoMasker>& maskers, const BtDArray<GlobList>& frame) {
    for (size_t c = 0; c < maskers.size(); ++c) {
        maskers[c].addGlobList(frame[static_cast<int>(c)]);
    }
}

// The wall clock and the processor time of this process, in milliseconds: on a shared machine the
// second leaves out the time other processes had the processor, and it counts the time of every
// thread that feeds the maskers.
struct Instant {
    std::chrono::steady_clock::time_point wall;
    double cpu;

    static Instant now() {
        timespec cpuTime;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuTime);
        return Instant{std::chrono::steady_clock::now(), cpuTime.tv_sec * 1e3 + cpuTime.tv_nsec / 1e6};
    }
};

struct Updates {
    std::vector<double> wall;
    std::vector<double> cpu;

    // Adds the update from start to now; returns its wall time.
    double add(const Instant& start) {
        const Instant end = Instant::now();
        wall.push_back(std::chrono::duration<double, std::milli>(end.wall - start.wall).count());
        cpu.push_back(end.cpu - start.cpu);
        return wall.back();
    }
};

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

void reportUpdates(benchmark::State& state, const Updates& updates) {
    state.counters["p50_ms"] = percentile(updates.wall, 0.50);
    state.counters["p99_ms"] = percentile(updates.wall, 0.99);
    state.counters["p50_cpu_ms"] = percentile(updates.cpu, 0.50);
    state.counters["p99_cpu_ms"] = percentile(updates.cpu, 0.99);
    state.counters["updates"] = static_cast<double>(updates.wall.size());
}

void BM_AutoMaskers(benchmark::State& state) {
    const Setup s = setupOf(state);
    const Studio studio(s);
    Updates updates;
    for (auto _ : state) {
        CameraAutoMaskers maskers = activeMaskers(studio, s);
        double total = 0;
        for (const BtDArray<GlobList>& frame : studio.frames) {
            const Instant start = Instant::now();
            maskers.addFrame(frame, s.cameras);
            total += updates.add(start);
        }
        benchmark::DoNotOptimize(maskers.frameCount());
        state.SetIterationTime(total / 1000.0);
    }
    reportUpdates(state, updates);
}

void BM_PlainScan(benchmark::State& state) {
    const Setup s = setupOf(state);
    const Studio studio(s);
    Updates updates;
    for (auto _ : state) {
        std::vector<LinearAutoMasker> maskers = activeReference(studio, s);
        double total = 0;
        for (int u = 0; u < kReferenceUpdates; ++u) {
            const Instant start = Instant::now();
            feedReference(maskers, studio.frames[static_cast<size_t>(u)]);
            total += updates.add(start);
        }
        benchmark::DoNotOptimize(maskers.data());
        state.SetIterationTime(total / 1000.0);
    }
    reportUpdates(state, updates);
}

bool sameBits(const BhCircularMask& a, const BhCircularMask& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0;
}

// Both leave identical circles (and flags) after the updates the plain scan is measured over.
bool sameCircles(const Setup& s) {
    const Studio studio(s);
    CameraAutoMaskers maskers = activeMaskers(studio, s);
    std::vector<LinearAutoMasker> reference = activeReference(studio, s);
    for (int u = 0; u < kReferenceUpdates; ++u) {
        maskers.addFrame(studio.frames[static_cast<size_t>(u)], s.cameras);
        feedReference(reference, studio.frames[static_cast<size_t>(u)]);
    }
    for (int c = 0; c < s.cameras; ++c) {
        const std::vector<BhCircularMask>& expected = reference[static_cast<size_t>(c)].circles;
        const BtDArray<BhCircularMask> found = maskers.circles(c);
        if (static_cast<size_t>(found.size) != expected.size() ||
            maskers.masker(c).usedFlags() != reference[static_cast<size_t>(c)].used) {
            return false;
        }
        for (int i = 0; i < found.size; ++i) {
            if (!sameBits(found[i], expected[static_cast<size_t>(i)])) {
                return false;
            }
        }
    }
    return true;
}

const std::vector<std::vector<int> > kSizes = {{1, 64}, {1, 2000}, {0, 10000}, {0, 1}};

// Every size of kSizes, then a large studio's auto-mask run: the markers' few globs per camera over
// the circles it has so far.
std::vector<Setup> allSetups() {
    std::vector<Setup> setups;
    for (int cameras : kSizes[0])
        for (int globs : kSizes[1])
            for (int circles : kSizes[2])
                for (int mode : kSizes[3])
                    setups.push_back(Setup{cameras, globs, circles, mode});
    setups.push_back(Setup{512, 7, 270, 0});
    return setups;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const Setup& s : allSetups())
        b->Args({s.cameras, s.globs, s.circles, s.mode});
    b->ArgNames({"cameras", "globs", "circles", "prune"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_AutoMaskers)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_PlainScan)->Apply(sizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    for (const Setup& s : allSetups()) {
        if (!sameCircles(s)) {
            std::fprintf(stderr, "circles differ from the plain scan: %d cameras, %d globs, %d circles, %s\n", s.cameras,
                         s.globs, s.circles, s.mode == 0 ? "adding" : "pruning");
            return 1;
        }
    }
    std::printf("circles identical to the plain scan in every size\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
