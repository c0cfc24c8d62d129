// The live picture of one camera drawn per update with its segments and globs, side by side with
// a bare loop that only converts the same grey pixels and draws them; and the live glob
// extraction over frames of growing segment counts, which must grow linearly. Needs a display
// with GLX.
#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgColor.h"
#include "graphics/BgDrawPixels.h"
#include "graphics/BgMatrix.h"
#include "tests/camerasystem/PixelComponents.h"
#include "tests/support/GLXTestWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "graphics/BgGLHeaders.h"

namespace {

// The camera image and the GL area the main window starts with.
constexpr int kImageWidth = 1280;
constexpr int kImageHeight = 1024;
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 726;
constexpr float kGamma = 2.0f;
// Spots of the live frame: this many, of radii up to kSpotRadius pixels.
constexpr int kSpots = 300;
constexpr int kSpotRadius = 4;
// Draws compared for the ratio.
constexpr int kRatioDraws = 40;

using BhDovraProtocol::Segment;

// A camera image of faint noise with bright round spots, and the runs the spots make.
struct LiveFrame {
    std::vector<unsigned char> pixels;
    BtDArray<Segment> segments;

    LiveFrame() : pixels(size_t(kImageWidth) * kImageHeight) {
        std::mt19937 random(3);
        for (unsigned char& p : pixels)
            p = static_cast<unsigned char>(6 + random() % 20);
        camerasystemtest::PixelGrid bright(kImageWidth, kImageHeight);
        for (int s = 0; s < kSpots; ++s) {
            const int cx = 10 + static_cast<int>(random() % (kImageWidth - 20));
            const int cy = 10 + static_cast<int>(random() % (kImageHeight - 20));
            const int r = 1 + static_cast<int>(random() % kSpotRadius);
            for (int y = cy - r; y <= cy + r; ++y) {
                for (int x = cx - r; x <= cx + r; ++x) {
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                        pixels[size_t(y) * kImageWidth + x] = 230;
                        bright.put(x, y);
                    }
                }
            }
        }
        segments = bright.segments();
    }
};

const LiveFrame& liveFrame() {
    static const LiveFrame frame;
    return frame;
}

// The display of a live-feature camera showing the frame with its globs and a few masks.
struct LiveDisplay {
    CameraDisplayData display;
    BgImageView::CamDrawInfo state;

    LiveDisplay() {
        display.setImageSize(kImageWidth, kImageHeight);
        display.setLiveFrame(liveFrame().segments);
        display.displayGlobs = 1;
        BtDArray<BhCircularMask> circles;
        for (int i = 0; i < 20; ++i)
            circles.append(BhCircularMask{20.0f * i, 200.0f, 4.0f});
        display.setCircularMasks(circles, false);
        BtDArray<BhRectangularMask> rectangles;
        rectangles.append(BhRectangularMask{10, 10, 100, 60});
        rectangles.append(BhRectangularMask{300, 200, 350, 260});
        display.setRectangularMasks(rectangles);
    }
};

void startDrawing() {
    setCameraGridViewExtent(0, kWindowWidth - 1, 0, kWindowHeight - 1);
    BgMatrixMode(0);
    glLoadIdentity();
    BgSetClearColor(0x7F7F7F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawLiveView(LiveDisplay& live) {
    startDrawing();
    drawCameraView(live.display, live.state, ImageSize{kImageWidth, kImageHeight}, liveFrame().pixels.data(),
                   liveFrame().segments);
    glFinish();
}

// Only what any program that shows the picture must do: convert the grey pixels, gamma included,
// into the pixel words of the same picture, draw them through the same view, free them.
void drawBarePicture(const BgImageView& view) {
    startDrawing();
    unsigned int words[256];
    for (int v = 0; v < 256; ++v) {
        const unsigned int g = static_cast<unsigned int>(std::pow(v / 255.0, 1.0 / kGamma) * 255.0);
        words[v] = g << 24 | g << 16 | g << 8 | 0xFFu;
    }
    const unsigned char* pixels = liveFrame().pixels.data();
    std::unique_ptr<unsigned int[]> picture(new unsigned int[size_t(kImageWidth) * kImageHeight]);
    for (int row = 0; row < kImageHeight; ++row) {
        const unsigned char* source = pixels + size_t(kImageHeight - 1 - row) * kImageWidth;
        unsigned int* target = picture.get() + size_t(row) * kImageWidth;
        for (int x = 0; x < kImageWidth; ++x)
            target[x] = words[source[x]];
    }
    view.drawPixels(picture.get(), kImageWidth, kImageHeight);
    glFinish();
}

void BM_LiveCameraView(benchmark::State& state) {
    LiveDisplay live;
    for (auto _ : state)
        drawLiveView(live);
    state.counters["globs"] = live.display.displayedGlobCount();
    state.counters["segments"] = liveFrame().segments.size - 1;
}

void BM_BareConvertAndDraw(benchmark::State& state) {
    LiveDisplay live;
    drawLiveView(live);
    for (auto _ : state)
        drawBarePicture(live.display.imageView);
}

// Frames of n segments: compact spots, or combs whose every tooth joins the row above.
BtDArray<Segment> framesOf(int n, bool combs) {
    BtDArray<Segment> list;
    std::mt19937 random(5);
    int row = 0;
    while (list.size < n) {
        if (combs) {
            // A row of one long run, then a row of teeth under it.
            const int teeth = 50;
            Segment back;
            back.row = static_cast<uint16_t>(row);
            back.column = 0;
            back.length = 2 * teeth;
            list.append(back);
            for (int t = 0; t < teeth && list.size < n; ++t) {
                Segment tooth;
                tooth.row = static_cast<uint16_t>(row + 1);
                tooth.column = static_cast<uint16_t>(2 * t);
                tooth.length = 1;
                list.append(tooth);
            }
            row += 3;
        } else {
            // A row of spots 3 pixels wide and 6 high, 60 to a row: fewer spots than the glob limit.
            for (int dy = 0; dy < 6 && list.size < n; ++dy) {
                for (int s = 0; s < 60 && list.size < n; ++s) {
                    Segment run;
                    run.row = static_cast<uint16_t>(row + dy);
                    run.column = static_cast<uint16_t>(5 * s + static_cast<int>(random() % 2));
                    run.length = 3;
                    list.append(run);
                }
            }
            row += 7;
        }
    }
    Segment end;
    end.column = 0xFFFF;
    list.append(end);
    return list;
}

void BM_LiveGlobExtraction(benchmark::State& state) {
    const BtDArray<Segment> frame = framesOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    CameraDisplayData display;
    for (auto _ : state) {
        display.setLiveFrame(frame);
        benchmark::DoNotOptimize(display.globs.items);
    }
    state.SetComplexityN(state.range(0));
    state.counters["globs"] = display.displayedGlobCount();
}

BENCHMARK(BM_LiveCameraView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareConvertAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveGlobExtraction)
    ->ArgsProduct({{1250, 2500, 5000, 10000}, {0}})
    ->ArgNames({"segments", "combs"})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveGlobExtraction)
    ->ArgsProduct({{1250, 2500, 5000, 10000}, {1}})
    ->ArgNames({"segments", "combs"})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of the calling thread, in which the GL layer sets up what the rasteriser
// threads draw: less disturbed by other programs than the time on the clock.
double threadMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The two draws taken in turns, so that both see the same load of the machine.
double drawRatio() {
    LiveDisplay live;
    drawLiveView(live);
    std::vector<double> view;
    std::vector<double> bare;
    std::vector<double> viewThread;
    std::vector<double> bareThread;
    for (int i = 0; i < kRatioDraws; ++i) {
        auto start = std::chrono::steady_clock::now();
        double thread = threadMilliseconds();
        drawLiveView(live);
        viewThread.push_back(threadMilliseconds() - thread);
        view.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        thread = threadMilliseconds();
        drawBarePicture(live.display.imageView);
        bareThread.push_back(threadMilliseconds() - thread);
        bare.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("live camera view %.2f ms, bare convert and draw %.2f ms (medians of %d): ratio %.3f\n",
                median(view), median(bare), kRatioDraws, median(view) / median(bare));
    std::printf("in the drawing thread's processor time: %.2f ms and %.2f ms, ratio %.3f\n", median(viewThread),
                median(bareThread), median(viewThread) / median(bareThread));
    return median(view) / median(bare);
}

}  // namespace

int main(int argc, char** argv) {
    GLXTestWindow glWindow(kWindowWidth, kWindowHeight);
    if (!glWindow.valid()) {
        std::fprintf(stderr, "no GLX window on the display\n");
        return 1;
    }
    drawRatio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
