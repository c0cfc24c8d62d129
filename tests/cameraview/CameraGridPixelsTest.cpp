// The overview's grid of cameras compared pixel for pixel with a drawing made from the overview's
// rules alone: the cell grid from the number of cameras and the window's size, every cell its own
// viewport, scissor box and projection, the image fitted into the cell, and every glob, circle and
// mask at the place its glob coordinates give, in its own colour.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgText.h"
#include "graphics/BgWindowFont.h"
#include "tests/cameraview/SameWindow.h"
#include "tests/support/GLXTestWindow.h"

#include "graphics/BgGLHeaders.h"

namespace {

// The main window's view; the images of the simulated hosts.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 726;
constexpr int kImageWidth = 512;
constexpr int kImageHeight = 440;
constexpr unsigned int kBackground = 0x7F7F7F;

// The overview's colours, 0x00BBGGRR.
constexpr unsigned int kWhite = 0xFFFFFF;
constexpr unsigned int kBlack = 0x000000;
constexpr unsigned int kMagenta = 0xFF00FF;
constexpr unsigned int kDarkMagenta = 0x7F007F;
constexpr unsigned int kRed = 0x0000FF;

// Glob coordinates of the whole image, a little beyond it on every side.
float globCoordinate(std::mt19937& random, float extent) {
    return std::uniform_real_distribution<float>(-8.0f, extent + 8.0f)(random);
}

/// What the hosts report of a studio, handed to the display data as the camera system hands it
/// over, and kept for the drawing made from the rules: globs everywhere, some of them beyond the
/// image and so across the cell's edges, circles and rectangles on some cameras, unknown
/// rectangles on others, cameras of a narrower image (the first one among them in some studios),
/// some cameras disabled, and one camera current and another labelled.
struct Studio {
    /// circlesPerCamera: that many circles on every camera, of radii up to 8; 0: four circles of
    /// radii up to 30 on every third camera.
    Studio(int cameras, bool globsShown, int seed, int circlesPerCamera = 0)
        : whole(BtDefaultGlobImageRegion(kImageWidth, kImageHeight)),
          globsShown(globsShown),
          scan(seed % 2 == 0),
          current(cameras / 2 + 1),
          displayed(std::max(1, cameras / 3)) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const float width = whole.xMax - whole.xMin;
        const float height = whole.yMax - whole.yMin;
        BtDArray<CameraDisplayData::GlobList> lists;
        lists.resize(cameras);
        for (int i = 0; i < cameras; ++i) {
            regions.push_back((i + seed) % 5 == 3 ? BtGlobImageRegion(0.0f, 400.0f, 0.0f, 440.0f) : BtGlobImageRegion());
            disabled.push_back(i % 11 == 6);
            std::vector<BtGlobCoords> cameraGlobs;
            const int globCount = static_cast<int>(random() % 12);
            for (int g = 0; g < globCount; ++g)
                cameraGlobs.push_back(BtGlobCoords{globCoordinate(random, width), globCoordinate(random, height)});
            lists[i].count = globCount;
            for (int g = 0; g < globCount; ++g)
                lists[i].points[g] = {cameraGlobs[g].x, cameraGlobs[g].y};
            globs.push_back(cameraGlobs);
            std::vector<BhCircularMask> cameraCircles;
            if (circlesPerCamera > 0) {
                for (int c = 0; c < circlesPerCamera; ++c)
                    cameraCircles.push_back(BhCircularMask{globCoordinate(random, width), globCoordinate(random, height),
                                                           0.5f + 7.5f * static_cast<float>(random() % 100) / 100});
            } else if (i % 3 == 1) {
                for (int c = 0; c < 4; ++c)
                    cameraCircles.push_back(BhCircularMask{globCoordinate(random, width),
                                                           globCoordinate(random, height), 3.0f + 9.0f * c});
            }
            circles.push_back(cameraCircles);
            rectanglesKnown.push_back(i % 4 != 2);
            std::vector<BhRectangularMask> cameraRectangles;
            for (int r = 0; rectanglesKnown.back() && r < i % 3; ++r) {
                const float x = globCoordinate(random, width);
                const float y = globCoordinate(random, height);
                cameraRectangles.push_back(BhRectangularMask{x, y, x + 20.0f + 30.0f * r, y + 35.0f});
            }
            rectangles.push_back(cameraRectangles);
        }

        display.setShowAllCameras(true);
        display.setImageRegion(whole);
        display.setImageSize(kImageWidth, kImageHeight);
        display.displayGlobs = globsShown ? 1 : 0;
        BtDArray<BtGlobImageRegion> regionList;
        BtDArray<bool> disabledList;
        BtDArray<BtDArray<BhCircularMask> > circleLists;
        BhDovraProtocol::RectangularMaskLists rectangleLists;
        rectangleLists.resize(cameras);
        for (int i = 0; i < cameras; ++i) {
            regionList.append(regions[i]);
            disabledList.append(disabled[i]);
            BtDArray<BhCircularMask> cameraCircles;
            for (const BhCircularMask& circle : circles[i])
                cameraCircles.append(circle);
            circleLists.append(cameraCircles);
            if (rectanglesKnown[i]) {
                BtDArray<BhRectangularMask> cameraRectangles;
                for (const BhRectangularMask& rectangle : rectangles[i])
                    cameraRectangles.append(rectangle);
                rectangleLists[i] = cameraRectangles;
            }
        }
        display.setAllRectangularMasks(rectangleLists);
        display.setAllGlobs(lists, cameras, regionList);
        display.setImageRegions(regionList);
        display.setFrameDisabledStates(disabledList);
        display.setAllCircularMasks(circleLists, scan);
        display.setCurrentCamera(current);
        display.setDisplayedCamera(CameraDisplayData::DisplayedCamera{displayed, displayedName.c_str()});
    }

    int cameras() const { return static_cast<int>(regions.size()); }

    /// Moves the label to the camera (from 1) and gives it the name, escaped as the camera system
    /// hands names over.
    void label(int camera, const std::string& name) {
        displayed = camera;
        displayedName = name;
        display.setDisplayedCamera(CameraDisplayData::DisplayedCamera{displayed, displayedName.c_str()});
    }

    /// The region of the current camera, which stands in for a camera without one.
    const BtGlobImageRegion whole;
    const bool globsShown;
    /// Scan mode: the circles are bright.
    const bool scan;
    const int current;
    int displayed;
    std::string displayedName = "cam_7";
    /// Per camera: its region (zero for none), whether its frame is disabled, its globs, circles
    /// and rectangles in glob coordinates, and whether its rectangles are known.
    std::vector<BtGlobImageRegion> regions;
    std::vector<bool> disabled;
    std::vector<std::vector<BtGlobCoords> > globs;
    std::vector<std::vector<BhCircularMask> > circles;
    std::vector<bool> rectanglesKnown;
    std::vector<std::vector<BhRectangularMask> > rectangles;

    CameraDisplayData display;
};

bool isZero(const BtGlobImageRegion& region) {
    return region.xMin == 0.0f && region.xMax == 0.0f && region.yMin == 0.0f && region.yMax == 0.0f;
}

void setColour(unsigned int colour) {
    glColor3ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>(colour >> 8 & 0xFF),
               static_cast<GLubyte>(colour >> 16 & 0xFF));
}

void setBox(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
}

void setProjection(double left, double right, double bottom, double top) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

/// An image point of the glob point: a region's own mapping, or the default glob space of 512 x
/// 440 units over the whole image for a camera without one.
struct GlobToImage {
    BtGlobImageRegion region;
    float width;
    float height;

    void map(float x, float y, float& imageX, float& imageY) const {
        if (isZero(region)) {
            imageX = x * width * 0.001953125f;
            imageY = y * height / 440.0f;
        } else {
            imageX = (x - region.xMin) / (region.xMax - region.xMin) * width - 0.5f;
            imageY = (y - region.yMin) / (region.yMax - region.yMin) * height - 0.5f;
        }
    }
};

/// The image fitted into a cell of w x h pixels, its aspect kept and centred; image points, rows
/// counted from the top, become vertices.
struct CellImage {
    CellImage(int cellWidth, int cellHeight, int imageWidth, int imageHeight)
        : imageWidth(static_cast<float>(imageWidth)), imageHeight(static_cast<float>(imageHeight)) {
        const float aspect = this->imageWidth / (this->imageHeight * 1.0f);
        fitWidth = std::min(cellHeight * aspect, static_cast<float>(cellWidth));
        fitHeight = std::min(cellWidth / aspect, static_cast<float>(cellHeight));
        x0 = (cellWidth - fitWidth) * 0.5f;
        y0 = (cellHeight - fitHeight) * 0.5f;
    }

    // The cell coordinates of the image point.
    void place(float x, float y, float& cellX, float& cellY) const {
        const float windowX = x0 + (x + 0.5f) * fitWidth / imageWidth;
        const float windowY = y0 + (imageHeight - (y + 0.5f)) * fitHeight / imageHeight;
        cellX = windowX - 0.5f;
        cellY = windowY - 0.5f;
    }
    void vertex(float x, float y) const {
        float cellX = 0.0f;
        float cellY = 0.0f;
        place(x, y, cellX, cellY);
        glVertex2f(cellX, cellY);
    }
    void globVertex(const GlobToImage& toImage, float x, float y) const {
        float imageX = 0.0f;
        float imageY = 0.0f;
        toImage.map(x, y, imageX, imageY);
        vertex(imageX, imageY);
    }

    float imageWidth;
    float imageHeight;
    float fitWidth;
    float fitHeight;
    float x0;
    float y0;
};

/// The overview drawn from its rules, from what the studio's hosts reported.
class RuleDrawing {
public:
    explicit RuleDrawing(const Studio& studio) : studio(studio) {}

    void draw() const {
        const int count = studio.cameras();
        int rows = 1;
        int columns = 1;
        layout(count, rows, columns);
        Box labelled = {0, 0, 0, 0};
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < count; ++i) {
            // Row 0 at the top; window rows grow upwards.
            const int row = i / columns;
            const int column = i % columns;
            const int x = kWindowWidth * column / columns;
            const int width = (kWindowWidth * column + kWindowWidth) / columns - x;
            const int y = kWindowHeight * (rows - row - 1) / rows;
            const int height = (kWindowHeight * (rows - row - 1) + kWindowHeight) / rows - y;
            if (width <= 1 || height <= 1)
                continue;
            // The left and bottom pixels of a cell part it from its neighbours.
            setBox(x + 1, y + 1, width - 1, height - 1);
            setProjection(-0.5, width - 0.5, -0.5, height - 0.5);
            camera(i, x, y, width, height);
            if (i + 1 == studio.current)
                outline(x, y, width, height);
            if (i + 1 == studio.displayed)
                labelled = {x, y, width, height};
        }
        // Over every cell, as it may cover the neighbouring ones.
        if (labelled.width > 0)
            label(std::to_string(studio.displayed) + "\n(" + studio.displayedName + ")", labelled);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    BtGlobImageRegion cellRegion(int i) const { return isZero(studio.regions[i]) ? studio.whole : studio.regions[i]; }

    // The rows and columns that waste the least of the window, in empty cells and in the bands
    // beside an image fitted into its cell; the fewer rows among equals.
    void layout(int count, int& rows, int& columns) const {
        if (count == 1)
            return;
        const BtGlobImageRegion first = cellRegion(0);
        const double cameraAspect = (first.xMax - first.xMin) / (first.yMax - first.yMin);
        const double windowAspect = static_cast<double>(kWindowWidth) / kWindowHeight;
        double best = 2.0;
        for (int r = 1; r <= count; ++r) {
            const int c = (count + r - 1) / r;
            const double cellAspect = r * windowAspect / c;
            const double mismatch =
                cameraAspect <= cellAspect ? 1.0 - cameraAspect / cellAspect : 1.0 - cellAspect / cameraAspect;
            const double cost = (r * c - count + count * mismatch) / (r * c);
            if (cost < best - 1e-9) {
                best = cost;
                rows = r;
                columns = c;
            }
        }
    }

    void camera(int i, int cellX, int cellY, int width, int height) const {
        if (studio.disabled[i]) {
            setColour(kWhite);
            glBegin(GL_LINE_STRIP);
            glVertex2f(-0.5f, -0.5f);
            glVertex2f(width - 0.5f, height - 0.5f);
            glEnd();
            glBegin(GL_LINE_STRIP);
            glVertex2f(-0.5f, height - 0.5f);
            glVertex2f(width - 0.5f, -0.5f);
            glEnd();
            return;
        }
        const CellImage image(width, height, kImageWidth, kImageHeight);
        setColour(kBlack);
        glBegin(GL_POLYGON);
        glVertex2f(image.x0 - 0.5f, image.y0 - 0.5f);
        glVertex2f(image.x0 + image.fitWidth - 0.5f, image.y0 - 0.5f);
        glVertex2f(image.x0 + image.fitWidth - 0.5f, image.y0 + image.fitHeight - 0.5f);
        glVertex2f(image.x0 - 0.5f, image.y0 + image.fitHeight - 0.5f);
        glEnd();

        const GlobToImage cellMapping{cellRegion(i), image.imageWidth, image.imageHeight};
        setColour(studio.scan ? kMagenta : kDarkMagenta);
        for (const BhCircularMask& circle : studio.circles[i]) {
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < 10; ++k) {
                const double angle = k * (2.0 * M_PI) / 10;
                image.globVertex(cellMapping, circle.x + circle.radius * static_cast<float>(std::cos(angle)),
                                 circle.y + circle.radius * static_cast<float>(std::sin(angle)));
            }
            glEnd();
        }
        setColour(kMagenta);
        for (const BhRectangularMask& mask : studio.rectangles[i]) {
            float x1 = 0.0f;
            float y1 = 0.0f;
            float x2 = 0.0f;
            float y2 = 0.0f;
            cellMapping.map(mask.x1, mask.y1, x1, y1);
            cellMapping.map(mask.x2, mask.y2, x2, y2);
            glBegin(GL_LINE_LOOP);
            image.vertex(x1, y1);
            image.vertex(x1, y2);
            image.vertex(x2, y2);
            image.vertex(x2, y1);
            glEnd();
        }
        if (!studio.globsShown)
            return;
        // A glob of the overview is a square of one 512th of the image's width each way from its
        // centre, with its half axes; its position maps through the region its host reported. A
        // square less than a pixel across is the one pixel under its centre.
        const GlobToImage globMapping{studio.regions[i], image.imageWidth, image.imageHeight};
        const float extent = kImageWidth * 0.001953125f;
        setColour(kRed);
        for (const BtGlobCoords& glob : studio.globs[i]) {
            float x = 0.0f;
            float y = 0.0f;
            globMapping.map(glob.x, glob.y, x, y);
            if (2.0f * extent * image.fitWidth / image.imageWidth < 1.0f &&
                2.0f * extent * image.fitHeight / image.imageHeight < 1.0f) {
                float centreX = 0.0f;
                float centreY = 0.0f;
                image.place(x, y, centreX, centreY);
                pixel(cellX, cellY, width, height, centreX, centreY);
                continue;
            }
            glBegin(GL_LINE_LOOP);
            image.vertex(x - extent, y - extent);
            image.vertex(x + extent, y - extent);
            image.vertex(x + extent, y + extent);
            image.vertex(x - extent, y + extent);
            glEnd();
            glBegin(GL_LINES);
            image.vertex(x, y - extent / 2);
            image.vertex(x, y + extent / 2);
            image.vertex(x - extent / 2, y);
            image.vertex(x + extent / 2, y);
            glEnd();
        }
    }

    // The window pixel under the point of cell coordinates (x, y), whose projection puts the cell
    // less its separators onto w x h units, drawn with the window's own projection; the cell's
    // scissor box clips it.
    static void pixel(int cellX, int cellY, int width, int height, float x, float y) {
        const float column = std::floor(cellX + 1 + (x + 0.5f) * ((width - 1.0f) / width));
        const float row = std::floor(cellY + 1 + (y + 0.5f) * ((height - 1.0f) / height));
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        setProjection(0.0, kWindowWidth, 0.0, kWindowHeight);
        glBegin(GL_POINTS);
        glVertex2f(column + 0.5f, row + 0.5f);
        glEnd();
        glViewport(cellX + 1, cellY + 1, width - 1, height - 1);
        setProjection(-0.5, width - 0.5, -0.5, height - 0.5);
    }

    struct Box {
        int x, y, width, height;
    };

    // The line when it fits the room; else as many whole characters (an escape "\x" and two hex
    // digits, a UTF-8 sequence) as fit with "..." after them.
    static std::string cut(const std::string& line, int room) {
        if (BgTextWidth(line.c_str()) <= room)
            return line;
        std::string kept;
        for (size_t i = 0; i < line.size();) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            size_t length = 1;
            if (c == '\\' && i + 3 < line.size() && line[i + 1] == 'x' && std::isxdigit(line[i + 2]) &&
                std::isxdigit(line[i + 3]))
                length = 4;
            else if (c >= 0xF0)
                length = 4;
            else if (c >= 0xE0)
                length = 3;
            else if (c >= 0xC0)
                length = 2;
            if (BgTextWidth((kept + line.substr(i, length) + "...").c_str()) > room)
                break;
            kept += line.substr(i, length);
            i += length;
        }
        return kept + "...";
    }

    // Each line cut to the room of the wider of the cell less its separator and 24 characters,
    // never more than the window less two pixels each side. When the lines then fit the cell less
    // its separators: each centred across the cell, the block centred upright, the first line on
    // top. Else on black in a box two pixels larger than the lines every way, centred on the cell
    // and moved into the window, each line centred across, the last one's descent above the
    // box's margin.
    static void label(const std::string& text, const Box& cell) {
        std::vector<std::string> lines;
        const int room = std::min(std::max(cell.width - 1, 24 * BgTextWidth("M")), kWindowWidth - 4);
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            lines.push_back(cut(text.substr(start, end == std::string::npos ? std::string::npos : end - start), room));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        const int count = static_cast<int>(lines.size());
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, BgTextWidth(line.c_str()));
        const int lineHeight = BgTextLineHeight();
        float baseline = 0.0f;
        float left = 0.0f;
        if (widest <= cell.width - 1 && count * lineHeight <= cell.height - 1) {
            setBox(cell.x + 1, cell.y + 1, cell.width - 1, cell.height - 1);
            setProjection(-0.5, cell.width - 0.5, -0.5, cell.height - 0.5);
            baseline = cell.height * 0.5f - count * lineHeight * 0.5f;
            left = cell.width * 0.5f - widest * 0.5f;
        } else {
            const int width = widest + 4;
            const int height = count * lineHeight + 4;
            const int x = std::max(0, std::min(cell.x + (cell.width - width) / 2, kWindowWidth - width));
            const int y = std::min(std::max(cell.y + (cell.height - height) / 2, 0), kWindowHeight - height);
            setBox(x, y, width, height);
            setProjection(0.0, width, 0.0, height);
            setColour(kBlack);
            glRecti(0, 0, width, height);
            baseline = 2.0f + BgTextDescent();
            left = 2.0f;
        }
        setColour(kWhite);
        for (int j = count - 1; j >= 0; --j) {
            BgRasterPos2(left + (widest - BgTextWidth(lines[j].c_str())) * 0.5f, baseline);
            BgDrawString(lines[j].c_str());
            baseline += lineHeight;
        }
    }

    // A white line a quarter pixel inside the whole cell, separators included.
    static void outline(int x, int y, int width, int height) {
        setBox(x, y, width, height);
        setProjection(0.0, width, 0.0, height);
        setColour(kWhite);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.25f, 0.25f);
        glVertex2f(width - 0.25f, 0.25f);
        glVertex2f(width - 0.25f, height - 0.25f);
        glVertex2f(0.25f, height - 0.25f);
        glEnd();
    }

    const Studio& studio;
};

class CameraGridPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.valid()) << "no GLX window could be made on the test display";
        BgInstallWindowTextHooks();
        setCameraGridViewExtent(0, kWindowWidth - 1, 0, kWindowHeight - 1);
    }
    void TearDown() override { BgSetTextHooks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

    void clear() const {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor((background & 0xFF) / 255.0f, (background >> 8 & 0xFF) / 255.0f, (background >> 16) / 255.0f,
                     0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<unsigned int> overview(Studio& studio) {
        clear();
        BgImageView::CamDrawInfo state;
        drawCameraView(studio.display, state, ImageSize{0, 0}, nullptr, BtDArray<BhDovraProtocol::Segment>());
        return window.readRgb();
    }

    std::vector<unsigned int> byTheRules(const Studio& studio) {
        clear();
        RuleDrawing(studio).draw();
        return window.readRgb();
    }

    GLXTestWindow window{kWindowWidth, kWindowHeight};
    unsigned int background = kBackground;
};

TEST_F(CameraGridPixelsTest, TheOverviewDrawsThePixelsItsRulesGiveForEveryCell) {
    struct Case {
        const char* label;
        int cameras;
        bool globsShown;
        int circlesPerCamera;
        // The camera labelled and its name; 0: a third of the cameras' "cam_7".
        int labelled = 0;
        std::string name;
    };
    // Names as the camera system hands them over: 300 bytes of a host's name, its controls
    // escaped, two-byte characters among them.
    std::string longName;
    while (longName.size() < 300)
        longName += "left_wall_cam\xc3\xa9ra\\x0a_";
    const std::string shortName = "left_wall_camera_01";
    const Case cases[] = {
        {"one camera", 1, true, 0, 0, ""},
        {"two cameras", 2, true, 0, 0, ""},
        {"seven cameras, cells of two widths, the first of a narrower image", 7, true, 0, 0, ""},
        {"twenty-four cameras", 24, true, 0, 0, ""},
        {"eight hosts of sixteen cameras", 128, true, 0, 0, ""},
        {"eight hosts of sixteen cameras, globs not shown", 128, false, 0, 0, ""},
        {"two hundred cameras", 200, true, 0, 0, ""},
        {"six hundred cameras, cells smaller than a label", 600, true, 0, 0, ""},
        {"sixteen hosts of thirty-two cameras", 512, true, 0, 0, ""},
        {"sixteen hosts of sixty-four cameras", 1024, true, 0, 0, ""},
        {"twenty-four cameras of sixty circles each", 24, true, 60, 0, ""},
        {"sixteen hosts of thirty-two cameras of 270 circles each", 512, true, 270, 0, ""},
        // The label of a camera at the edges and of a name wider than the cell, drawn over the
        // neighbouring cells.
        {"one camera, a long name", 1, true, 0, 1, longName},
        {"sixteen cameras, a long name in the bottom-right cell", 16, true, 0, 16, longName},
        {"eight hosts of sixteen cameras, a name wider than its cell", 128, true, 0, 40, shortName},
        {"sixteen hosts of thirty-two cameras, the first cell", 512, true, 0, 1, shortName},
        {"sixteen hosts of thirty-two cameras, a long name at the right edge", 512, true, 0, 32, longName},
        {"sixteen hosts of sixty-four cameras, a long name in the last cell", 1024, true, 0, 1024, longName},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Studio studio(c.cameras, c.globsShown, ++seed, c.circlesPerCamera);
        if (c.labelled > 0)
            studio.label(c.labelled, c.name);
        const std::vector<unsigned int> rules = byTheRules(studio);
        std::vector<unsigned int> shown = {kBlack, kWhite, kBackground};
        if (c.globsShown)
            shown.push_back(kRed);
        if (c.cameras >= 7)
            shown.insert(shown.end(), {kMagenta, studio.scan ? kMagenta : kDarkMagenta});
        // The first frame draws every cell; the next one shows what the first kept.
        for (const char* frame : {"first frame", "next frame"}) {
            SCOPED_TRACE(frame);
            expectSameWindow(overview(studio), rules, kWindowWidth, shown);
        }
    }
}

// A camera's circles as the display data takes them.
BtDArray<BhCircularMask> circleList(const std::vector<BhCircularMask>& circles) {
    BtDArray<BhCircularMask> list;
    for (const BhCircularMask& circle : circles)
        list.append(circle);
    return list;
}

// Every camera's circles of the studio, handed to the display data as the camera system does.
void setEveryCamerasCircles(Studio& s) {
    BtDArray<BtDArray<BhCircularMask> > lists;
    for (const std::vector<BhCircularMask>& cameraCircles : s.circles)
        lists.append(circleList(cameraCircles));
    s.display.setAllCircularMasks(lists, s.scan);
}

// The camera's circles each moved to another place, as many as before.
void replaceCircles(Studio& s, int camera) {
    std::vector<BhCircularMask>& circles = s.circles[static_cast<size_t>(camera)];
    ASSERT_FALSE(circles.empty());
    for (size_t c = 0; c < circles.size(); ++c)
        circles[c] = BhCircularMask{60.0f + 80.0f * c, 220.0f - 30.0f * c, circles[c].radius};
}

TEST_F(CameraGridPixelsTest, WhatChangesAfterAFrameShowsInTheNextOne) {
    Studio studio(128, true, 2);
    overview(studio);
    struct Change {
        const char* label;
        void (*apply)(Studio& studio, unsigned int& background);
        // The one camera whose mask revision goes up; -1 for none.
        int masksChanged;
    };
    const Change changes[] = {
        {"one camera's circles set alone",
         [](Studio& s, unsigned int&) {
             s.circles[5] = {BhCircularMask{100.0f, 100.0f, 60.0f}};
             s.display.setCameraCircularMasks(5, circleList(s.circles[5]), s.scan);
         },
         5},
        {"every camera's circles set again, one camera's changed",
         [](Studio& s, unsigned int&) {
             s.circles[7].push_back(BhCircularMask{300.0f, 200.0f, 25.0f});
             setEveryCamerasCircles(s);
         },
         7},
        {"one camera's circles replaced alone by as many others",
         [](Studio& s, unsigned int&) {
             replaceCircles(s, 10);
             s.display.setCameraCircularMasks(10, circleList(s.circles[10]), s.scan);
         },
         10},
        {"every camera's circles set again, one camera's replaced by as many others",
         [](Studio& s, unsigned int&) {
             replaceCircles(s, 13);
             setEveryCamerasCircles(s);
         },
         13},
        {"one circle of a camera grown, its others kept",
         [](Studio& s, unsigned int&) {
             s.circles[16][2].radius += 12.0f;
             setEveryCamerasCircles(s);
         },
         16},
        {"one camera's rectangles become known",
         [](Studio& s, unsigned int&) {
             s.rectanglesKnown[2] = true;
             s.rectangles[2] = {BhRectangularMask{50.0f, 60.0f, 300.0f, 200.0f}};
             BhDovraProtocol::RectangularMaskLists lists = s.display.allRectangularMasks;
             BtDArray<BhRectangularMask> list;
             list.append(s.rectangles[2][0]);
             lists[2] = list;
             s.display.setAllRectangularMasks(lists);
         },
         2},
        {"one camera's frame disabled",
         [](Studio& s, unsigned int&) {
             s.disabled[9] = true;
             BtDArray<bool> flags;
             for (bool flag : s.disabled)
                 flags.append(flag);
             s.display.setFrameDisabledStates(flags);
         },
         -1},
        {"the view cleared to another colour", [](Studio&, unsigned int& b) { b = 0x203040; }, -1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        std::vector<unsigned int> revisions;
        for (int i = 0; i < studio.cameras(); ++i)
            revisions.push_back(studio.display.maskRevision(i));
        change.apply(studio, background);
        for (int i = 0; i < studio.cameras(); ++i)
            EXPECT_EQ(i == change.masksChanged, studio.display.maskRevision(i) != revisions[i]) << "camera index " << i;
        const std::vector<unsigned int> drawn = overview(studio);
        expectSameWindow(drawn, byTheRules(studio), kWindowWidth, {kBlack, kWhite, kRed, kMagenta});
    }
}

// As while an auto-mask run gathers its frames: every frame some circles grow and one is added on
// every camera, then the circles hold still and the cells are kept again.
TEST_F(CameraGridPixelsTest, CirclesThatChangeFrameAfterFrameShowAsTheyAreInEachFrame) {
    Studio studio(128, true, 4, 20);
    const std::vector<unsigned int> shown = {kBlack, kWhite, kRed, kMagenta};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + (frame < 4 ? ", the circles changed" : ", held still"));
        for (size_t i = 0; frame < 4 && i < studio.circles.size(); ++i) {
            std::vector<BhCircularMask>& cameraCircles = studio.circles[i];
            cameraCircles[(i + static_cast<size_t>(frame) * 7) % cameraCircles.size()].radius += 9.0f;
            cameraCircles.push_back(BhCircularMask{40.0f + 60.0f * frame, 30.0f + 5.0f * (i % 40), 4.0f + frame});
            BtDArray<BhCircularMask> list;
            for (const BhCircularMask& circle : cameraCircles)
                list.append(circle);
            studio.display.setCameraCircularMasks(static_cast<int>(i), list, studio.scan);
        }
        expectSameWindow(overview(studio), byTheRules(studio), kWindowWidth, shown);
    }
}

}  // namespace
