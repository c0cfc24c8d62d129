// Tests of reading image files: the reader each file goes to, the pixels that come back, and the
// sizes, buffers and files that are refused.
#include "graphics/BgImageRead.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImageReaderPlugins.h"
#include "tests/graphics/ImageFileTools.h"
#include "tests/graphics/TestPlugins.h"
#include "tests/support/IffFiles.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"

namespace {

// The test image as a file holds it (top row first), RGBA; no alpha is 0, whose colour a
// writer might drop.
const PamImage kColourImage{3, 2, 4, 255, {200, 10, 20, 255, 0, 128, 255, 128, 1, 2, 3, 10,  //
                                           255, 255, 255, 200, 40, 50, 60, 255, 90, 0, 90, 64}};
// Each pair is grey and alpha. No alpha is 0 here either, and the grey values include both ends of
// the range.
const PamImage kGreyImage{3, 2, 2, 255, {0, 255, 7, 128, 128, 10, 255, 200, 64, 255, 1, 30}};

// The words the module must give for a file image: rows from the bottom, red in the top byte.
std::vector<uint32_t> expectedWords(const PamImage& image, int channels) {
    std::vector<uint32_t> words;
    // A file holds its top row first and the module its bottom row first, so the rows are walked
    // backwards. The first word of the colour image with four channels is 0xFFFFFFC8, from the
    // values 255, 255, 255, 200 of the lower left pixel.
    for (int row = image.height - 1; row >= 0; --row) {
        for (int column = 0; column < image.width; ++column) {
            auto c = [&](int k) { return uint32_t(image.at(column, row, k)); };
            // A depth of 1 or 2 means grey, whose one value is repeated for red, green and blue.
            const bool grey = image.depth <= 2;
            const uint32_t r = c(0);
            const uint32_t g = grey ? r : c(1);
            const uint32_t b = grey ? r : c(2);
            // Only the 2- and 4-channel forms carry alpha, as the last value of a pixel; for the
            // others the reader must supply an opaque 0xFF.
            const bool withAlpha = channels == 2 || channels == 4;
            const uint32_t a = withAlpha ? c(image.depth - 1) : 0xFFu;
            words.push_back(r << 24 | g << 16 | b << 8 | a);
        }
    }
    return words;
}

// Drops channels: the alpha of a 4- or 2-channel image, or everything but grey.
PamImage withChannels(const PamImage& image, int channels) {
    PamImage reduced{image.width, image.height, channels, 255, {}};
    // The loop steps over whole pixels and copies the leading values of each, so alpha, which
    // comes last, is what drops out. The number of channels may not exceed image.depth, or the
    // copy would run into the next pixel.
    for (size_t i = 0; i < image.values.size(); i += size_t(image.depth))
        reduced.values.insert(reduced.values.end(), image.values.begin() + long(i),
                              image.values.begin() + long(i) + channels);
    return reduced;
}

// Red depends on the column only and green on the row only, so a swapped or mirrored image shows
// in the words. The fourth value is not 255, which tells a stored alpha from a supplied one.
std::vector<uint16_t> iffColour(int column, int row) {
    return {uint16_t(40 * column + 5), uint16_t(60 * row + 7), 99, 180};
}

// A little-endian TIFF directory announcing a grey image of the given size (strip data absent).
std::string tiffOfSize(uint32_t width, uint32_t height) {
    // The low byte goes first, and the braces make a string of exactly these characters, zeros
    // included.
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        // An entry is always 12 bytes: tag, type, a count of 1 and a 4-byte value field. A 16-bit
        // value takes the first two bytes of that field and is padded with zeros.
        return le16(tag) + le16(type) + le32(1) + (type == 3 ? le16(uint16_t(value)) + le16(0) : le32(value));
    };
    const uint16_t kShort = 3;
    const uint16_t kLong = 4;
    // The length 4 is given because the signature ends in a zero byte, at which a plain literal
    // would stop. The directory starts right after the 8-byte header, its tags must ascend, and
    // the closing zero says that no other directory follows. The strip offset of 200 lies beyond
    // the 122 bytes written.
    return std::string("II*\0", 4) + le32(8) + le16(9) + entry(256, kLong, width) + entry(257, kLong, height) +
           entry(258, kShort, 8) + entry(259, kShort, 1) + entry(262, kShort, 1) + entry(273, kLong, 200) +
           entry(277, kShort, 1) + entry(278, kLong, height) + entry(279, kLong, width) + le32(0);
}

// Holds the result of one read and frees it. The sizes start at -1 so that a read that sets
// nothing is told from a real size.
struct Read {
    uint32_t* pixels = nullptr;
    int width = -1;
    int height = -1;
    // This fits only pixels that the default allocation made with new[], so a caller's own buffer
    // must not be put here. The struct must not be copied either, or both copies would delete the
    // same pixels.
    ~Read() { delete[] pixels; }
    std::vector<uint32_t> words() const {
        // A failed read gives an empty list, so it can be compared without a null check.
        return pixels != nullptr ? std::vector<uint32_t>(pixels, pixels + width * height) : std::vector<uint32_t>();
    }
};

}  // namespace

class BgImageReadTest : public ImageFileTest {
protected:
    std::string pam(const PamImage& image, const char* tupleType) const {
        // The name depends on the tuple type alone, so a second call with the same type in one
        // test overwrites the first file.
        return dir.writeFile(std::string("in-") + tupleType + ".pam", PamFile(image, tupleType));
    }
};

// Each image is written as PAM, converted to the format under test and read back. The expected
// words come from the same source values, so the formats listed here have to be lossless.
TEST_F(BgImageReadTest, FilesMadeByImageMagickReadBackPixelForPixel) {
    struct Case {
        const char* label;
        const char* file;
        const PamImage& image;
        int channels;
        const char* tupleType;
        std::vector<std::string> options;
    };
    // The options fix how the channels are stored. Without them ImageMagick may choose another PNG
    // colour type that suits the pixel values, and the case would no longer test the layout its
    // label names.
    const Case cases[] = {
        {"RGBA PNG", "rgba.png", kColourImage, 4, "RGB_ALPHA", {"-define", "png:color-type=6"}},
        {"RGB PNG", "rgb.png", kColourImage, 3, "RGB", {"-define", "png:color-type=2"}},
        {"grey PNG", "grey.png", kGreyImage, 1, "GRAYSCALE", {"-define", "png:color-type=0"}},
        {"grey PNG with alpha", "grey-alpha.png", kGreyImage, 2, "GRAYSCALE_ALPHA", {"-define", "png:color-type=4"}},
        // libtiff would premultiply unassociated alpha into the colours.
        {"RGBA TIFF, unassociated alpha", "rgba.tiff", kColourImage, 4, "RGB_ALPHA",
         {"-define", "tiff:alpha=unassociated"}},
        {"RGB TIFF", "rgb.TIF", kColourImage, 3, "RGB", {}},
        {"RGBA SGI", "rgba.sgi", kColourImage, 4, "RGB_ALPHA", {}},
        // Targa files have no signature: only their extension names the coder.
        {"RGBA Targa", "rgba.tga", kColourImage, 4, "RGB_ALPHA", {}},
        {"RGB Targa", "rgb.TGA", kColourImage, 3, "RGB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The source is cut to the channels of the format first, so the converter has no alpha to
        // drop or blend by itself.
        const PamImage source = withChannels(c.image, c.channels);
        std::vector<std::string> arguments{pam(source, c.tupleType)};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const std::string path = dir / c.file;
        // The output path goes last, after the options, since the converter applies these to the
        // image it has already read.
        arguments.push_back(path);
        ASSERT_TRUE(RunConvert(arguments));

        Read read;
        read.pixels = BgReadImageDefault(path.c_str(), &read.width, &read.height);
        // A successful read must also leave the process-wide status empty, so a message from a
        // reader that was tried in vain would fail here.
        EXPECT_EQ("", StatusText(BtGlobalExceptionHandler));
        ASSERT_EQ(3, read.width);
        ASSERT_EQ(2, read.height);
        EXPECT_EQ(expectedWords(source, c.channels), read.words());
        int width = 0;
        int height = 0;
        // The size request takes its own way through the readers and must agree with the full read
        // for every format.
        EXPECT_TRUE(BgReadImageSize(path.c_str(), &width, &height));
        EXPECT_EQ(3, width);
        EXPECT_EQ(2, height);
        // The status is shared by the whole process, so messages left here would show up in the
        // next case.
        BtGlobalExceptionHandler.clear();
    }
}

TEST_F(BgImageReadTest, TheExtensionChoosesTheReaderAndImageMagickTellsOtherFilesByTheirBytes) {
    const std::string png = dir / "made.png";
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB_ALPHA"), png}));
    const std::string pngBytes = ReadFileText(png);
    const std::string jpg = dir / "made.jpg";
    // The JPEG is made from the image without alpha, which the format cannot hold. Its compression
    // is lossy, so the case using it compares no words.
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB"), jpg}));
    const std::string jpegBytes = ReadFileText(jpg);
    // The lambda is called on the spot to fill a header in the middle of the argument list. The
    // two numbers after it cut the 3 x 2 image into tiles smaller than the image, so the reader
    // has to assemble it.
    const std::string iffBytes = IffImageFile([] {
        IffTestHeader h;
        h.width = 3;
        h.height = 2;
        h.flags = 3;
        return h;
    }(), 2, 2, IffTileCoding::kRunLength, iffColour);
    const std::string svgBytes =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\">"
        "<rect width=\"3\" height=\"2\" fill=\"red\"/></svg>\n";
    const std::string postScriptBytes = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 3 2\nnewpath 0 0 moveto showpage\n";
    const std::string pixelTextBytes = "# ImageMagick pixel enumeration: 1,1,255,srgb\n0,0: (255,0,0)  #FF0000  red\n";
    const std::string drawingBytes = "viewbox 0 0 3 2\nfill red\nrectangle 0,0 2,1\n";
    // A script that, run, would write a file of its own beside the test's files.
    const std::string written = dir / "written.png";
    const std::string scriptBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<image size=\"3x2\">\n"
                                    "  <read filename=\"xc:red\"/>\n  <write filename=\"" +
                                    written + "\"/>\n</image>\n";
    const std::vector<uint32_t> pngWords = expectedWords(kColourImage, 4);
    struct Case {
        const char* label;
        const char* name;
        const std::string& bytes;
        const char* messages;
        // The words a read gives; null where they are not compared (lossy or refused).
        const std::vector<uint32_t>* words;
    };
    // The .iff and .tif or .tiff extensions select a reader outright, and that reader fails on
    // foreign bytes. Everything else goes to ImageMagick, where PNG bytes are recognised under any
    // name used here. Vector graphics, scripts, page descriptions and text are refused both by
    // extension and by content. An @ in a message stands for the path of the file.
    const Case cases[] = {
        {"an IFF file by its extension in any case", "a.Iff", iffBytes, "", nullptr},
        {"IFF bytes named as PNG are no image ImageMagick knows", "b.png", iffBytes, "E:Unable to open \"@\".\n",
         nullptr},
        {"PNG bytes named as TIFF go to libtiff", "c.tiff", pngBytes,
         "E:Unable to open \"@\".\nE:Unable to read .tif image\n", nullptr},
        {"PNG bytes named as IFF go to the IFF reader", "e.iff", pngBytes, "E:Unable to read .iff image\n", nullptr},
        {"PNG bytes named as SGI are read as PNG", "d.sgi", pngBytes, "", &pngWords},
        {"PNG bytes without an extension", "noextension", pngBytes, "", &pngWords},
        {"PNG bytes under an extension that names no coder", "image.dat", pngBytes, "", &pngWords},
        {"JPEG bytes named as PNG", "photo.png", jpegBytes, "", nullptr},
        {"a colon in the name selects no coder", "x:y.png", pngBytes, "", &pngWords},
        {"brackets in the name select no frame", "f[1].png", pngBytes, "", &pngWords},
        {"vector graphics are never told from the bytes", "drawing", svgBytes, "E:Unable to open \"@\".\n",
         nullptr},
        {"nor is a page description", "page.img", postScriptBytes, "E:Unable to open \"@\".\n", nullptr},
        {"nor is text", "pixels.dat", pixelTextBytes, "E:Unable to open \"@\".\n", nullptr},
        {"an extension naming vector graphics selects no coder", "drawing.svg", svgBytes,
         "E:Unable to open \"@\".\n", nullptr},
        {"nor does one naming a drawing script", "drawing.mvg", drawingBytes, "E:Unable to open \"@\".\n", nullptr},
        {"nor one naming an image script", "script.msl", scriptBytes, "E:Unable to open \"@\".\n", nullptr},
        {"nor one naming a page description", "page.ps", postScriptBytes, "E:Unable to open \"@\".\n", nullptr},
        {"nor one naming text", "pixels.txt", pixelTextBytes, "E:Unable to open \"@\".\n", nullptr},
        {"PNG bytes named as vector graphics are read as PNG", "image.svg", pngBytes, "", &pngWords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.writeFile(c.name, c.bytes);
        // What the readers print on stderr is caught and dropped, since only the messages on the
        // status are compared.
        testing::internal::CaptureStderr();
        Read read;
        read.pixels = BgReadImageDefault(path.c_str(), &read.width, &read.height);
        testing::internal::GetCapturedStderr();
        const std::string expected = WithPath(c.messages, path);
        EXPECT_EQ(expected, StatusText(BtGlobalExceptionHandler));
        // Messages and pixels exclude each other: a read either gives an image and stays silent or
        // gives null and says why.
        EXPECT_EQ(expected.empty(), read.pixels != nullptr);
        if (read.pixels != nullptr) {
            EXPECT_EQ(3, read.width);
            EXPECT_EQ(2, read.height);
        }
        if (c.words != nullptr) {
            EXPECT_EQ(*c.words, read.words());
        }
        // This runs after every case, but only the image script names this path. A zero from
        // access would mean that the file exists, and so that its write command was carried out.
        EXPECT_NE(0, access(written.c_str(), F_OK)) << "a script ran";
        BtGlobalExceptionHandler.clear();
    }
}

TEST_F(BgImageReadTest, AnIffFileReadsThroughTheIffReader) {
    IffTestHeader h;
    h.width = 3;
    h.height = 2;
    h.flags = 1;
    // The upper-case extension must still reach the IFF reader. The file has tiles of 2 x 1
    // pixels, so the three columns need more than one tile a row.
    const std::string path = dir.writeFile("image.IFF", IffImageFile(h, 2, 1, IffTileCoding::kRaw, iffColour));
    Read read;
    read.pixels = BgReadImageDefault(path.c_str(), &read.width, &read.height);
    ASSERT_NE(nullptr, read.pixels);
    // iffColour gives 5, 7 and 99 at column 0, row 0, which are the bytes 05 07 63. With flags 1
    // its fourth value is not used, and alpha reads as 0xFF.
    EXPECT_EQ(0x050763FFu, read.pixels[0]);
    // Index 5 is column 2, row 1: 40 * 2 + 5 is 85 or 0x55, and 60 * 1 + 7 is 67 or 0x43. Row 0 of
    // the IFF file thus comes first in memory, with no flip as in the PAM comparison.
    EXPECT_EQ(0x554363FFu, read.pixels[5]);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(BgReadImageSize(path.c_str(), &width, &height));
    EXPECT_EQ(3, width);
    EXPECT_EQ(2, height);
}

TEST_F(BgImageReadTest, SizesBeyondTheLimitAreRefusedBeforeAnythingIsAllocated) {
    IffTestHeader wide;
    wide.width = 40000;
    wide.height = 1;
    // The only tile covers one pixel and holds three meaningless bytes, so the announced size is
    // all this file has to offer.
    const std::string iff = dir.writeFile(
        "wide.iff", IffForm("CIMG", IffHeaderChunk(wide) + IffForm("TBMP", IffTileChunk(0, 0, 0, 0, "abc"))));
    struct Case {
        const char* label;
        std::string path;
        const char* messages;
    };
    // 40000 x 1 is only 40000 pixels, so those cases turn on the length of a side. 33000 x 33000
    // is 1089000000 pixels, and at four bytes each 4356000000 bytes, more than a 32-bit count can
    // hold.
    const Case cases[] = {
        {"IFF 40000 x 1", iff, "E:Unable to read .iff image\n"},
        {"TIFF 40000 x 1", dir.writeFile("wide.tif", tiffOfSize(40000, 1)),
         "E:Unable to read tif image.\nE:Unable to read .tif image\n"},
        {"TIFF 33000 x 33000", dir.writeFile("big.tif", tiffOfSize(33000, 33000)),
         "E:Unable to read tif image.\nE:Unable to read .tif image\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        Read read;
        read.pixels = BgReadImageDefault(c.path.c_str(), &read.width, &read.height);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(nullptr, read.pixels);
        EXPECT_EQ(c.messages, StatusText(BtGlobalExceptionHandler));
        BtGlobalExceptionHandler.clear();
    }
    int width = -1;
    int height = -1;
    // The size request must refuse the wide TIFF as the read does, and a refusal leaves the
    // caller's width as it was.
    EXPECT_FALSE(BgReadImageSize(cases[1].path.c_str(), &width, &height));
    EXPECT_EQ(-1, width);
}

// Each file is offered a buffer that is one pixel too small and then one that fits exactly, so
// both sides of the comparison are tested.
TEST_F(BgImageReadTest, ReadingIntoABufferRefusesAnImageThatDoesNotFit) {
    const std::string png = dir / "image.png";
    const std::string tif = dir / "image.tif";
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB_ALPHA"), png}));
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB_ALPHA"), tif}));
    IffTestHeader h;
    h.width = 3;
    h.height = 2;
    const std::string iff = dir.writeFile("image.iff", IffImageFile(h, 3, 2, IffTileCoding::kRaw, iffColour));
    struct Case {
        const char* label;
        const std::string& path;
        const char* messages;
    };
    // The message about the buffer comes first because the allocation fails innermost; the callers
    // then add their own. The lists differ since each reader has its own chain of callers.
    const Case cases[] = {
        {"PNG", png, "E:The image of 6 pixels does not fit into a buffer of 5.\nE:Unable to allocate image.\n"},
        {"TIFF", tif,
         "E:The image of 6 pixels does not fit into a buffer of 5.\nE:Unable to allocate image.\n"
         "E:Unable to read .tif image\n"},
        {"IFF", iff, "E:The image of 6 pixels does not fit into a buffer of 5.\nE:Unable to read .iff image\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The vector has room for all 6 pixels although the first call is told 5, so a write past
        // the stated end would hit a marked word and not foreign memory.
        std::vector<uint32_t> buffer(6, 0xDEADBEEFu);
        int width = -1;
        int height = -1;
        EXPECT_EQ(nullptr, BgReadImageInto(c.path.c_str(), &width, &height, buffer.data(), 5));
        EXPECT_EQ(std::vector<uint32_t>(6, 0xDEADBEEFu), buffer);
        EXPECT_EQ(c.messages, StatusText(BtGlobalExceptionHandler));
        BtGlobalExceptionHandler.clear();
        // With an exact fit the function returns the caller's own buffer, not a new one, so
        // nothing is to be deleted.
        EXPECT_EQ(buffer.data(), BgReadImageInto(c.path.c_str(), &width, &height, buffer.data(), 6));
        EXPECT_EQ(3, width);
        // Index 5 is the last pixel of the top row. A changed mark shows that the image was
        // written to its end.
        EXPECT_NE(0xDEADBEEFu, buffer[5]);
        EXPECT_EQ("", StatusText(BtGlobalExceptionHandler));
    }
}

TEST_F(BgImageReadTest, AFileThatCannotBeReadGivesTheReadableCheckReasons) {
    const std::string missing = dir / "missing.png";
    Read read;
    read.pixels = BgReadImageDefault(missing.c_str(), &read.width, &read.height);
    EXPECT_EQ(nullptr, read.pixels);
    // The specific reason comes before the general one. Reading and asking for the size must give
    // the same two messages, so the status is cleared between them.
    const std::string reasons = "E:File does not exist.\nE:Unable to open \"" + missing + "\".\n";
    EXPECT_EQ(reasons, StatusText(BtGlobalExceptionHandler));
    BtGlobalExceptionHandler.clear();
    int width = -1;
    int height = -1;
    EXPECT_FALSE(BgReadImageSize(missing.c_str(), &width, &height));
    EXPECT_EQ(reasons, StatusText(BtGlobalExceptionHandler));
    // A missing file has the time stamp 0, so callers have to take 0 as no time known.
    EXPECT_EQ(0, BgImageTimestamp(missing.c_str()));
}

TEST_F(BgImageReadTest, AStaleErrorOnTheProcessStatusDoesNotFailTheNextRead) {
    const std::string png = dir / "image.png";
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB_ALPHA"), png}));
    // The status already holds an error before the read starts. The read must judge by its own
    // outcome and not by whether the status has errors.
    BtAddGlobalError("left over from an earlier action");
    Read read;
    read.pixels = BgReadImageDefault(png.c_str(), &read.width, &read.height);
    EXPECT_NE(nullptr, read.pixels);
    BtExceptionHandler status;
    // The same rule holds for a status the caller passes in: the old error may not turn a readable
    // file into an unreadable one.
    BtAddError(status, "stale");
    EXPECT_TRUE(BgImageIsReadable(png.c_str(), status));
}

TEST_F(BgImageReadTest, PluginsComeFirstForEveryRequest) {
    TestPluginDir plugins;
    // The plug-in is put in place before the first request, because the plug-ins are initialised
    // only once in this test, as the log at the end shows.
    plugins.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    // Named as PNG, but the plug-in recognises its contents.
    const std::string image = plugins.image("image.png", "2 1 aabbccdd 7");
    // The word noaccess makes the plug-in claim the file and then refuse it, which differs from a
    // file it does not recognise.
    const std::string locked = plugins.image("locked.png", "2 1 aabbccdd 0 noaccess");
    const std::string png = dir / "real.png";
    ASSERT_TRUE(RunConvert({pam(kColourImage, "RGB_ALPHA"), png}));

    Read read;
    read.pixels = BgReadImageDefault(image.c_str(), &read.width, &read.height);
    // The text asks for 2 x 1 pixels of one word, so the result holds aabbccdd twice. Nothing but
    // the plug-in could make that from a text file named as PNG.
    EXPECT_EQ((std::vector<uint32_t>{0xAABBCCDDu, 0xAABBCCDDu}), read.words());
    int width = 0;
    int height = 0;
    EXPECT_TRUE(BgReadImageSize(image.c_str(), &width, &height));
    EXPECT_EQ(2, width);
    // The stamp comes from the plug-in, not from the modification time of a file that was written
    // just now.
    EXPECT_EQ(71, BgImageTimestamp(image.c_str()));
    Read fromPlugins;
    fromPlugins.pixels = BgReadImageFromPlugins(image.c_str(), &fromPlugins.width, &fromPlugins.height,
                                                BgAllocatePixelsDefault, nullptr);
    EXPECT_EQ(read.words(), fromPlugins.words());
    // This request stops after the plug-ins. A PNG that none of them supports gives null without a
    // message, so the caller is free to try other readers.
    EXPECT_EQ(nullptr, BgReadImageFromPlugins(png.c_str(), &width, &height, BgAllocatePixelsDefault, nullptr));
    EXPECT_EQ("", StatusText(BtGlobalExceptionHandler));

    BtExceptionHandler status;
    EXPECT_FALSE(BgImageIsReadable(locked.c_str(), status));
    // The plug-in's own reason is kept and comes before the general message, in the same order as
    // for a missing file.
    EXPECT_EQ("E:tpl: no access to " + locked + "\nE:Unable to open \"" + locked + "\".\n", StatusText(status));
    Read refused;
    refused.pixels = BgReadImageDefault(locked.c_str(), &refused.width, &refused.height);
    // Once a plug-in has claimed a file and refused it, the read fails as well.
    EXPECT_EQ(nullptr, refused.pixels);

    testing::internal::CaptureStderr();
    // BgImageTimestamp takes no status, so the plug-in's reason is looked for on stderr, and the
    // result is 0 as for a missing file.
    EXPECT_EQ(0, BgImageTimestamp(locked.c_str()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("tpl: no time stamp for " + locked));

    // A file no plug-in supports has its modification time.
    utimbuf times{1000000, 1234567};
    ASSERT_EQ(0, utime(png.c_str(), &times));
    // The access time was set to a different value, 1000000, so a function returning the wrong one
    // of the two would fail.
    EXPECT_EQ(1234567, BgImageTimestamp(png.c_str()));
    // There is one init for all requests, and every open is followed by its close before the next
    // open, so no image stays open. The pairs are fewer than the requests made, so not every
    // request opens the image.
    EXPECT_EQ("init 1\nopen 1\nclose 1\nopen 1\nclose 1\nopen 1\nclose 1\n", plugins.log());
}
