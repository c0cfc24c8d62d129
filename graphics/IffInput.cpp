// IffInput: chunk walking, header reading and tile decoding of IFF images.
#include "graphics/IffInput.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads tiled IFF images from a byte buffer that holds the whole file, and writes the opening
// chunks of such a file. open and openBytes set the buffer, then describe has readHeader walk the
// chunks and note where the tiles begin and how large the first one is. Pixels are decoded later:
// the first readTile or readPixels calls readImage, which decodes the tiles into one image, turns
// it top row first and keeps it for later calls. Chunk walking rests on readChunk and afterChunk,
// which measure against the byte count of the buffer.
constexpr uint32_t makeTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

// Tags are packed with the first letter in the highest byte, the order be32 reads, so a tag from
// the file compares as one integer: FOR4 is 0x464F5234.
constexpr uint32_t kTagForm = makeTag("FOR4");
constexpr uint32_t kTagImage = makeTag("CIMG");
constexpr uint32_t kTagHeader = makeTag("TBHD");
constexpr uint32_t kTagAuthor = makeTag("AUTH");
constexpr uint32_t kTagDate = makeTag("DATE");
constexpr uint32_t kTagBitmap = makeTag("TBMP");
constexpr uint32_t kTagTile = makeTag("RGBA");

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormTypeBytes = 4;
// A tile chunk's data begins with xmin, ymin, xmax and ymax.
constexpr size_t kTileCornerBytes = 8;
// The short form ends after the compression field; the long one adds 8 bytes for the x and y
// origin.
constexpr uint32_t kShortHeaderBytes = 24;
constexpr uint32_t kLongHeaderBytes = 32;

constexpr uint32_t kFlagRgb = 1;
constexpr uint32_t kFlagAlpha = 2;
constexpr uint32_t kFlagDepth = 4;

// Run-length packets: the low 7 bits give the count less one; bit 7 marks a repeated byte.
constexpr uint8_t kRunRepeat = 0x80;
// Control byte 0x82 means one value repeated 3 times, 0x02 means 3 literal bytes follow; the
// longest packet covers 128 bytes.
constexpr uint8_t kRunCountMask = 0x7F;

constexpr size_t kReadStep = 64 * 1024;

// Each byte is widened to uint32_t before the shift, because a byte of 0x80 or more shifted by 24
// as a signed int would overflow.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool isLittleEndianHost() {
    const uint16_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Writes the bytes of a planar run-length stream to their pixels: plane after plane (the last
// channel first; for 16-bit channels the high bytes of all channels, then the low bytes), each
// plane row after row of the tile.
class PlaneSink {
public:
    PlaneSink(uint8_t* image, int imageWidth, int channels, int channelBytes, int xmin, int ymin, int tileWidth,
              int tileHeight)
        : image(image), imageWidth(imageWidth), channels(channels), channelBytes(channelBytes), xmin(xmin),
          ymin(ymin), tileWidth(tileWidth), tileHeight(tileHeight), highByteOffset(isLittleEndianHost() ? 1 : 0) {}

    // Stores the next byte of the stream and moves the cursor. For 8-bit RGBA, plane 0 fills
    // channel 3 and plane 3 fills channel 0. For 16-bit RGB, planes 0 to 2 are high bytes and 3 to
    // 5 low bytes, so plane 4 is the low byte of channel 1. Nothing here checks the end of the
    // tile: the caller must not put more bytes than the tile holds.
    void put(uint8_t value) {
        const int planeChannel = plane % channels;
        const int channel = channels - 1 - planeChannel;
        int offset = channel * channelBytes;
        if (channelBytes == 2)
            offset += plane < channels ? highByteOffset : 1 - highByteOffset;
        const size_t pixel = size_t(ymin + y) * size_t(imageWidth) + size_t(xmin + x);
        image[pixel * size_t(channels * channelBytes) + size_t(offset)] = value;
        if (++x == tileWidth) {
            x = 0;
            if (++y == tileHeight) {
                y = 0;
                ++plane;
            }
        }
    }

private:
    uint8_t* image;
    int imageWidth, channels, channelBytes, xmin, ymin, tileWidth, tileHeight;
    int highByteOffset;
    // Cursor within the tile: x runs fastest, then y, then plane.
    int plane = 0, x = 0, y = 0;
};

bool writeBytes(FILE* file, const void* data, size_t n) { return std::fwrite(data, 1, n, file) == n; }

// Shifting the bytes out one by one gives big-endian output whatever the host's byte order.
bool writeBe32(FILE* file, uint32_t value) {
    const uint8_t b[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return writeBytes(file, b, 4);
}

bool writeBe16(FILE* file, uint16_t value) {
    const uint8_t b[2] = {uint8_t(value >> 8), uint8_t(value)};
    return writeBytes(file, b, 2);
}

}  // namespace

IffInput::~IffInput() { close(); }

// The format must contain exactly one %s, for the file name. Callers report before they call
// close, which clears that name.
void IffInput::report(const char* format) const { std::fprintf(stderr, format, fileName.cStr()); }

// Returns the object to its unopened state, so that it can be opened again. Only memory read by
// readFile belongs to fileBytes and is freed; a buffer given to openBytes is merely forgotten.
bool IffInput::close() {
    fileName.makeNull();
    fileBytes.reset();
    bytes = nullptr;
    byteCount = 0;
    iffHeader = IffHeader();
    decoded.reset();
    imageDescription = ImageDescription();
    return true;
}

// Reads to the end in growing steps without asking for the file's size first. The result is false
// only when the file does not open; a read error or lack of memory shows up as a byte count of 0.
bool IffInput::readFile(const char* name) {
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return false;
    size_t capacity = 0;
    size_t size = 0;
    uint8_t* buffer = nullptr;
    bool ok = true;
    for (;;) {
        // Growing a full buffer before the read keeps the requested length above zero, so a result
        // of 0 from fread can only mean end of file or an error. The capacity goes from 65536 to
        // 131072 and so on.
        if (size == capacity) {
            const size_t grown = capacity == 0 ? kReadStep : capacity * 2;
            // A failed realloc leaves the old block valid; buffer still points to it, and
            // fileBytes takes it over below so that it is freed.
            uint8_t* bigger = static_cast<uint8_t*>(std::realloc(buffer, grown));
            if (bigger == nullptr) {
                ok = false;
                break;
            }
            buffer = bigger;
            capacity = grown;
        }
        const size_t got = std::fread(buffer + size, 1, capacity - size, file);
        size += got;
        if (got == 0) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    fileBytes.reset(buffer);
    bytes = buffer;
    // A file that cannot be read whole is read as an empty one, whose header is missing.
    byteCount = ok ? size : 0;
    return true;
}

bool IffInput::open(const char* name, ImageDescription& description) {
    close();
    fileName = name;
    if (!readFile(name)) {
        report("Could not open file \"%s\"");
        close();
        return false;
    }
    return describe(description);
}

bool IffInput::openBytes(const char* name, const uint8_t* data, size_t size, ImageDescription& description) {
    close();
    fileName = name;
    bytes = data;
    byteCount = data != nullptr ? size : 0;
    return describe(description);
}

// Turns the parsed header into the caller's description and keeps a copy, whose tile size readTile
// uses later. On failure the input is closed, but description is left untouched.
bool IffInput::describe(ImageDescription& description) {
    if (!readHeader()) {
        report("\"%s\": could not read iff header");
        close();
        return false;
    }
    ImageDescription d;
    d.width = int(iffHeader.width);
    d.height = int(iffHeader.height);
    d.channels = iffHeader.channels;
    d.format = ImageAttributeType(iffHeader.pixelBits == 8 ? ImageAttributeType::kUInt8 : ImageAttributeType::kUInt16);
    d.setDefaultChannelNames();
    d.x = d.fullX = int(iffHeader.x);
    d.y = d.fullY = int(iffHeader.y);
    d.fullWidth = d.width;
    d.fullHeight = d.height;
    d.tileWidth = iffHeader.tileWidth;
    d.tileHeight = iffHeader.tileHeight;
    d.tileDepth = 1;
    // The tile size is still 0 when findFirstTile met no usable tile.
    if (d.tileWidth == 0 || d.tileHeight == 0) {
        report("\"%s\": wrong tile size");
        close();
        return false;
    }
    if (iffHeader.compression == IffHeader::kRunLength) {
        const char* rle = "rle";
        d.setAttribute("compression", kImageTypeString, &rle);
    }
    if (iffHeader.author.length() > 0) {
        const char* author = iffHeader.author.cStr();
        d.setAttribute("Artist", kImageTypeString, &author);
    }
    if (iffHeader.date.length() > 0) {
        const char* date = iffHeader.date.cStr();
        d.setAttribute("DateTime", kImageTypeString, &date);
    }
    imageDescription = d;
    description = d;
    return true;
}

// Reads the tag and size at position without moving it; callers advance with afterChunk. The size
// is taken as the file states it, so the data may run past the end and callers must check. On
// success start is at most byteCount, which keeps the subtraction byteCount - chunk.start from
// wrapping elsewhere.
bool IffInput::readChunk(size_t& position, Chunk& chunk) const {
    // The first test must precede the subtraction, which would wrap for the position past the end
    // that afterChunk can return.
    if (position > byteCount || byteCount - position < kChunkHeaderBytes)
        return false;
    chunk.tag = be32(bytes + position);
    chunk.size = be32(bytes + position + 4);
    chunk.start = position + kChunkHeaderBytes;
    return true;
}

size_t IffInput::afterChunk(const Chunk& chunk) const {
    // Chunk data is padded to a multiple of 4, so a size of 5 takes up 8 bytes. The sum is done in
    // 64 bits because a size near the 32-bit limit would wrap to a small number and send the walk
    // backwards or in circles.
    const uint64_t padded = (uint64_t(chunk.size) + 3) & ~uint64_t(3);
    // Past the end of the file means there is no further chunk.
    return padded > byteCount - chunk.start ? byteCount + 1 : chunk.start + size_t(padded);
}

// Works in three stages over one moving position: find the image form, find the header chunk
// inside it, then collect author and date until the bitmap form turns up. Running out of chunks at
// any stage gives false, so a file without a bitmap form is refused. Author and date chunks placed
// before the header chunk are passed over.
bool IffInput::readHeader() {
    size_t position = 0;
    Chunk chunk{};
    // The image form, among the top-level chunks. Its contents are read in sequence to the end of
    // the file, so a form whose size was never filled in is read as well.
    for (;;) {
        if (!readChunk(position, chunk))
            return false;
        if (chunk.tag == kTagForm && byteCount - chunk.start >= kFormTypeBytes &&
            be32(bytes + chunk.start) == kTagImage) {
            // Steps into the form, to the first chunk it contains, whereas afterChunk would jump
            // over the whole form.
            position = chunk.start + kFormTypeBytes;
            break;
        }
        position = afterChunk(chunk);
    }
    do {
        if (!readChunk(position, chunk))
            return false;
        // position moves on before the tag is tested, so when the loop ends chunk still describes
        // the header while position already points behind it.
        position = afterChunk(chunk);
    } while (chunk.tag != kTagHeader);
    if ((chunk.size != kShortHeaderBytes && chunk.size != kLongHeaderBytes) || byteCount - chunk.start < chunk.size)
        return false;
    // Bytes 8 to 11 of the header are not read; writeIffHeader stores two 16-bit ones there.
    const uint8_t* p = bytes + chunk.start;
    IffHeader& h = iffHeader;
    h.width = be32(p);
    h.height = be32(p + 4);
    const uint32_t flags = be32(p + 12);
    const uint16_t wideChannels = be16(p + 16);
    h.tiles = be16(p + 18);
    h.compression = be32(p + 20);
    if (chunk.size == kLongHeaderBytes) {
        h.x = be32(p + 24);
        h.y = be32(p + 28);
    }
    if (h.tiles == 0 || h.compression > IffHeader::kRunLength || !BgImageSizeIsValid(h.width, h.height))
        return false;
    // Colour flags win over depth: flags 1 gives 3 channels, 2 gives 1, 3 gives 4, and 7 also
    // gives 4 with the depth bit ignored.
    if ((flags & (kFlagRgb | kFlagAlpha)) != 0) {
        h.channels = ((flags & kFlagRgb) != 0 ? 3 : 0) + ((flags & kFlagAlpha) != 0 ? 1 : 0);
        h.pixelBits = wideChannels != 0 ? 16 : 8;
    } else if ((flags & kFlagDepth) != 0) {
        h.channels = 1;
        h.pixelBits = 32;
    } else {
        return false;
    }
    for (;;) {
        if (!readChunk(position, chunk))
            return false;
        // A text chunk may claim more than the file holds, so strnlen is limited to the bytes that
        // are there; the text also ends at its first zero byte.
        const size_t available = std::min<size_t>(chunk.size, byteCount - chunk.start);
        if (chunk.tag == kTagAuthor || chunk.tag == kTagDate) {
            const char* text = reinterpret_cast<const char*>(bytes + chunk.start);
            const BtStr value(text, int(strnlen(text, available)));
            (chunk.tag == kTagAuthor ? h.author : h.date) = value;
        } else if (chunk.tag == kTagForm && byteCount - chunk.start >= kFormTypeBytes &&
                   be32(bytes + chunk.start) == kTagBitmap) {
            h.bitmapStart = int64_t(chunk.start + kFormTypeBytes);
            findFirstTile();
            return true;
        }
        position = afterChunk(chunk);
    }
}

// Requires the 8 corner bytes both in the chunk's stated size and in the file. The outputs are
// written only on success.
bool IffInput::tileCorners(const Chunk& chunk, int* xmin, int* ymin, int* xmax, int* ymax) const {
    if (chunk.size < kTileCornerBytes || byteCount - chunk.start < kTileCornerBytes)
        return false;
    const uint8_t* p = bytes + chunk.start;
    *xmin = be16(p);
    *ymin = be16(p + 2);
    *xmax = be16(p + 4);
    *ymax = be16(p + 6);
    return true;
}

// Corners are inclusive, so xmax may be at most width - 1. They come from unsigned 16-bit values,
// which makes the casts to uint32_t harmless.
bool IffInput::tileInImage(int xmin, int ymin, int xmax, int ymax) const {
    return xmin <= xmax && uint32_t(xmax) < iffHeader.width && ymin <= ymax && uint32_t(ymax) < iffHeader.height;
}

bool IffInput::tileBounds(const Chunk& chunk, int* xmin, int* ymin, int* xmax, int* ymax) const {
    return tileCorners(chunk, xmin, ymin, xmax, ymax) && tileInImage(*xmin, *ymin, *xmax, *ymax);
}

void IffInput::findFirstTile() {
    size_t position = size_t(iffHeader.bitmapStart);
    Chunk chunk{};
    for (int i = 0; i < iffHeader.tiles && readChunk(position, chunk); ++i) {
        int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        if (chunk.tag == kTagTile && tileBounds(chunk, &xmin, &ymin, &xmax, &ymax)) {
            // Both corners belong to the tile: xmin 0 and xmax 63 make a width of 64.
            iffHeader.tileWidth = uint16_t(xmax - xmin + 1);
            iffHeader.tileHeight = uint16_t(ymax - ymin + 1);
            return;
        }
        position = afterChunk(chunk);
    }
}

// Decodes one tile into its place in the full image, rows still in file order. A chunk that the
// file cuts short counts as broken even if its corners lie outside the image, since that test
// comes first.
IffInput::TileResult IffInput::decodeTile(const Chunk& chunk, uint8_t* image) const {
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!tileCorners(chunk, &xmin, &ymin, &xmax, &ymax) || byteCount - chunk.start < chunk.size)
        return TileResult::kBroken;
    if (!tileInImage(xmin, ymin, xmax, ymax))
        return TileResult::kOutside;
    const int channels = iffHeader.channels;
    const int channelBytes = iffHeader.pixelBits / 8;
    const int tileWidth = xmax - xmin + 1;
    const int tileHeight = ymax - ymin + 1;
    const size_t pixelBytes = size_t(channels * channelBytes);
    // 64-bit arithmetic, as the corners alone allow a tile of 65536 x 65536 pixels.
    const uint64_t tileBytes = uint64_t(tileWidth) * uint64_t(tileHeight) * pixelBytes;
    const uint8_t* in = bytes + chunk.start + kTileCornerBytes;
    const uint8_t* end = bytes + chunk.start + chunk.size;
    const size_t width = iffHeader.width;

    // The size of the chunk, not the header's compression field, decides how the tile is read. An
    // 8-bit RGB tile of 64 x 64 needs 12288 bytes, so a chunk of 12296 or more is raw and a
    // smaller one is run-length encoded.
    if (uint64_t(chunk.size) >= tileBytes + kTileCornerBytes) {
        // Raw: each pixel's channels in reverse order; 16-bit values big-endian.
        for (int y = 0; y < tileHeight; ++y) {
            uint8_t* row = image + (size_t(ymin + y) * width + size_t(xmin)) * pixelBytes;
            for (int x = 0; x < tileWidth; ++x) {
                uint8_t* pixel = row + size_t(x) * pixelBytes;
                for (int j = 0; j < channels; ++j) {
                    const int channel = channels - 1 - j;
                    if (channelBytes == 1) {
                        pixel[channel] = *in++;
                    } else {
                        // be16 yields the value in host order, and memcpy stores it without asking
                        // for an aligned address.
                        const uint16_t value = be16(in);
                        in += 2;
                        std::memcpy(pixel + channel * 2, &value, 2);
                    }
                }
            }
        }
        return TileResult::kDecoded;
    }

    PlaneSink sink(image, int(width), channels, channelBytes, xmin, ymin, tileWidth, tileHeight);
    uint64_t written = 0;
    // written equals the number of bytes put so far. Bytes left in the chunk once the tile is full
    // are ignored.
    while (written < tileBytes) {
        if (in == end)
            return TileResult::kBroken;
        const uint8_t control = *in++;
        const size_t count = size_t(control & kRunCountMask) + 1;
        // Testing the whole packet before its first put is what keeps the sink inside the tile and
        // the image.
        if (written + count > tileBytes)
            return TileResult::kBroken;
        if ((control & kRunRepeat) != 0) {
            if (in == end)
                return TileResult::kBroken;
            const uint8_t value = *in++;
            for (size_t i = 0; i < count; ++i)
                sink.put(value);
        } else {
            if (size_t(end - in) < count)
                return TileResult::kBroken;
            for (size_t i = 0; i < count; ++i)
                sink.put(*in++);
        }
        written += count;
    }
    return TileResult::kDecoded;
}

// Works on a local image that becomes decoded only after complete success, so a failure leaves no
// partial picture behind and the next call starts again.
bool IffInput::readImage() {
    if (decoded != nullptr)
        return true;
    if (bytes == nullptr || iffHeader.tiles == 0)
        return false;
    if (iffHeader.pixelBits != 8 && iffHeader.pixelBits != 16) {
        report("\"%s\": unsupported number of bits per pixel for tile");
        return false;
    }
    const size_t rowBytes = size_t(iffHeader.width) * iffHeader.channels * (iffHeader.pixelBits / 8);
    const size_t height = iffHeader.height;
    // calloc clears the image, so pixels that no tile covers stay 0.
    Bytes image(static_cast<uint8_t*>(std::calloc(height, rowBytes)));
    if (image == nullptr) {
        report("\"%s\": not enough memory for the iff image");
        return false;
    }
    size_t position = size_t(iffHeader.bitmapStart);
    Chunk chunk{};
    // Only decoded tiles advance done; other chunks and tiles outside the image do not. With too
    // few tiles the walk reaches the end of the file and fails in readChunk.
    for (int done = 0; done < iffHeader.tiles;) {
        if (!readChunk(position, chunk)) {
            report("\"%s\": could not read iff tile");
            return false;
        }
        position = afterChunk(chunk);
        if (chunk.tag != kTagTile)
            continue;
        switch (decodeTile(chunk, image.get())) {
        case TileResult::kDecoded:
            ++done;
            break;
        case TileResult::kOutside:
            break;
        case TileResult::kBroken:
            report("\"%s\": could not read iff tile");
            return false;
        }
    }
    // The file's rows run from the bottom up; the decoded image holds the top row first.
    for (size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.get() + top * rowBytes;
        std::swap_ranges(a, a + rowBytes, image.get() + bottom * rowBytes);
    }
    decoded = std::move(image);
    return true;
}

// x and y are pixel positions in the image, not tile numbers. At the right edge a tile is cut:
// with width 100, tile width 64 and x = 64, 36 pixels per row are copied while the rows in data
// stay 64 pixels apart, and the other 28 are left as they were.
bool IffInput::readTile(int x, int y, int, void* data) {
    if (!readImage() || x < 0 || y < 0)
        return false;
    const ImageDescription& d = imageDescription;
    const size_t pixelBytes = size_t(iffHeader.channels) * (iffHeader.pixelBits / 8);
    const int lastRow = std::min(d.height, y + d.tileHeight);
    const int lastColumn = std::min(d.width, x + d.tileWidth);
    // A column past the right edge copies nothing and still succeeds; without this return the
    // negative difference would become a huge size_t below.
    if (lastColumn <= x)
        return true;
    const size_t copyBytes = size_t(lastColumn - x) * pixelBytes;
    for (int row = y; row < lastRow; ++row) {
        const uint8_t* from = decoded.get() + (size_t(row) * size_t(d.width) + size_t(x)) * pixelBytes;
        uint8_t* to = static_cast<uint8_t*>(data) + size_t(row - y) * size_t(d.tileWidth) * pixelBytes;
        std::memcpy(to, from, copyBytes);
    }
    return true;
}

uint32_t* IffInput::readPixels(int* width, int* height, BgAllocatePixelsFunction allocate, void* userData) {
    if (!readImage())
        return nullptr;
    const int w = int(iffHeader.width);
    const int h = int(iffHeader.height);
    uint32_t* pixels = allocate(size_t(w) * size_t(h), userData);
    if (pixels == nullptr)
        return nullptr;
    const int channels = iffHeader.channels;
    const int channelBytes = iffHeader.pixelBits / 8;
    const size_t pixelBytes = size_t(channels * channelBytes);
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = decoded.get() + size_t(row) * size_t(w) * pixelBytes;
        // The decoded image has the top row first and the result the bottom row first: with h = 3,
        // row 0 goes to row 2.
        uint32_t* to = pixels + size_t(h - 1 - row) * size_t(w);
        for (int column = 0; column < w; ++column, from += pixelBytes) {
            // Channels the image lacks keep 0xFF, which makes RGB pixels opaque.
            uint32_t c[4] = {0xFF, 0xFF, 0xFF, 0xFF};
            for (int k = 0; k < channels && k < 4; ++k) {
                if (channelBytes == 1) {
                    c[k] = from[k];
                } else {
                    uint16_t value = 0;
                    std::memcpy(&value, from + 2 * k, 2);
                    c[k] = value >> 8;
                }
            }
            // An image of alpha alone is white under its alpha.
            if (channels == 1) {
                c[3] = c[0];
                c[0] = 0xFF;
            }
            // Red 0x11, green 0x22 and blue 0x33 without alpha give 0x112233FF.
            to[column] = c[0] << 24 | c[1] << 16 | c[2] << 8 | c[3];
        }
    }
    *width = w;
    *height = h;
    return pixels;
}

// The reader and its buffers are released on return; the pixels outlive it because they come from
// allocate.
uint32_t* BtReadIffImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                         void* userData) {
    IffInput input;
    ImageDescription description;
    if (!input.open(path, description))
        return nullptr;
    return input.readPixels(width, height, allocate, userData);
}

bool writeIffHeader(IffHeader& header, FILE* file) {
    const uint32_t flags = header.channels == 3 ? kFlagRgb : kFlagRgb | kFlagAlpha;
    const uint16_t wideChannels = header.pixelBits == 8 ? 0 : 1;
    // The chain stops at the first failed write. Both forms get size 0, which readHeader accepts
    // because it steps into them without using their size.
    const bool ok = writeBe32(file, kTagForm) && writeBe32(file, 0) && writeBe32(file, kTagImage) &&
                    writeBe32(file, kTagHeader) && writeBe32(file, kLongHeaderBytes) &&
                    writeBe32(file, header.width) && writeBe32(file, header.height) && writeBe16(file, 1) &&
                    writeBe16(file, 1) && writeBe32(file, flags) && writeBe16(file, wideChannels) &&
                    writeBe16(file, header.tiles) && writeBe32(file, header.compression) &&
                    writeBe32(file, header.x) && writeBe32(file, header.y);
    if (!ok)
        return false;
    const long position = std::ftell(file);
    if (position < 0)
        return false;
    // This is the offset of the bitmap form itself, 52 when writing began at the start of the
    // file. readHeader records the place behind the form's 12 opening bytes instead, which would
    // be 64.
    header.bitmapStart = position;
    return writeBe32(file, kTagForm) && writeBe32(file, 0) && writeBe32(file, kTagBitmap);
}
