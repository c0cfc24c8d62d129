// The camera grid of N cameras with G glob boxes each, drawn through the graphics layer, against
// a bare immediate-mode loop drawing the same primitives; both finish every frame with glFinish.
// Then the overview of the main window's soak (8 hosts of 16 cameras in scan mode) drawn by the
// program's own drawing, against a bare loop of the same cells, each finished with glFinish and
// shown with a buffer swap as the main window shows it, with the process's processor time too
// (the GL driver's rasteriser threads included).
#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgCameraGrid.h"
#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "bench/BenchCheck.h"
#include "tests/support/GLXTestWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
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
// The soak's studio: cameras, globs in a camera's frame (the simulated host's markers and
// reflections), image size.
constexpr int kSoakCameras = 128;
constexpr int kSoakGlobs = 7;
constexpr int kSoakImageWidth = 512;
constexpr int kSoakImageHeight = 440;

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

// The frame each picture was drawn to, by a name of the picture: the layer's drawing and the bare
// loop draw the same picture, and whichever runs second is checked against the first.
std::map<std::string, std::vector<unsigned char> >& framesDrawn() {
    static std::map<std::string, std::vector<unsigned char> > frames;
    return frames;
}

// Reads the frame just finished (the buffer drawn to) and checks it against the other drawing's
// frame of the same picture, of which at most allowedDiffering pixels may differ. A frame of one
// colour is wrong in any case.
void checkFrame(benchmark::State& state, const std::string& picture, long allowedDiffering = 0) {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    bool plain = true;
    for (size_t i = 4; i < pixels.size() && plain; i += 4)
        plain = std::equal(pixels.begin() + i, pixels.begin() + i + 3, pixels.begin());
    BenchCheck::expect(state, !plain, "the frame is of one colour");
    auto& frames = framesDrawn();
    const auto other = frames.find(picture);
    if (other == frames.end()) {
        frames.emplace(picture, std::move(pixels));
        return;
    }
    long differing = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        differing += std::equal(pixels.begin() + i, pixels.begin() + i + 3, other->second.begin() + i) ? 0 : 1;
    if (differing > allowedDiffering)
        std::fprintf(stderr, "%s: %ld pixels differ between the two drawings\n", picture.c_str(), differing);
    BenchCheck::expect(state, differing <= allowedDiffering, "the frame is not the other drawing's picture");
}

std::string pictureOf(int cameras, int globs) { return std::to_string(cameras) + "x" + std::to_string(globs); }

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
    checkFrame(state, pictureOf(cameras, globs));
}

// With plain GL calls: the cell less its left column and bottom row as viewport and scissor box,
// with a projection that puts pixel centres on whole numbers.
void bareCellBox(const BgCameraGrid::CellRect& cell) {
    glViewport(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
    glScissor(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-0.5, cell.width - 0.5, -0.5, cell.height - 0.5);
    glMatrixMode(GL_MODELVIEW);
}

// With plain GL calls: the white outline of a highlighted cell.
void bareOutline(const BgCameraGrid::CellRect& cell) {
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
            bareCellBox(cell);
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
            if (i == 0)
                bareOutline(cell);
        }
        glDisable(GL_SCISSOR_TEST);
        glFinish();
    }
    if (half == kBoxHalf && !points)
        checkFrame(state, pictureOf(cameras, globs));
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

double processCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The display data of the soak's overview: every camera's scan frame of one-pixel globs, no
// masks, camera 1 current.
struct SoakScene {
    SoakScene() {
        std::mt19937 random(20240601u);
        std::uniform_real_distribution<float> x(0.0f, kSoakImageWidth);
        std::uniform_real_distribution<float> y(0.0f, kSoakImageHeight);
        const float extent = kSoakImageWidth / 512.0f;
        display.setShowAllCameras(true);
        display.setImageRegion(BtDefaultGlobImageRegion(kSoakImageWidth, kSoakImageHeight));
        display.setImageSize(kSoakImageWidth, kSoakImageHeight);
        display.displayGlobs = 1;
        display.allGlobs.resize(kSoakCameras);
        display.allRectangularMasks.resize(kSoakCameras);
        BtDArray<BtGlobImageRegion> regions;
        BtDArray<bool> disabled;
        BtDArray<BtDArray<BhCircularMask> > circles;
        for (int i = 0; i < kSoakCameras; ++i) {
            for (int g = 0; g < kSoakGlobs; ++g)
                display.allGlobs[i].append(GlobStats{x(random), y(random), 0.0f, extent, extent, extent});
            display.allRectangularMasks[i] = BtDArray<BhRectangularMask>();
            regions.append(BtGlobImageRegion());
            disabled.append(false);
            circles.append(BtDArray<BhCircularMask>());
        }
        display.setImageRegions(regions);
        display.setFrameDisabledStates(disabled);
        display.setAllCircularMasks(circles, true);
        display.setCurrentCamera(1);
    }

    CameraDisplayData display;
};

enum class Finish { glFinish, swap };

void finishFrame(Finish finish) {
    if (finish == Finish::swap)
        glXSwapBuffers(benchWindow().display(), benchWindow().window());
    else
        glFinish();
}

// The first frames of a new kind of drawing compile the GL driver's shaders.
constexpr int kWarmUpFrames = 20;

// Keeps the process's processor time per frame as the counter "process_ms".
class ProcessTime {
public:
    explicit ProcessTime(benchmark::State& state) : state(state), start(processCpuMs()) {}
    ~ProcessTime() {
        state.counters["process_ms"] = benchmark::Counter(processCpuMs() - start, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    double start;
};

// Draws warm-up frames, then the measured ones with the process's processor time kept.
template <class Frame>
void measureFrames(benchmark::State& state, Frame frame) {
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    ProcessTime time(state);
    for (auto _ : state)
        frame();
}

// After a swap the back buffer's contents are undefined: only the frames finished in place are
// compared. The bare loop computes the glob shapes' line ends with its own arithmetic, so the
// rasteriser may end a line one pixel apart from the program's: one pixel per glob may differ.
void checkSoakFrame(benchmark::State& state, Finish finish) {
    if (finish == Finish::glFinish)
        checkFrame(state, "soak", static_cast<long>(kSoakCameras) * kSoakGlobs);
}

void soakOverview(benchmark::State& state, Finish finish) {
    if (!ready(state))
        return;
    SoakScene scene;
    setCameraGridViewExtent(0, kWidth - 1, 0, kHeight - 1);
    BgImageView::CamDrawInfo view;
    const BtDArray<BhDovraProtocol::Segment> noSegments;
    auto frame = [&] {
        clearFrame();
        drawCameraView(scene.display, view, ImageSize{0, 0}, nullptr, noSegments);
        finishFrame(finish);
    };
    measureFrames(state, frame);
    checkSoakFrame(state, finish);
}

// The soak's cells with plain GL calls: per cell the viewport, scissor box and projection, the
// black image area as one polygon, the glob shapes (box and half axes) as one set of lines in
// red, the current camera's outline in white.
void soakBare(benchmark::State& state, Finish finish) {
    if (!ready(state))
        return;
    SoakScene scene;
    BgCameraGrid grid;
    BtDArray<CameraDrawParams> params;
    buildGridCells(scene.display, ImageSize{kSoakImageWidth, kSoakImageHeight}, grid, params);
    const BgCameraGrid::Layout layout = grid.layout({kWidth, kHeight});
    auto frame = [&] {
        clearFrame();
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < grid.cameras.size; ++i) {
            const BgCameraGrid::CellRect cell = BgCameraGrid::cellRect(
                {kWidth, kHeight}, layout.rows, layout.columns, i / layout.columns, i % layout.columns);
            bareCellBox(cell);
            BgImageView view;
            view.setView(BgImageView::CamDrawInfo(), cell.width, cell.height, kSoakImageWidth, kSoakImageHeight, 1.0f);
            glColor4ub(0, 0, 0, 255);
            glBegin(GL_POLYGON);
            glVertex2f(view.displayX - 0.5f, view.displayY - 0.5f);
            glVertex2f(view.displayX + view.displayWidth - 0.5f, view.displayY - 0.5f);
            glVertex2f(view.displayX + view.displayWidth - 0.5f, view.displayY + view.displayHeight - 0.5f);
            glVertex2f(view.displayX - 0.5f, view.displayY + view.displayHeight - 0.5f);
            glEnd();
            glColor4ub(255, 0, 0, 255);
            glBegin(GL_LINES);
            for (int g = 0; g < params[i].globs->size; ++g) {
                const GlobStats& glob = (*params[i].globs)[g];
                const BgImageView::Point c = view.imageToWindow(glob.x + 0.5f, kSoakImageHeight - (glob.y + 0.5f));
                const float dx = glob.major * view.displayWidth / kSoakImageWidth;
                const float dy = glob.minor * view.displayHeight / kSoakImageHeight;
                const float x0 = c.x - dx - 0.5f, x1 = c.x + dx - 0.5f;
                const float y0 = c.y - dy - 0.5f, y1 = c.y + dy - 0.5f;
                const float box[8][2] = {{x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y1}, {x0, y0}};
                for (const auto& p : box)
                    glVertex2f(p[0], p[1]);
                glVertex2f(c.x - 0.5f, y0 + dy / 2);
                glVertex2f(c.x - 0.5f, y1 - dy / 2);
                glVertex2f(x0 + dx / 2, c.y - 0.5f);
                glVertex2f(x1 - dx / 2, c.y - 0.5f);
            }
            glEnd();
            if (grid.cameras[i].highlighted)
                bareOutline(cell);
        }
        glDisable(GL_SCISSOR_TEST);
        finishFrame(finish);
    };
    measureFrames(state, frame);
    checkSoakFrame(state, finish);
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
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && realMedians.count(name) == 0)) {
                realMedians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
                const auto process = run.counters.find("process_ms");
                if (process != run.counters.end())
                    processMedians[name] = process->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The median over repetitions when asked for, else the one run, per benchmark.
    std::map<std::string, double> realMedians;
    /// The same for the CPU time of the drawing thread.
    std::map<std::string, double> cpuMedians;
    /// The same for the process's processor time, where a benchmark keeps it.
    std::map<std::string, double> processMedians;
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
    const std::string soakCells = std::to_string(kSoakCameras) + "x" + std::to_string(kSoakGlobs);
    for (const auto& kind : {std::make_pair("soak-program", &soakOverview), std::make_pair("soak-bare", &soakBare)}) {
        for (const auto& finish : {std::make_pair("finish", Finish::glFinish), std::make_pair("swap", Finish::swap)}) {
            benchmark::RegisterBenchmark((std::string("CameraGrid/") + kind.first + "-" + finish.first + "/" + soakCells).c_str(),
                                         kind.second, finish.second)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    FrameTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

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
    std::printf("\nthe soak's overview, %s at %d x %d: ms per frame, real / drawing thread / process\n",
                soakCells.c_str(), kWidth, kHeight);
    for (const char* finish : {"finish", "swap"}) {
        for (const char* kind : {"soak-program", "soak-bare"}) {
            const std::string name = std::string("CameraGrid/") + kind + "-" + finish + "/" + soakCells;
            if (real.count(name) != 0)
                std::printf("%-24s %9.3f %9.3f %9.3f\n", (std::string(kind) + "-" + finish).c_str(), real.at(name),
                            cpu.at(name), reporter.processMedians.count(name) ? reporter.processMedians.at(name) : 0.0);
        }
    }
    return BenchCheck::exitStatus();
}
