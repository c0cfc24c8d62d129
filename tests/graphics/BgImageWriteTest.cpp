// Tests of writing images in every write type and reading them back, and of writes that cannot
// happen.
#include "graphics/BgImageWrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/BgImageRead.h"
#include "graphics/ImageReaderPlugins.h"
#include "tests/graphics/ImageFileTools.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"

namespace {

// 3 x 2 pixel words, rows from the bottom; no alpha is 0.
const std::vector<uint32_t> kPixels = {0xFFFFFFC8u, 0x28323CFFu, 0x5A005A40u,  //
                                       0xC80A14FFu, 0x0080FF80u, 0x0102030Au};

// The bytes a file must hold for pixel words: rows from the top; without alpha, the file is RGB
// or every pixel of it is opaque.
void expectFileHolds(const PamImage& file, const std::vector<uint32_t>& pixels, int width, int height,
                     bool withAlpha) {
    // A failed ASSERT leaves only this helper, but that is enough to keep the loops from indexing
    // with sizes that don't match.
    ASSERT_EQ(width, file.width);
    ASSERT_EQ(height, file.height);
    ASSERT_TRUE(file.depth == 4 || (!withAlpha && file.depth == 3)) << "depth " << file.depth;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // File rows run from the top and the words from the bottom, so the row is mirrored: in
            // a 3 x 2 image, file row 0 starts at word 3. Without alpha the low byte is forced to
            // 0xFF, which lets the same loop check RGB files and opaque RGBA files.
            const uint32_t word = pixels[size_t((height - 1 - row) * width + column)] | (withAlpha ? 0 : 0xFF);
            // Red is the top byte of a word: k = 0 shifts by 24, and k = 3, the alpha, by 0.
            for (int k = 0; k < file.depth; ++k)
                EXPECT_EQ((word >> (24 - 8 * k)) & 0xFF, file.at(column, row, k))
                    << "column " << column << " row " << row << " channel " << k;
        }
    }
}

// The vector is taken by value, so the caller's pixels, such as kPixels, stay as they are.
std::vector<uint32_t> opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& word : pixels)
        word |= 0xFF;
    return pixels;
}

std::vector<uint32_t> readBack(const std::string& path) {
    int width = 0;
    int height = 0;
    uint32_t* pixels = BgReadImageDefault(path.c_str(), &width, &height);
    std::vector<uint32_t> words;
    // The reader hands over an array that the caller must release with delete[]. If it returns
    // null the result is an empty vector, so a comparison with the expected pixels fails instead
    // of reading through null.
    if (pixels != nullptr)
        words.assign(pixels, pixels + width * height);
    delete[] pixels;
    return words;
}

// The bit depth and colour type of a PNG file's header.
std::pair<int, int> pngDepthAndColourType(const std::string& bytes) {
    // A PNG starts with 8 signature bytes and a 4-byte chunk length, so the name IHDR is at offset
    // 12. Width and height take bytes 16 to 23, then come depth and colour type. Anything else
    // gives -1, which equals no real depth.
    if (bytes.size() < 26 || bytes.compare(12, 4, "IHDR") != 0)
        return {-1, -1};
    return {uint8_t(bytes[24]), uint8_t(bytes[25])};
}

}  // namespace

class BgImageWriteTest : public ImageFileTest {
};

TEST_F(BgImageWriteTest, EveryWriteTypeWritesItsFormatTopRowFirstAndReadsBack) {
    struct Case {
        const char* label;
        int type;
        const char* file;
        const char* magic;
        bool keepsAlpha;
    };
    const Case cases[] = {
        {"SGI", kBgWriteSGI, "a.sgi", "\x01\xDA", true},
        {"PPM", kBgWritePPM, "a.ppm", "P6", false},
        {"24-bit PNG", kBgWritePNG24, "a.png", "\x89PNG", false},
        {"32-bit PNG", kBgWritePNG32, "b.png", "\x89PNG", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / c.file;
        ASSERT_TRUE(BgWriteImageByType(path.c_str(), 3, 2, 100, kPixels.data(), c.type));
        EXPECT_EQ(0, ReadFileText(path).compare(0, std::string(c.magic).size(), c.magic));
        // Reading back with BgReadImageDefault alone would pass if writer and reader mixed up the
        // rows in the same way, so the converted file is compared as well.
        expectFileHolds(ConvertToPam(dir, path), kPixels, 3, 2, c.keepsAlpha);
        // Formats that drop alpha read back as opaque, so the alpha byte of each expected word
        // becomes 0xFF.
        EXPECT_EQ(c.keepsAlpha ? kPixels : opaque(kPixels), readBack(path));
        EXPECT_EQ("", StatusText(BtGlobalExceptionHandler));
    }
}

TEST_F(BgImageWriteTest, JpegKeepsTheImageWithinItsLoss) {
    // A smooth 16 x 8 image, where JPEG at quality 100 stays close.
    std::vector<uint32_t> pixels;
    // Red rises by 4 per column, from 100 to 160, and green by 8 per row, so neighbouring pixels
    // differ little and the loss stays small.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 16; ++column)
            pixels.push_back(uint32_t(100 + 4 * column) << 24 | uint32_t(60 + 8 * row) << 16 | 0x8000FFu);
    }
    const std::string path = dir / "a.jpg";
    ASSERT_TRUE(BgWriteImageByType(path.c_str(), 16, 8, 100, pixels.data(), kBgWriteJPEG));
    EXPECT_EQ(0, ReadFileText(path).compare(0, 3, "\xFF\xD8\xFF"));
    const std::vector<uint32_t> back = readBack(path);
    // An unreadable file comes back as an empty vector and stops the test here, before the loop
    // indexes both vectors.
    ASSERT_EQ(pixels.size(), back.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Shifts 8, 16 and 24 select blue, green and red. The alpha at shift 0 is left out, since
        // JPEG stores none.
        for (int shift = 8; shift <= 24; shift += 8)
            EXPECT_NEAR(int(pixels[i] >> shift & 0xFF), int(back[i] >> shift & 0xFF), 6) << "pixel " << i;
    }
}

TEST_F(BgImageWriteTest, NamesThatLookLikeFormatsOrFramesAreWrittenAsGiven) {
    // A colon could be taken for the end of a format prefix and brackets for a frame selection.
    // Here they belong to the file name and must reach the disk unchanged.
    for (const char* name : {"x:y.png", "f[1].png", "PNG8:z.png"}) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        ASSERT_TRUE(BgWriteImageByType(path.c_str(), 3, 2, 100, kPixels.data(), kBgWritePNG32));
        EXPECT_TRUE(BtFileExists(path.c_str()));
        // The format is named explicitly for the converter, because the path itself may contain a
        // colon.
        expectFileHolds(ConvertToPam(dir, "PNG:" + path), kPixels, 3, 2, true);
    }
}

TEST_F(BgImageWriteTest, WritesThatCannotHappenReportAndLeaveNoFile) {
    const std::string missingDirectory = dir / "missing/a.png";
    struct Case {
        const char* label;
        std::string name;
        int width;
        const uint32_t* pixels;
    };
    // BgWriteImage takes its format from a prefix in front of the path. The division binds tighter
    // than the plus, so the path is joined first and the prefix added afterwards. Each case has
    // one thing wrong and is otherwise a valid call.
    const Case cases[] = {
        {"no pixels", "PNG32:" + dir / "a.png", 3, nullptr},
        {"no width", "PNG32:" + dir / "b.png", 0, kPixels.data()},
        {"no format prefix", dir / "c.png", 3, kPixels.data()},
        {"a prefix that is no plain format", "P/NG:" + dir / "d.png", 3, kPixels.data()},
        {"an unknown format", "NOSUCHFORMAT:" + dir / "e.png", 3, kPixels.data()},
        {"a directory that does not exist", "PNG32:" + missingDirectory, 3, kPixels.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(BgWriteImage(c.name.c_str(), c.width, 2, 100, c.pixels));
        EXPECT_EQ("E:Could not write image to file.\n", StatusText(BtGlobalExceptionHandler));
        // Without this the next case would find the previous message in the handler as well, and
        // the comparison with a single line would fail.
        BtGlobalExceptionHandler.clear();
    }
    for (const char* file : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        EXPECT_FALSE(BtFileExists((dir / file).c_str())) << file;

    // Types that BgWriteImageByType doesn't handle, such as the grey ones meant for
    // BgWriteGrayPNGByType, are refused silently. The loop left the handler empty, so the last
    // check shows that no message was added.
    EXPECT_FALSE(BgWriteImageByType((dir / "f.png").c_str(), 3, 2, 100, kPixels.data(), kBgWriteGrayPNG16));
    EXPECT_FALSE(BgWriteImageByType((dir / "f.png").c_str(), 3, 2, 100, kPixels.data(), 7));
    EXPECT_FALSE(BtFileExists((dir / "f.png").c_str()));
    EXPECT_EQ("", StatusText(BtGlobalExceptionHandler));
}

TEST_F(BgImageWriteTest, GreyPngsHoldTheValuesTopRowFirstIn16Or8Bits) {
    // 3 x 2 values, rows from the bottom.
    const std::vector<uint16_t> values = {0, 1000, 65535, 300, 40000, 12345};
    struct Case {
        const char* label;
        int type;
        int bits;
        int pngDepth;
    };
    const Case cases[] = {
        {"16 bits", kBgWriteGrayPNG16, 16, 16},
        {"8 bits", kBgWriteGrayPNG8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / (std::string(c.label) + ".png");
        ASSERT_TRUE(BgWriteGrayPNGByType(path.c_str(), 3, 2, values.data(), c.type));
        EXPECT_EQ(c.pngDepth, pngDepthAndColourType(ReadFileText(path)).first);
        // Asking for 16 bits puts both cases on one scale: an 8-bit value v is compared as v *
        // 257, so that 255 becomes 65535.
        const PamImage file = ConvertToPam(dir, path, 16);
        ASSERT_EQ(3, file.width);
        ASSERT_EQ(2, file.height);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The row is mirrored as for colour images, so file row 0 holds 300, 40000 and
                // 12345. In the 8-bit case 1000 becomes (255000 + 32767) / 65535 = 4, which is 4 *
                // 257 = 1028 on the 16-bit scale.
                const int value = values[size_t((1 - row) * 3 + column)];
                // 8 bits keep the value to within one step of 257.
                const int expected = c.bits == 16 ? value : (value * 255 + 32767) / 65535 * 257;
                // With 16 bits the values must match exactly; with 8 bits the neighbouring step is
                // accepted too, so the writer's way of rounding is left open.
                EXPECT_NEAR(expected, file.at(column, row, 0), c.bits == 16 ? 0 : 257)
                    << "column " << column << " row " << row;
            }
        }
    }
    // A depth of 12 is refused with a message, and the status is read before the next call so that
    // it covers this one only. The colour type passed after that is no grey type and is refused as
    // well.
    EXPECT_FALSE(BgWriteGrayPNG((dir / "c.png").c_str(), 3, 2, values.data(), 12));
    EXPECT_EQ("E:Could not write PNG image to file.\n", StatusText(BtGlobalExceptionHandler));
    EXPECT_FALSE(BgWriteGrayPNGByType((dir / "d.png").c_str(), 3, 2, values.data(), kBgWritePNG32));
    EXPECT_FALSE(BtFileExists((dir / "c.png").c_str()));
    EXPECT_FALSE(BtFileExists((dir / "d.png").c_str()));
}

TEST_F(BgImageWriteTest, BlobsHoldWholeJpegAndXpmFiles) {
    unsigned char* blob = nullptr;
    size_t length = 0;
    ASSERT_TRUE(BgImageToJPEGBlob(&blob, &length, kPixels.data(), 3, 2, 90));
    // The length must be known to exceed 4 before length - 2 is used; it also keeps the start and
    // end markers from overlapping.
    ASSERT_GT(length, 4u);
    // The length is passed explicitly because JPEG data can contain zero bytes, which would cut a
    // C string short.
    const std::string jpeg(reinterpret_cast<const char*>(blob), length);
    EXPECT_EQ(0, jpeg.compare(0, 2, "\xFF\xD8"));
    // The end-of-image marker in the last two bytes shows that the blob isn't truncated.
    EXPECT_EQ(0, jpeg.compare(length - 2, 2, "\xFF\xD9"));
    // The bytes were copied into the string first. Freeing takes the pointer's address and sets it
    // to null, so the same variable can serve for the next blob.
    BgFreeBlob(&blob);
    EXPECT_EQ(nullptr, blob);
    const std::string path = dir.writeFile("blob.jpg", jpeg);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(BgReadImageSize(path.c_str(), &width, &height));
    EXPECT_EQ(3, width);
    EXPECT_EQ(2, height);

    ASSERT_TRUE(BgImageToXPMBlob(&blob, &length, kPixels.data(), 3, 2));
    const std::string xpm(reinterpret_cast<const char*>(blob), length);
    BgFreeBlob(&blob);
    EXPECT_EQ(0, xpm.compare(0, 9, "/* XPM */"));
    // The first string in an XPM holds the width and height, followed by further values, hence the
    // opening quote and the trailing space in the search.
    EXPECT_NE(std::string::npos, xpm.find("\"3 2 "));

    // The length still holds the XPM's size at this point, so finding 0 afterwards proves that a
    // failed call resets it.
    EXPECT_FALSE(BgImageToJPEGBlob(&blob, &length, nullptr, 3, 2, 90));
    EXPECT_EQ(nullptr, blob);
    EXPECT_EQ(0u, length);
    EXPECT_EQ("E:Unable to allocate image.\n", StatusText(BtGlobalExceptionHandler));
    // This frees a blob that is already null, as a caller would after a failure.
    BgFreeBlob(&blob);
}
