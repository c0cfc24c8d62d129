// The camera grid of N cameras with G glob boxes each, drawn through the graphics layer, against
// a bare immediate-mode loop drawing the same primitives; both finish every frame with glFinish.
// Then the overview of studios of 128 to 1024 cameras in scan mode (the soak's 8 hosts of 16 cameras
// among them) drawn by the program's own drawing, against a bare immediate-mode loop of the same
// cells and a bare loop that draws the same primitives batched (client-side vertex arrays, one call
// per kind for the whole view), each finished with glFinish; the soak's studio also shown with a
// buffer swap as the main window shows it, with the process's processor time too (the GL driver's
// rasteriser threads included); the overview of 512 and 1024 cameras with the label of one camera
// of a long name; and the overview of 512 cameras with 270 circular masks each
// against the same frame without them, and with one circle of every camera grown before every
// frame, as while an auto-mask run gathers its frames.
#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgCameraGrid.h"
#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"
#include "bench/BenchCheck.h"
#include "tests/support/GLXTestWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
// The overview's studios: cameras and globs per camera.
const std::pair<int, int> kStudios[] = {{128, 7}, {256, 7}, {512, 7}, {1024, 7}, {128, 200}, {128, 2000}};
// The masks an auto-mask run leaves on 512 cameras: circles per camera, and their largest radius
// in glob units.
constexpr int kMaskedCameras = 512;
constexpr int kMaskCircles = 270;
constexpr float kLargestMaskRadius = 8.0f;
// The longest camera name of the labelled overview, in bytes.
constexpr int kLongNameBytes = 300;
// The studios of the labelled overview: cameras, globs per camera.
const std::pair<int, int> kLabelledStudios[] = {{512, 7}, {1024, 7}};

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

// The display data of an overview in scan mode: every camera's frame of one-pixel globs at random
// places of the image, circles at random places of it, no rectangles, camera 1 current.
struct OverviewScene {
    OverviewScene(int cameras, int globs, int circlesPerCamera) : cameras(cameras), globs(globs) {
        std::mt19937 random(20240601u);
        std::uniform_real_distribution<float> x(0.0f, kSoakImageWidth);
        std::uniform_real_distribution<float> y(0.0f, kSoakImageHeight);
        std::uniform_real_distribution<float> radius(1.0f, kLargestMaskRadius);
        const float extent = kSoakImageWidth / 512.0f;
        display.setShowAllCameras(true);
        display.setImageRegion(BtDefaultGlobImageRegion(kSoakImageWidth, kSoakImageHeight));
        display.setImageSize(kSoakImageWidth, kSoakImageHeight);
        display.displayGlobs = 1;
        display.allGlobs.resize(cameras);
        display.allRectangularMasks.resize(cameras);
        BtDArray<BtGlobImageRegion> regions;
        BtDArray<bool> disabled;
        BtDArray<BtDArray<BhCircularMask> > circles;
        for (int i = 0; i < cameras; ++i) {
            for (int g = 0; g < globs; ++g)
                display.allGlobs[i].append(GlobStats{x(random), y(random), 0.0f, extent, extent, extent});
            display.allRectangularMasks[i] = BtDArray<BhRectangularMask>();
            regions.append(BtGlobImageRegion());
            disabled.append(false);
            BtDArray<BhCircularMask> cameraCircles;
            for (int c = 0; c < circlesPerCamera; ++c)
                cameraCircles.append(BhCircularMask{x(random), y(random), radius(random)});
            circles.append(cameraCircles);
        }
        display.setImageRegions(regions);
        display.setFrameDisabledStates(disabled);
        display.setAllCircularMasks(circles, true);
        display.setCurrentCamera(1);
    }

    int cameras;
    int globs;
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

// The overview's picture: its studio and the circles per camera.
std::string overviewPicture(const OverviewScene& scene, int circles) {
    std::string name = pictureOf(scene.cameras, scene.globs);
    if (circles > 0)
        name += "+" + std::to_string(circles) + "circles";
    return "overview " + name;
}

// After a swap the back buffer's contents are undefined: only the frames finished in place are
// compared. The bare loops compute the glob shapes' line ends with their own arithmetic, so the
// rasteriser may end a line one pixel apart from the program's: one pixel per glob may differ; the
// batched loop also places the cells by its own arithmetic and clips nothing to them: one pixel per
// glob and two per circle.
void checkOverviewFrame(benchmark::State& state, const OverviewScene& scene, int circles, Finish finish,
                        long allowedPerGlob, long allowedPerCircle) {
    if (finish == Finish::glFinish)
        checkFrame(state, overviewPicture(scene, circles),
                   scene.cameras * (allowedPerGlob * scene.globs + allowedPerCircle * circles));
}

// One frame of the program's overview of display, over the whole window.
void drawOverviewFrame(CameraDisplayData& display, Finish finish) {
    setCameraGridViewExtent(0, kWidth - 1, 0, kHeight - 1);
    clearFrame();
    drawCameraView(display, BgImageView::CamDrawInfo(), ImageSize{0, 0}, nullptr,
                   BtDArray<BhDovraProtocol::Segment>());
    finishFrame(finish);
}

void overviewProgram(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    if (!ready(state))
        return;
    OverviewScene scene(cameras, globs, circles);
    auto frame = [&] { drawOverviewFrame(scene.display, finish); };
    measureFrames(state, frame);
    checkOverviewFrame(state, scene, circles, finish, 1, 2);
}

// The overview with the label of the camera under the pointer: the last camera's, of a name as
// long as a host may send, cut to its room and drawn over the neighbouring cells in the window's
// own font.
void overviewProgramLabelled(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    if (!ready(state))
        return;
    BgInstallWindowTextHooks();
    OverviewScene scene(cameras, globs, circles);
    const std::string name(kLongNameBytes, 'n');
    scene.display.setDisplayedCamera(CameraDisplayData::DisplayedCamera{cameras, name.c_str()});
    auto frame = [&] { drawOverviewFrame(scene.display, finish); };
    measureFrames(state, frame);
    checkFrame(state, overviewPicture(scene, circles) + " labelled");
    BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// As while an auto-mask run gathers its frames: before every frame one circle of every camera
// grows, so that every cell is drawn anew.
void overviewProgramGrowing(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    if (!ready(state))
        return;
    OverviewScene scene(cameras, globs, circles);
    int grown = 0;
    auto frame = [&] {
        for (int i = 0; i < cameras; ++i) {
            BtDArray<BhCircularMask> list = scene.display.allCircularMasks[i];
            BhCircularMask& circle = list[grown % list.size];
            circle.radius = circle.radius >= kLargestMaskRadius ? 1.0f : circle.radius + 0.5f;
            scene.display.setCameraCircularMasks(i, list, true);
        }
        ++grown;
        drawOverviewFrame(scene.display, finish);
    };
    measureFrames(state, frame);
    // The last frame against the same circles drawn by a display that kept nothing.
    const std::string picture = overviewPicture(scene, circles) + " grown " + std::to_string(grown) + " times";
    checkFrame(state, picture);
    OverviewScene fresh(cameras, globs, circles);
    fresh.display.setAllCircularMasks(scene.display.allCircularMasks, true);
    drawOverviewFrame(fresh.display, Finish::glFinish);
    checkFrame(state, picture);
}

// One camera's cell as the overview lays it out, with the image view the program fits into it.
struct BareCell {
    BgCameraGrid::CellRect rect;
    BgImageView view;
    const CameraDrawParams* params;
    bool highlighted;
};

// The scene of a bare loop and its cells.
struct BareStudio {
    BareStudio(int cameras, int globs, int circles) : scene(cameras, globs, circles) {
        buildGridCells(scene.display, ImageSize{kSoakImageWidth, kSoakImageHeight}, grid, params);
        const BgCameraGrid::Layout layout = grid.layout({kWidth, kHeight});
        for (int i = 0; i < grid.cameras.size; ++i) {
            BareCell cell;
            cell.rect = BgCameraGrid::cellRect({kWidth, kHeight}, layout.rows, layout.columns, i / layout.columns,
                                               i % layout.columns);
            cell.view.setView(BgImageView::CamDrawInfo(), cell.rect.width, cell.rect.height, kSoakImageWidth,
                              kSoakImageHeight, 1.0f);
            cell.params = &params[i];
            cell.highlighted = grid.cameras[i].highlighted;
            cells.push_back(cell);
        }
    }

    OverviewScene scene;
    BgCameraGrid grid;
    BtDArray<CameraDrawParams> params;
    std::vector<BareCell> cells;
};

// Calls vertex (x, y) with the cell coordinates of the black image area's corners.
template <class Vertex>
void bareImageArea(const BgImageView& view, Vertex vertex) {
    vertex(view.displayX - 0.5f, view.displayY - 0.5f);
    vertex(view.displayX + view.displayWidth - 0.5f, view.displayY - 0.5f);
    vertex(view.displayX + view.displayWidth - 0.5f, view.displayY + view.displayHeight - 0.5f);
    vertex(view.displayX - 0.5f, view.displayY + view.displayHeight - 0.5f);
}

// Calls vertex (x, y) with the cell coordinates of the glob shape's lines: box and half axes.
template <class Vertex>
void bareGlobLines(const BgImageView& view, const GlobStats& glob, Vertex vertex) {
    const BgImageView::Point c = view.imageToWindow(glob.x + 0.5f, kSoakImageHeight - (glob.y + 0.5f));
    const float dx = glob.major * view.displayWidth / kSoakImageWidth;
    const float dy = glob.minor * view.displayHeight / kSoakImageHeight;
    const float x0 = c.x - dx - 0.5f, x1 = c.x + dx - 0.5f;
    const float y0 = c.y - dy - 0.5f, y1 = c.y + dy - 0.5f;
    const float box[8][2] = {{x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y1}, {x0, y0}};
    for (const auto& p : box)
        vertex(p[0], p[1]);
    vertex(c.x - 0.5f, y0 + dy / 2);
    vertex(c.x - 0.5f, y1 - dy / 2);
    vertex(x0 + dx / 2, c.y - 0.5f);
    vertex(x1 - dx / 2, c.y - 0.5f);
}

// Calls vertex (x, y) with the cell coordinates of the circles' outlines as separate lines.
template <class Vertex>
void bareCircleLines(const BgImageView& view, const BtDArray<BhCircularMask>& circles, Vertex vertex) {
    const ImageSize size = {kSoakImageWidth, kSoakImageHeight};
    const BtGlobImageRegion region = BtDefaultGlobImageRegion(kSoakImageWidth, kSoakImageHeight);
    for (int i = 0; i < circles.size; ++i) {
        const BhCircularMask& circle = circles[i];
        for (int k = 0; k < 2 * kCircleVertices; ++k) {
            const double angle = ((k + 1) / 2 % kCircleVertices) * 6.283185307179586 / kCircleVertices;
            const ImagePoint p = globToImage(BtGlobCoords{circle.x + circle.radius * static_cast<float>(std::cos(angle)),
                                                          circle.y + circle.radius * static_cast<float>(std::sin(angle))},
                                             size, region);
            const BgImageView::Point w = view.imageToWindow(p.x + 0.5f, kSoakImageHeight - (p.y + 0.5f));
            vertex(w.x - 0.5f, w.y - 0.5f);
        }
    }
}

// The overview's cells with plain GL calls: per cell the viewport, scissor box and projection, the
// black image area as one polygon, the circles and the glob shapes (box and half axes) as one set
// of lines each, in magenta and red, the current camera's outline in white.
void overviewBare(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    if (!ready(state))
        return;
    const BareStudio studio(cameras, globs, circles);
    const std::vector<BareCell>& cells = studio.cells;
    const auto vertex = [](float x, float y) { glVertex2f(x, y); };
    auto frame = [&] {
        clearFrame();
        glEnable(GL_SCISSOR_TEST);
        for (const BareCell& cell : cells) {
            const BgImageView& view = cell.view;
            bareCellBox(cell.rect);
            glColor4ub(0, 0, 0, 255);
            glBegin(GL_POLYGON);
            bareImageArea(view, vertex);
            glEnd();
            if (cell.params->circularMasks->size > 0) {
                glColor4ub(255, 0, 255, 255);
                glBegin(GL_LINES);
                bareCircleLines(view, *cell.params->circularMasks, vertex);
                glEnd();
            }
            glColor4ub(255, 0, 0, 255);
            glBegin(GL_LINES);
            for (int g = 0; g < cell.params->globs->size; ++g)
                bareGlobLines(view, (*cell.params->globs)[g], vertex);
            glEnd();
            if (cell.highlighted)
                bareOutline(cell.rect);
        }
        glDisable(GL_SCISSOR_TEST);
        finishFrame(finish);
    };
    measureFrames(state, frame);
    checkOverviewFrame(state, studio.scene, circles, finish, 1, 2);
}

// Vertices in window coordinates of a projection of the whole view with pixel corners on whole
// numbers: a cell's coordinates v (pixel centres on whole numbers over the cell less its left
// column and bottom row) become x + 1 + (v + 0.5) (width - 1) / width.
class BareVertices {
public:
    void clear() { points.clear(); }
    void place(const BgCameraGrid::CellRect& cell) {
        originX = cell.x + 1.0f;
        originY = cell.y + 1.0f;
        scaleX = (cell.width - 1.0f) / cell.width;
        scaleY = (cell.height - 1.0f) / cell.height;
    }
    void operator()(float x, float y) {
        points.push_back(originX + (x + 0.5f) * scaleX);
        points.push_back(originY + (y + 0.5f) * scaleY);
    }
    void window(float x, float y) {
        points.push_back(x);
        points.push_back(y);
    }
    // One call for every vertex kept, in the colour given (0xBBGGRR).
    void draw(GLenum mode, unsigned int colour) const {
        if (points.empty())
            return;
        glColor4ub(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF, 255);
        glVertexPointer(2, GL_FLOAT, 0, points.data());
        glDrawArrays(mode, 0, static_cast<GLsizei>(points.size() / 2));
    }

private:
    std::vector<float> points;
    float originX = 0.0f;
    float originY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The same primitives batched with plain GL calls: one projection of the whole view, each kind in
// one client-side vertex array drawn with one call: the black image areas as quadrilaterals, the
// circles' lines (kept from frame to frame: masks change only when set), the glob shapes' lines
// (with points, each glob the one point at its centre), the current camera's outline.
void batchedLoop(benchmark::State& state, int cameras, int globs, int circles, Finish finish, bool points) {
    if (!ready(state))
        return;
    const BareStudio studio(cameras, globs, circles);
    const std::vector<BareCell>& cells = studio.cells;
    BareVertices circleLines;
    for (const BareCell& cell : cells) {
        circleLines.place(cell.rect);
        bareCircleLines(cell.view, *cell.params->circularMasks, std::ref(circleLines));
    }
    BareVertices areas;
    BareVertices globLines;
    BareVertices outline;
    auto frame = [&] {
        clearFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0.0, kWidth, 0.0, kHeight);
        glMatrixMode(GL_MODELVIEW);
        areas.clear();
        globLines.clear();
        outline.clear();
        for (const BareCell& cell : cells) {
            const BgImageView& view = cell.view;
            areas.place(cell.rect);
            globLines.place(cell.rect);
            bareImageArea(view, std::ref(areas));
            for (int g = 0; g < cell.params->globs->size; ++g) {
                const GlobStats& glob = (*cell.params->globs)[g];
                if (points) {
                    const BgImageView::Point c = view.imageToWindow(glob.x + 0.5f, kSoakImageHeight - (glob.y + 0.5f));
                    globLines(c.x - 0.5f, c.y - 0.5f);
                } else {
                    bareGlobLines(view, glob, std::ref(globLines));
                }
            }
            if (cell.highlighted) {
                const BgCameraGrid::CellRect& r = cell.rect;
                outline.window(r.x + 0.25f, r.y + 0.25f);
                outline.window(r.x + r.width - 0.25f, r.y + 0.25f);
                outline.window(r.x + r.width - 0.25f, r.y + r.height - 0.25f);
                outline.window(r.x + 0.25f, r.y + r.height - 0.25f);
            }
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        areas.draw(GL_QUADS, 0x000000);
        circleLines.draw(GL_LINES, 0xFF00FF);
        globLines.draw(points ? GL_POINTS : GL_LINES, 0x0000FF);
        outline.draw(GL_LINE_LOOP, 0xFFFFFF);
        glDisableClientState(GL_VERTEX_ARRAY);
        finishFrame(finish);
    };
    measureFrames(state, frame);
    checkOverviewFrame(state, studio.scene, circles, finish, 1, 2);
}

void overviewBatched(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    batchedLoop(state, cameras, globs, circles, finish, false);
}

void overviewBatchedPoints(benchmark::State& state, int cameras, int globs, int circles, Finish finish) {
    batchedLoop(state, cameras, globs, circles, finish, true);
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
    typedef void (*OverviewFunction)(benchmark::State&, int, int, int, Finish);
    const std::pair<const char*, OverviewFunction> overviewKinds[] = {
        {"overview-program", &overviewProgram},
        {"overview-bare", &overviewBare},
        {"overview-batched", &overviewBatched},
        {"overview-batched-points", &overviewBatchedPoints}};
    const auto registerOverview = [](const std::string& name, OverviewFunction function, int cameras, int globs,
                                     int circles, Finish finish) {
        benchmark::RegisterBenchmark(name.c_str(), function, cameras, globs, circles, finish)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (const auto& studio : kStudios) {
        for (const auto& kind : overviewKinds)
            registerOverview(nameOf(kind.first, studio.first, studio.second), kind.second, studio.first,
                             studio.second, 0, Finish::glFinish);
    }
    for (const auto& studio : kLabelledStudios)
        registerOverview(nameOf("overview-program-labelled", studio.first, studio.second), &overviewProgramLabelled,
                         studio.first, studio.second, 0, Finish::glFinish);
    const std::string masked = pictureOf(kMaskedCameras, kSoakGlobs) + "+" + std::to_string(kMaskCircles) + "circles";
    for (const auto& kind : {overviewKinds[0], overviewKinds[2]})
        registerOverview(std::string("CameraGrid/") + kind.first + "/" + masked, kind.second, kMaskedCameras,
                         kSoakGlobs, kMaskCircles, Finish::glFinish);
    registerOverview(std::string("CameraGrid/overview-program-growing/") + masked, &overviewProgramGrowing,
                     kMaskedCameras, kSoakGlobs, kMaskCircles, Finish::glFinish);
    const std::string soakCells = pictureOf(kSoakCameras, kSoakGlobs);
    for (const auto& kind : {overviewKinds[0], overviewKinds[1]})
        registerOverview(std::string("CameraGrid/") + kind.first + "-swap/" + soakCells, kind.second, kSoakCameras,
                         kSoakGlobs, 0, Finish::swap);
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
    std::printf("\nthe overview in scan mode at %d x %d: ms per frame (real time), the program's drawing "
                "against the bare immediate-mode and batched loops\n",
                kWidth, kHeight);
    std::printf("(batched: the bare loop's primitives; points: the same with each glob as one point, as the program "
                "draws globs of less than a pixel)\n");
    std::printf("%8s %6s %9s %9s %9s %9s %16s %15s %13s\n", "cameras", "globs", "program", "bare", "batched", "points",
                "program/batched", "program/points", "program/bare");
    for (const auto& studio : kStudios) {
        const std::string program = nameOf("overview-program", studio.first, studio.second);
        const std::string bare = nameOf("overview-bare", studio.first, studio.second);
        const std::string batched = nameOf("overview-batched", studio.first, studio.second);
        const std::string points = nameOf("overview-batched-points", studio.first, studio.second);
        if (real.count(program) == 0 || real.count(bare) == 0 || real.count(batched) == 0 || real.count(points) == 0)
            continue;
        std::printf("%8d %6d %9.3f %9.3f %9.3f %9.3f %16.3f %15.3f %13.3f\n", studio.first, studio.second,
                    real.at(program), real.at(bare), real.at(batched), real.at(points),
                    real.at(program) / real.at(batched), real.at(program) / real.at(points),
                    real.at(program) / real.at(bare));
    }
    const std::string unmasked = nameOf("overview-program", kMaskedCameras, kSoakGlobs);
    const std::string withCircles = std::string("CameraGrid/overview-program/") + masked;
    const std::string batchedCircles = std::string("CameraGrid/overview-batched/") + masked;
    if (real.count(unmasked) != 0 && real.count(withCircles) != 0 && real.count(batchedCircles) != 0)
        std::printf("%s: program %.3f, batched %.3f; program with circles / without %.3f\n", masked.c_str(),
                    real.at(withCircles), real.at(batchedCircles), real.at(withCircles) / real.at(unmasked));
    const std::string growing = std::string("CameraGrid/overview-program-growing/") + masked;
    if (real.count(withCircles) != 0 && real.count(growing) != 0)
        std::printf("%s, one circle of every camera grown before every frame: program %.3f; / circles held still "
                    "%.3f\n",
                    masked.c_str(), real.at(growing), real.at(growing) / real.at(withCircles));
    std::printf("\nthe soak's overview, %s, shown with a buffer swap: ms per frame, real / drawing thread / process\n",
                soakCells.c_str());
    for (const char* kind : {"overview-program-swap", "overview-bare-swap"}) {
        const std::string name = std::string("CameraGrid/") + kind + "/" + soakCells;
        if (real.count(name) != 0)
            std::printf("%-24s %9.3f %9.3f %9.3f\n", kind, real.at(name), cpu.at(name),
                        reporter.processMedians.count(name) ? reporter.processMedians.at(name) : 0.0);
    }
    return BenchCheck::exitStatus();
}
