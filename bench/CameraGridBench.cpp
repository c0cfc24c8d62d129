// The camera grid of N cameras with G glob boxes each, drawn through the graphics layer, against
// a bare immediate-mode loop drawing the same primitives; both finish every frame with glFinish.
#include "graphics/BgCameraGrid.h"
#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "tests/support/GLXTestWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/BgGLHeaders.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 726;
constexpr float kBoxHalf = 1.5f;
constexpr double kTickMilliseconds = 10.0;
const int kCameraCounts[] = {8, 32, 64, 128};
const int kGlobCounts[] = {10, 200, 2000};

// Glob positions as fractions of the cell, the same for both drawings.
struct Scene {
    Scene(int cameras, int globs) : globsPerCamera(globs) {
        std::mt19937 random(20240601u);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        positions.resize(static_cast<size_t>(cameras) * globs * 2);
        for (float& p : positions)
            p = unit(random);
        for (int i = 0; i < cameras; ++i) {
            BgCameraGrid::Camera camera;
            camera.imageWidth = 640;
            camera.imageHeight = 480;
            camera.highlighted = i == 0;
            grid.cameras.append(camera);
        }
    }
    const float* globsOf(int camera) const {
        return positions.data() + static_cast<size_t>(camera) * globsPerCamera * 2;
    }

    int globsPerCamera;
    std::vector<float> positions;
    BgCameraGrid grid;
};

class DrawGlobs : public BgCameraGrid::DrawCameraFunction {
public:
    explicit DrawGlobs(const Scene& scene) : scene(scene) {}

    void draw(const BgCameraGrid::Camera&, int index, const BgCameraGrid::CellRect& cell) override {
        const float* globs = scene.globsOf(index);
        BgSetColor(0x00FFFF);
        for (int g = 0; g < scene.globsPerCamera; ++g) {
            const float x = globs[2 * g] * cell.width;
            const float y = globs[2 * g + 1] * cell.height;
            BgBeginPolygon();
            BgVertex(x - kBoxHalf, y - kBoxHalf);
            BgVertex(x + kBoxHalf, y - kBoxHalf);
            BgVertex(x + kBoxHalf, y + kBoxHalf);
            BgVertex(x - kBoxHalf, y + kBoxHalf);
            BgEndPolygon();
        }
    }

private:
    const Scene& scene;
};

GLXTestWindow& benchWindow() {
    static GLXTestWindow window(kWidth, kHeight);
    return window;
}

bool ready(benchmark::State& state) {
    if (!benchWindow().valid()) {
        state.SkipWithError("no GLX window on the display");
        return false;
    }
    benchWindow().makeCurrent();
    return true;
}

void clearFrame() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void throughTheLayer(benchmark::State& state, int cameras, int globs) {
    if (!ready(state))
        return;
    const Scene scene(cameras, globs);
    DrawGlobs function(scene);
    for (auto _ : state) {
        clearFrame();
        scene.grid.draw({kWidth, kHeight}, function);
        glFinish();
    }
}

// The same primitives in the same order with plain GL calls: per cell the viewport, scissor box
// and projection, the boxes as polygons (of the given half size; with points, one point per
// glob), the highlighted cell's outline.
void bareLoop(benchmark::State& state, int cameras, int globs, float half, bool points) {
    if (!ready(state))
        return;
    const Scene scene(cameras, globs);
    const BgCameraGrid::Layout layout = scene.grid.layout({kWidth, kHeight});
    for (auto _ : state) {
        clearFrame();
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < cameras; ++i) {
            const BgCameraGrid::CellRect cell = BgCameraGrid::cellRect(
                {kWidth, kHeight}, layout.rows, layout.columns, i / layout.columns, i % layout.columns);
            glViewport(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
            glScissor(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluOrtho2D(-0.5, cell.width - 0.5, -0.5, cell.height - 0.5);
            glMatrixMode(GL_MODELVIEW);
            glDisable(GL_LIGHTING);
            glColor4ub(255, 255, 0, 255);
            const float* positions = scene.globsOf(i);
            if (points)
                glBegin(GL_POINTS);
            for (int g = 0; g < globs; ++g) {
                const float x = positions[2 * g] * cell.width;
                const float y = positions[2 * g + 1] * cell.height;
                if (points) {
                    glVertex2f(x, y);
                    continue;
                }
                glBegin(GL_POLYGON);
                glVertex2f(x - half, y - half);
                glVertex2f(x + half, y - half);
                glVertex2f(x + half, y + half);
                glVertex2f(x - half, y + half);
                glEnd();
            }
            if (points)
                glEnd();
            if (i == 0) {
                glViewport(cell.x, cell.y, cell.width, cell.height);
                glScissor(cell.x, cell.y, cell.width, cell.height);
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                gluOrtho2D(0.0, cell.width, 0.0, cell.height);
                glMatrixMode(GL_MODELVIEW);
                glColor4ub(255, 255, 255, 255);
                glBegin(GL_LINE_LOOP);
                glVertex2f(0.25f, 0.25f);
                glVertex2f(cell.width - 0.25f, 0.25f);
                glVertex2f(cell.width - 0.25f, cell.height - 0.25f);
                glVertex2f(0.25f, cell.height - 0.25f);
                glEnd();
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glFinish();
    }
}

void bareImmediateMode(benchmark::State& state, int cameras, int globs) {
    bareLoop(state, cameras, globs, kBoxHalf, false);
}

// What bounds the largest grids: nine times the pixels per box, or one vertex per glob in one
// bracket per cell.
void bareLargeBoxes(benchmark::State& state, int cameras, int globs) {
    bareLoop(state, cameras, globs, 3.0f * kBoxHalf, false);
}

void barePoints(benchmark::State& state, int cameras, int globs) {
    bareLoop(state, cameras, globs, kBoxHalf, true);
}

std::string nameOf(const char* kind, int cameras, int globs) {
    return std::string("CameraGrid/") + kind + "/" + std::to_string(cameras) + "x" + std::to_string(globs);
}

// Prints as the console does and keeps each benchmark's real time per frame.
class FrameTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                realMedians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Iteration && realMedians.count(name) == 0) {
                realMedians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The median over repetitions when asked for, else the one run, per benchmark.
    std::map<std::string, double> realMedians;
    /// The same for the CPU time of the drawing thread.
    std::map<std::string, double> cpuMedians;
};

}  // namespace

int main(int argc, char** argv) {
    for (int cameras : kCameraCounts) {
        for (int globs : kGlobCounts) {
            for (const auto& kind : {std::make_pair("layer", &throughTheLayer),
                                     std::make_pair("bare", &bareImmediateMode)}) {
                benchmark::RegisterBenchmark(nameOf(kind.first, cameras, globs).c_str(), kind.second,
                                             cameras, globs)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    for (const auto& kind : {std::make_pair("bare-9x-fill", &bareLargeBoxes),
                             std::make_pair("bare-points", &barePoints)}) {
        benchmark::RegisterBenchmark(nameOf(kind.first, 64, 2000).c_str(), kind.second, 64, 2000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    FrameTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nms per frame at %d x %d, against the %.0f ms update tick (real time; CPU time of the "
                "drawing thread in brackets):\n",
                kWidth, kHeight, kTickMilliseconds);
    std::printf("%8s %6s %20s %20s %7s %7s %s\n", "cameras", "globs", "layer", "bare", "ratio",
                "cpu", "fits tick");
    const auto& real = reporter.realMedians;
    const auto& cpu = reporter.cpuMedians;
    for (int cameras : kCameraCounts) {
        for (int globs : kGlobCounts) {
            const std::string layer = nameOf("layer", cameras, globs);
            const std::string bare = nameOf("bare", cameras, globs);
            if (real.count(layer) == 0 || real.count(bare) == 0)
                continue;
            std::printf("%8d %6d %9.3f (%7.3f) %9.3f (%7.3f) %7.3f %7.3f %s\n", cameras, globs,
                        real.at(layer), cpu.at(layer), real.at(bare), cpu.at(bare),
                        real.at(layer) / real.at(bare), cpu.at(layer) / cpu.at(bare),
                        real.at(layer) <= kTickMilliseconds ? "yes" : "no");
        }
    }
    for (const char* kind : {"bare", "bare-9x-fill", "bare-points"}) {
        const std::string name = nameOf(kind, 64, 2000);
        if (real.count(name) != 0)
            std::printf("64 x 2000 %-14s %9.3f (%7.3f)\n", kind, real.at(name), cpu.at(name));
    }
    return 0;
}
