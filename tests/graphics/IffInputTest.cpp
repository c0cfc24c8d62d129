// Tests of the IFF image reader: tile codings, headers, broken and cut files, read from files
// written by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/IffInput.h"
#include "tests/support/IffFiles.h"
#include "tests/support/ScratchDir.h"

namespace {

// Colours with runs in every plane, so that run-length encoding is shorter than raw tiles.
std::vector<uint16_t> rgba8(int column, int row) {
    return {uint16_t(10 * column + 1), uint16_t(20 * row + 2), 77, 200};
}

// The two bytes of each value differ, so swapped bytes or a reduction to the wrong byte show up in
// the comparisons. Columns up to 15 and rows up to 7 fit into 16 bits: row 7 gives 0xE304, while
// row 8 would wrap round to 0x0304.
std::vector<uint16_t> rgba16(int column, int row) {
    return {uint16_t(0x1000 * column + 0x0102), uint16_t(0x2000 * row + 0x0304), 0x7788, 0xC8FF};
}

// Packs a colour as the reader does: red in the top byte, then green, blue and alpha. A 16-bit
// value keeps its high byte, and three channels get alpha 0xFF. For example, rgba16(1, 0) is
// 0x1102, 0x0304, 0x7788, 0xC8FF and becomes 0x110377C8 with four channels.
uint32_t expectedWord(const std::vector<uint16_t>& v, int channels, int channelBytes) {
    const int shift = channelBytes == 2 ? 8 : 0;
    const uint32_t alpha = channels == 4 ? uint32_t(v[3] >> shift) : 0xFFu;
    return uint32_t(v[0] >> shift) << 24 | uint32_t(v[1] >> shift) << 16 | uint32_t(v[2] >> shift) << 8 | alpha;
}

// Owns the pixel array it was given and frees it with delete[], which accepts null after a failed
// read. Pass it by reference, since a copy would delete the same array again. The sizes start at
// -1, a value no image has, so a test can tell that a failed read left them alone.
struct IffImage {
    uint32_t* pixels = nullptr;
    int width = -1;
    int height = -1;
    ~IffImage() { delete[] pixels; }
};

void readFile(const std::string& path, IffImage& image) {
    image.pixels = BtReadIffImage(path.c_str(), &image.width, &image.height, BgAllocatePixelsDefault, nullptr);
}

// In these tests flags 1 stands for RGB, 2 for alpha, 3 for both and 4 for a depth image; wide 1
// makes the channels 16-bit. Fields not set here keep the defaults of IffTestHeader.
IffTestHeader header(uint32_t width, uint32_t height, uint32_t flags, uint16_t wide = 0) {
    IffTestHeader h;
    h.width = width;
    h.height = height;
    h.flags = flags;
    h.wideChannels = wide;
    return h;
}

// Opens bytes and decodes them; what stderr received is returned in messages.
bool openAndRead(const std::string& bytes, std::string* messages = nullptr) {
    // GoogleTest allows one stderr capture at a time, so this must be paired with
    // GetCapturedStderr below before a caller starts another. No return may come between the two.
    testing::internal::CaptureStderr();
    IffInput input;
    ImageDescription description;
    // The image is read only if opening succeeded. The result alone does not tell which step
    // failed; tests that need to know compare the message.
    const bool ok = input.openBytes("mem.iff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    description) &&
                    input.readImage();
    const std::string seen = testing::internal::GetCapturedStderr();
    if (messages != nullptr)
        *messages = seen;
    return ok;
}

// A valid 2 x 2 RGB image of one raw tile, with the chunks of the TBMP form given.
std::string imageWithTiles(const std::string& tiles, uint16_t tileCount = 1) {
    // The announced tile count is set apart from the chunks in tiles, so a test can make the two
    // disagree.
    IffTestHeader h = header(2, 2, 1);
    h.tiles = tileCount;
    return IffForm("CIMG", IffHeaderChunk(h) + IffForm("TBMP", tiles));
}

// Corners are inclusive, so 0, 0 to 1, 1 is 2 x 2 pixels and takes 2 * 2 * 3 = 12 bytes. With
// exactly that much data the reader takes the tile as raw.
std::string rawTile2x2() { return IffTileChunk(0, 0, 1, 1, std::string(12, '\x11')); }

// The pixel words of an open input; empty when they cannot be read.
std::vector<uint32_t> pixelsOf(IffInput& input) {
    int width = 0;
    int height = 0;
    // readPixels is called with no readImage before it, so callers need only a successful open.
    // The array belongs to this function, which copies the words out and then deletes it.
    uint32_t* pixels = input.readPixels(&width, &height, BgAllocatePixelsDefault, nullptr);
    std::vector<uint32_t> words;
    if (pixels != nullptr)
        words.assign(pixels, pixels + size_t(width) * size_t(height));
    delete[] pixels;
    return words;
}

// The pixel words of a file image in memory; empty when it does not open or read.
std::vector<uint32_t> decodeBytes(const std::string& bytes) {
    IffInput input;
    ImageDescription description;
    if (!input.openBytes("mem.iff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), description))
        return {};
    return pixelsOf(input);
}

}  // namespace

// Each case is read by two routes from the same file: BtReadIffImage gives packed 8-bit words from
// the bottom row up, and IffInput gives the decoded channels at full depth from the top row down.
// Checking both catches a flipped image or a lost low byte that one route alone could hide.
TEST(IffInputTest, EveryTileCodingReadsBackPixelForPixelFromTheBottomRowUp) {
    struct Case {
        const char* label;
        uint32_t flags;
        uint16_t wide;
        IffTileCoding coding;
    };
    const Case cases[] = {
        {"8-bit RGB raw", 1, 0, IffTileCoding::kRaw},
        {"8-bit RGBA raw", 3, 0, IffTileCoding::kRaw},
        {"8-bit RGB run-length", 1, 0, IffTileCoding::kRunLength},
        {"8-bit RGBA run-length", 3, 0, IffTileCoding::kRunLength},
        {"16-bit RGB raw", 1, 1, IffTileCoding::kRaw},
        {"16-bit RGBA raw", 3, 1, IffTileCoding::kRaw},
        {"16-bit RGBA run-length", 3, 1, IffTileCoding::kRunLength},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int channels = c.flags == 3 ? 4 : 3;
        const int channelBytes = c.wide != 0 ? 2 : 1;
        auto colour = c.wide != 0 ? rgba16 : rgba8;
        // 7 x 6 in tiles of 4 x 4: the right and top tiles are cut short.
        const std::string bytes = IffImageFile(header(7, 6, c.flags, c.wide), 4, 4, c.coding, colour);
        if (c.coding == IffTileCoding::kRunLength) {
            const std::string raw = IffImageFile(header(7, 6, c.flags, c.wide), 4, 4, IffTileCoding::kRaw, colour);
            // A tile whose data is as long as its raw size is read as raw, so a run-length case
            // means something only when the coding really saves space. The 7 x 6 image has 2 x 2 =
            // 4 tiles, and the check asks for a saving of more than 16 bytes over the whole file.
            ASSERT_LT(bytes.size() + 4 * 4, raw.size()) << "the run-length file must be the shorter one";
        }
        const std::string path = dir.writeFile("image.iff", bytes);
        IffImage image;
        readFile(path, image);
        ASSERT_NE(nullptr, image.pixels);
        ASSERT_EQ(7, image.width);
        ASSERT_EQ(6, image.height);
        // Both the words and the colour functions count rows from the bottom, so no flip is needed
        // here: word 2 * 7 + 3 = 17 is column 3 of row 2.
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(expectedWord(colour(column, row), channels, channelBytes),
                          image.pixels[row * 7 + column])
                    << "column " << column << " row " << row;
        }

        // The decoded image holds the top row first, 16-bit values whole in host byte order.
        IffInput input;
        ImageDescription description;
        ASSERT_TRUE(input.open(path.c_str(), description));
        ASSERT_TRUE(input.readImage());
        const int pixelBytes = channels * channelBytes;
        const uint8_t* topLeft = input.image();
        // The last of the 42 pixels has index 5 * 7 + 6 = 41. At 8 bytes per pixel, for 16-bit
        // RGBA, it starts at byte 328. As the decoded image runs from the top, this pixel has the
        // colour of row 0 and the first one that of row 5.
        const uint8_t* bottomRight = input.image() + (5 * 7 + 6) * pixelBytes;
        for (int k = 0; k < channels; ++k) {
            uint16_t top = topLeft[k];
            uint16_t bottom = bottomRight[k];
            // For 16-bit channels the single bytes read above are replaced by whole values. memcpy
            // reads them in host byte order without needing an aligned pointer.
            if (channelBytes == 2) {
                std::memcpy(&top, topLeft + 2 * k, 2);
                std::memcpy(&bottom, bottomRight + 2 * k, 2);
            }
            EXPECT_EQ(colour(0, 5)[size_t(k)], top) << "channel " << k;
            EXPECT_EQ(colour(6, 0)[size_t(k)], bottom) << "channel " << k;
        }
    }
}

TEST(IffInputTest, RunLengthPacketsRepeatOrCopyBytes) {
    // A 4 x 1 RGB tile of 12 bytes in planes of blue, green and red.
    struct Case {
        const char* label;
        std::string packets;
        std::vector<uint32_t> expected;
    };
    // A packet's low seven bits plus one are its length, and the top bit marks a repeat. The first
    // case gives 3 + 3 + 6 = 12 bytes: blue 41 41 41 10, green 20 30 07 07, red 07 07 07 07.
    // Packets thus run across plane borders, and the first pixel is red 07, green 20, blue 41. In
    // the second case 0x8B repeats 11 + 1 = 12 times and fills all three planes.
    const Case cases[] = {
        {"0x82 0x41 repeats 0x41 three times, 0x02 copies three bytes",
         std::string("\x82\x41\x02\x10\x20\x30\x85\x07", 8),
         {0x072041FFu, 0x073041FFu, 0x070741FFu, 0x070710FFu}},
        {"one repeat fills the tile", std::string("\x8B\x55", 2),
         {0x555555FFu, 0x555555FFu, 0x555555FFu, 0x555555FFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes =
            IffForm("CIMG", IffHeaderChunk(header(4, 1, 1)) + IffForm("TBMP", IffTileChunk(0, 0, 3, 0, c.packets)));
        EXPECT_EQ(c.expected, decodeBytes(bytes));
    }
}

TEST(IffInputTest, ATileOfExactlyItsRawSizeIsRawAndOneByteLessIsRunLength) {
    // 1 x 1 RGB: 3 bytes of data are raw (blue, green, red); 2 bytes are one run-length packet.
    struct Case {
        const char* label;
        std::string data;
        uint32_t expected;
    };
    // Both cases begin with the same two bytes and share one header, so only the length of the
    // data decides how they are read. As raw data 0x82 is blue, 0x41 green and 0x05 red; as a
    // packet, 0x82 repeats 0x41 three times.
    const Case cases[] = {
        {"raw", std::string("\x82\x41\x05", 3), 0x054182FFu},
        {"run-length", std::string("\x82\x41", 2), 0x414141FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes =
            IffForm("CIMG", IffHeaderChunk(header(1, 1, 1)) + IffForm("TBMP", IffTileChunk(0, 0, 0, 0, c.data)));
        EXPECT_EQ(std::vector<uint32_t>{c.expected}, decodeBytes(bytes));
    }
}

TEST(IffInputTest, OpenDescribesSizeOriginChannelsTileAndAttributes) {
    struct Case {
        const char* label;
        bool withOrigin;
        uint32_t flags;
        uint16_t wide;
        uint32_t compression;
        int channels;
        uint8_t formatType;
        std::vector<std::string> names;
        // The index of the alpha channel, or -1. An image with alpha alone also has -1, although
        // its one channel is named A.
        int alpha;
        int x, y;
    };
    const Case cases[] = {
        {"24-byte header: origin 0, 0", false, 3, 0, 0, 4, ImageAttributeType::kUInt8, {"R", "G", "B", "A"}, 3, 0, 0},
        {"32-byte header gives the origin", true, 1, 1, 1, 3, ImageAttributeType::kUInt16, {"R", "G", "B"}, -1, 7, 9},
        {"alpha alone", false, 2, 0, 0, 1, ImageAttributeType::kUInt8, {"A"}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        IffTestHeader h = header(6, 4, c.flags, c.wide);
        h.withOrigin = c.withOrigin;
        // The origin is set in every case, so the first and third cases also check that a header
        // without one yields 0, 0 and not these values.
        h.x = 7;
        h.y = 9;
        h.compression = c.compression;
        h.tiles = 2;
        // The first tile runs from 0, 0 to 3, 2 inclusive, which gives the tile size 4 x 3; the
        // second is 2 x 4, so taking the wrong one shows. Neither has pixel data, as open needs
        // only the corners and leaves decoding to later calls.
        const std::string tiles = IffChunk("XTRA", "skipped") + IffTileChunk(0, 0, 3, 2, "") +
                                  IffTileChunk(4, 0, 5, 3, "");
        // Unknown chunks stand before the image form, before the header and before the tiles, and
        // each has to be skipped by its size. The author text carries its closing zero byte and
        // the date text does not; both must read back as proper strings.
        const std::string bytes = IffChunk("JUNK", "before") +
                                  IffForm("CIMG", IffChunk("MISC", "x") + IffHeaderChunk(h) +
                                                      IffChunk("AUTH", std::string("someone\0", 8)) +
                                                      IffChunk("DATE", "Mon Jan 1") + IffForm("TBMP", tiles));
        IffInput input;
        ImageDescription d;
        ASSERT_TRUE(input.openBytes("d.iff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d));
        EXPECT_EQ(6, d.width);
        EXPECT_EQ(4, d.height);
        EXPECT_EQ(6, d.fullWidth);
        EXPECT_EQ(4, d.fullHeight);
        EXPECT_EQ(c.x, d.x);
        EXPECT_EQ(c.y, d.y);
        EXPECT_EQ(c.channels, d.channels);
        EXPECT_EQ(c.formatType, d.format.baseType);
        ASSERT_EQ(c.names.size(), d.channelNames.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.names[i], d.channelNames[i].cStr());
        EXPECT_EQ(c.alpha, d.alphaChannel);
        // The first tile among the form's chunks gives the tile size.
        EXPECT_EQ(4, d.tileWidth);
        EXPECT_EQ(3, d.tileHeight);
        EXPECT_EQ(1, d.tileDepth);
        const ImageAttribute* compression = d.findImageAttribute("compression", kImageTypeString);
        if (c.compression == 1) {
            ASSERT_NE(nullptr, compression);
            EXPECT_STREQ("rle", compression->stringValue());
        } else {
            EXPECT_EQ(nullptr, compression);
        }
        const ImageAttribute* artist = d.findImageAttribute("Artist", kImageTypeString);
        const ImageAttribute* date = d.findImageAttribute("DateTime", kImageTypeString);
        ASSERT_NE(nullptr, artist);
        ASSERT_NE(nullptr, date);
        // The artist and date pointers lead into the description, not the input, so they stay
        // usable after this call as long as d lives.
        input.close();
        // The description keeps its texts after the input has gone.
        EXPECT_STREQ("someone", artist->stringValue());
        EXPECT_STREQ("Mon Jan 1", date->stringValue());
    }
}

TEST(IffInputTest, BrokenHeadersAreRefusedWithTheHeaderMessage) {
    auto withHeader = [](const IffTestHeader& h) {
        return IffForm("CIMG", IffHeaderChunk(h) + IffForm("TBMP", rawTile2x2()));
    };
    IffTestHeader valid = header(2, 2, 1);
    // Each call changes its own copy of the valid header, so one case cannot affect the next. The
    // parameter is auto because every lambda passed in has a type of its own.
    auto changed = [&](auto change) {
        IffTestHeader h = valid;
        change(h);
        return withHeader(h);
    };
    // Dropping the 8 bytes of chunk name and size leaves the 24 header bytes, and four more make
    // 28. That is neither of the two accepted lengths, 24 and 32.
    std::string header28 = IffForm("CIMG", IffChunk("TBHD", IffHeaderChunk(valid).substr(8) + "1234") +
                                               IffForm("TBMP", rawTile2x2()));
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Cut at 30 bytes, the file keeps 12 bytes of form start, 8 of chunk start and only 10 of the
    // 24 header bytes. Flags 8 sets none of the bits for colour, alpha or depth. The height
    // 0xFFFFFFFF would turn into -1 as a signed int, so it has to be refused before such a
    // conversion can matter.
    const Case cases[] = {
        {"empty", ""},
        {"no image form", IffForm("ANIM", IffHeaderChunk(valid) + IffForm("TBMP", rawTile2x2()))},
        {"no header chunk", IffForm("CIMG", IffForm("TBMP", rawTile2x2()))},
        {"header of 28 bytes", header28},
        {"header cut short by the end of the file", withHeader(valid).substr(0, 30)},
        {"no tiles", changed([](IffTestHeader& h) { h.tiles = 0; })},
        {"compression 2", changed([](IffTestHeader& h) { h.compression = 2; })},
        {"width 0", changed([](IffTestHeader& h) { h.width = 0; })},
        {"width beyond the limit", changed([](IffTestHeader& h) { h.width = 32769; })},
        {"height near 2^32", changed([](IffTestHeader& h) { h.height = 0xFFFFFFFFu; })},
        {"no channel flags", changed([](IffTestHeader& h) { h.flags = 8; })},
        {"no bitmap form", IffForm("CIMG", IffHeaderChunk(valid))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string messages;
        EXPECT_FALSE(openAndRead(c.bytes, &messages));
        // The whole of stderr is compared, so a second message or a trailing newline fails the
        // test as well.
        EXPECT_EQ("\"mem.iff\": could not read iff header", messages);
    }
}

TEST(IffInputTest, ABitmapWithoutAnyValidTileHasTheWrongTileSize) {
    struct Case {
        const char* label;
        std::string tiles;
    };
    // The header is good here, so the search for a first tile is what fails. Corners are inclusive
    // and the image is 2 x 2, so xmax may be at most 1. The 18 bytes of the second case do match
    // its 3 x 2 tile, which leaves the corners as the only reason to refuse it. Corners take four
    // 16-bit values, 8 bytes, and the last chunk has 3.
    const Case cases[] = {
        {"no tile chunk", IffChunk("XTRA", "abcd")},
        {"xmax outside the image", IffTileChunk(0, 0, 2, 1, std::string(18, 'a'))},
        {"ymin above ymax", IffTileChunk(0, 1, 1, 0, std::string(12, 'a'))},
        {"tile chunk without corners", IffChunk("RGBA", "abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string messages;
        EXPECT_FALSE(openAndRead(imageWithTiles(c.tiles), &messages));
        EXPECT_EQ("\"mem.iff\": wrong tile size", messages);
    }
}

TEST(IffInputTest, TilesThatDoNotFitTheImageTheChunkOrTheFileAreErrors) {
    const std::string firstTile = rawTile2x2();
    struct Case {
        const char* label;
        std::string tiles;
        uint16_t tileCount;
        const char* message;
    };
    // Every case starts with a tile whose corners are valid, so open succeeds and the error comes
    // from readImage. A full tile is 12 bytes. 0x89 and 0x82 ask for 10 + 3 = 13, one too many;
    // 0x8A gives 11, one too few; 0x05 wants six literal bytes where two are left. In the cases
    // announcing two tiles, the second never counts, so the reader runs out of chunks while still
    // looking for it.
    const Case cases[] = {
        {"fewer tiles than announced", firstTile, 2, "\"mem.iff\": could not read iff tile"},
        {"a tile outside the image does not count", firstTile + IffTileChunk(1, 1, 2, 1, std::string(6, 'a')), 2,
         "\"mem.iff\": could not read iff tile"},
        {"a later tile chunk too short for its corners", firstTile + IffChunk("RGBA", "abc"), 2,
         "\"mem.iff\": could not read iff tile"},
        {"a tile outside the image that runs past the end of the file",
         firstTile + IffChunkWithSize("RGBA", 4000, IffBe16(0) + IffBe16(0) + IffBe16(5) + IffBe16(1) + "a"), 2,
         "\"mem.iff\": could not read iff tile"},
        {"a run past the tile", IffTileChunk(0, 0, 1, 1, std::string("\x89\x01\x82\x02", 4)), 1,
         "\"mem.iff\": could not read iff tile"},
        {"packets that end before the tile is full", IffTileChunk(0, 0, 1, 1, std::string("\x8A\x01", 2)), 1,
         "\"mem.iff\": could not read iff tile"},
        {"a literal past the chunk", IffTileChunk(0, 0, 1, 1, std::string("\x05\x01\x02", 3)), 1,
         "\"mem.iff\": could not read iff tile"},
        {"a chunk size past the end of the file",
         IffChunkWithSize("RGBA", 4000, IffBe16(0) + IffBe16(0) + IffBe16(1) + IffBe16(1) + std::string(12, 'a')), 1,
         "\"mem.iff\": could not read iff tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string messages;
        EXPECT_FALSE(openAndRead(imageWithTiles(c.tiles, c.tileCount), &messages));
        EXPECT_EQ(c.message, messages);
    }
}

TEST(IffInputTest, TileChunksOutsideTheImageArePassedOverAndNotCounted) {
    // 2 x 2 RGB in two row tiles, the bottom row first, with tiles outside the image between them.
    const std::string bottom = IffTileChunk(0, 0, 1, 0, IffRawTileData({{1, 2, 3}, {4, 5, 6}}, 1));
    const std::string top = IffTileChunk(0, 1, 1, 1, IffRawTileData({{7, 8, 9}, {10, 11, 12}}, 1));
    const std::string wide = IffTileChunk(0, 0, 2, 0, std::string(9, 'x'));
    // Three ways to be outside: xmax 2 in a row of two pixels, row 2 of an image with rows 0 and
    // 1, and xmin above xmax.
    const std::string outside = wide + IffTileChunk(0, 2, 1, 2, std::string(6, 'y')) +
                                IffTileChunk(1, 1, 0, 1, std::string(6, 'z'));
    // The words start with the bottom row, so they follow the order of the two valid tiles.
    const std::vector<uint32_t> expected{0x010203FF, 0x040506FF, 0x070809FF, 0x0A0B0CFF};
    struct Case {
        const char* label;
        std::string tiles;
    };
    const Case cases[] = {
        {"between the tiles", bottom + outside + top},
        // open takes the tile size from the first tile among as many chunks as the header has tiles.
        {"before the tiles", wide + bottom + top},
        {"after the last tile", bottom + top + outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        const std::vector<uint32_t> words = decodeBytes(imageWithTiles(c.tiles, 2));
        // Passing over a tile is not an error, so nothing may be printed.
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_EQ(expected, words);
    }
}

TEST(IffInputTest, EveryCutOfAValidFileFailsCleanlyAndOnlyTheWholeFileReads) {
    const std::string whole = IffImageFile(header(5, 3, 3), 3, 2, IffTileCoding::kRunLength, rgba8);
    for (size_t length = 0; length < whole.size(); ++length) {
        // The last chunk's padding may be missing.
        const bool onlyPaddingCut = whole.size() - length < 4 && whole.compare(length, std::string::npos,
                                                                              std::string(whole.size() - length, '\0')) == 0;
        if (!onlyPaddingCut) {
            EXPECT_FALSE(openAndRead(whole.substr(0, length))) << "length " << length;
        }
    }
    EXPECT_TRUE(openAndRead(whole));
}

// The file opens, and the failure comes from decoding. The message proves this, since a refused
// header or tile size would print a different one.
TEST(IffInputTest, DepthImagesOpenButTheirTilesAreNotDecoded) {
    const std::string bytes = IffForm("CIMG", IffHeaderChunk(header(2, 2, 4)) + IffForm("TBMP", rawTile2x2()));
    std::string messages;
    EXPECT_FALSE(openAndRead(bytes, &messages));
    EXPECT_EQ("\"mem.iff\": unsupported number of bits per pixel for tile", messages);
}

TEST(IffInputTest, AMissingFileCannotBeOpened) {
    ScratchDir dir;
    const std::string path = dir / "missing.iff";
    testing::internal::CaptureStderr();
    IffImage image;
    readFile(path, image);
    EXPECT_EQ("Could not open file \"" + path + "\"", testing::internal::GetCapturedStderr());
    EXPECT_EQ(nullptr, image.pixels);
    EXPECT_EQ(-1, image.width);
}

TEST(IffInputTest, ANullAllocationGivesNoImage) {
    ScratchDir dir;
    const std::string path = dir.writeFile("a.iff", IffImageFile(header(2, 2, 1), 2, 2, IffTileCoding::kRaw, rgba8));
    int width = -1;
    int height = -1;
    // The allocation callback stands for memory running out. The reader must then return null and
    // leave the caller's width as it was.
    auto refuse = [](size_t, void*) -> uint32_t* { return nullptr; };
    EXPECT_EQ(nullptr, BtReadIffImage(path.c_str(), &width, &height, refuse, nullptr));
    EXPECT_EQ(-1, width);
}

TEST(IffInputTest, AlphaAloneIsWhiteUnderItsAlpha) {
    // One channel makes a 2 x 1 tile two raw bytes, one alpha value per pixel. The missing colour
    // is filled with 0xFF, so 0x40 gives 0xFFFFFF40.
    const std::string bytes = IffForm(
        "CIMG", IffHeaderChunk(header(2, 1, 2)) + IffForm("TBMP", IffTileChunk(0, 0, 1, 0, std::string("\x40\x90", 2))));
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFF40u, 0xFFFFFF90u}), decodeBytes(bytes));
}

TEST(IffInputTest, ReadTileCopiesTheTileClippedToTheImage) {
    // 5 x 3 RGB, tiles of 3 x 2; decoded rows run from the top.
    const std::string bytes = IffImageFile(header(5, 3, 1), 3, 2, IffTileCoding::kRaw, rgba8);
    IffInput input;
    ImageDescription d;
    ASSERT_TRUE(input.openBytes("t.iff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d));
    struct Case {
        const char* label;
        int x, y;
        int rows, columns;
    };
    // Tiles start at columns 0 and 3 and rows 0 and 2. Of a 3 x 2 tile, columns 3 and 4 are left
    // at the right edge and only row 2 at the bottom, hence 1 row of 2 columns in the corner.
    const Case cases[] = {
        {"top left", 0, 0, 2, 3},
        {"right edge", 3, 0, 2, 2},
        {"bottom right corner", 3, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fill value 0xEE differs from every colour value in the image, so any byte written
        // outside the clipped part can be told from an untouched one.
        std::vector<uint8_t> tile(3 * 2 * 3, 0xEE);
        ASSERT_TRUE(input.readTile(c.x, c.y, 0, tile.data()));
        for (int r = 0; r < 2; ++r) {
            for (int col = 0; col < 3; ++col) {
                // Rows in the tile buffer lie a full tile width apart even when the tile is
                // clipped: row 1, column 2 starts at byte (1 * 3 + 2) * 3 = 15.
                const uint8_t* got = &tile[size_t((r * 3 + col) * 3)];
                if (r < c.rows && col < c.columns) {
                    // Tile rows count from the top and rgba8 counts from the bottom, so the row is
                    // turned round: y 2 with r 0 is row 0.
                    const std::vector<uint16_t> v = rgba8(c.x + col, 2 - (c.y + r));
                    EXPECT_EQ(v[0], got[0]);
                    EXPECT_EQ(v[1], got[1]);
                    EXPECT_EQ(v[2], got[2]);
                } else {
                    EXPECT_EQ(0xEE, got[0]) << "outside the image nothing is written";
                }
            }
        }
    }
    std::vector<uint8_t> tile(18);
    EXPECT_FALSE(input.readTile(-1, 0, 0, tile.data()));
}

TEST(IffInputTest, AWrittenHeaderWithTilesAppendedReadsBack) {
    ScratchDir dir;
    const std::string path = dir / "written.iff";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    IffHeader h;
    h.width = 2;
    h.height = 1;
    h.channels = 4;
    h.pixelBits = 8;
    h.tiles = 1;
    h.compression = IffHeader::kRunLength;
    h.x = 3;
    h.y = 4;
    ASSERT_TRUE(writeIffHeader(h, file));
    // FOR4, size, CIMG, then the 32-byte header chunk.
    EXPECT_EQ(52, h.bitmapStart);
    // These are 8 bytes for two RGBA pixels, the raw size, so the tile is read as raw although the
    // header names run-length coding.
    const std::string tile = IffTileChunk(0, 0, 1, 0, IffRawTileData({{1, 2, 3, 4}, {5, 6, 7, 8}}, 1));
    ASSERT_EQ(tile.size(), std::fwrite(tile.data(), 1, tile.size(), file));
    // Closing flushes the buffered bytes, which must be on disk before the input opens the same
    // path.
    std::fclose(file);

    IffInput input;
    ImageDescription d;
    ASSERT_TRUE(input.open(path.c_str(), d));
    EXPECT_EQ(3, d.x);
    EXPECT_EQ(4, d.y);
    EXPECT_EQ(4, d.channels);
    // The writer reported 52, where the bitmap form starts. The reader reports the place after
    // that form's name, size and type, 12 bytes further on, where the first tile chunk stands.
    EXPECT_EQ(64, input.header().bitmapStart);
    ASSERT_NE(nullptr, d.findImageAttribute("compression", kImageTypeString));
    EXPECT_EQ((std::vector<uint32_t>{0x01020304u, 0x05060708u}), pixelsOf(input));
}
