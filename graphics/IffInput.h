// IffInput: the reader of tiled IFF images: a CIMG form with a header and RGBA tiles, raw or
// run-length encoded; BtReadIffImage turns one into 32-bit pixel words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graphics/BgImagePixels.h"
#include "graphics/ImageInput.h"
#include "toolkit/BtStr.h"

/// The contents of an IFF header chunk ("TBHD") and where the image's tiles begin.
struct IffHeader {
    /// Image origin; 0 when the header chunk is 24 bytes long.
    uint32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    /// kNoCompression or kRunLength.
    uint32_t compression = 0;
    /// Bits per channel: 8 or 16 for colour images, 32 for a depth image.
    uint8_t pixelBits = 0;
    /// 3 (RGB), 4 (RGBA), 1 (alpha alone, or depth).
    uint8_t channels = 0;
    uint16_t tiles = 0;
    /// The size of the first tile.
    uint16_t tileWidth = 0, tileHeight = 0;
    /// The texts of the "AUTH" and "DATE" chunks.
    BtStr author, date;
    /// The file offset where the "TBMP" form's tiles begin.
    int64_t bitmapStart = 0;

    static constexpr uint32_t kNoCompression = 0;
    static constexpr uint32_t kRunLength = 1;
};

/// Reads one IFF image, kept whole in memory: open reads the header, readImage decodes every
/// tile into an image of width × height pixels of channels × pixelBits / 8 bytes (16-bit values
/// in host byte order), top row first. Every failure writes one message, formatted with the file
/// name and without a final line break, to standard error and gives false.
class IffInput : public ImageInput {
public:
    IffInput() = default;
    IffInput(const IffInput&) = delete;
    IffInput& operator=(const IffInput&) = delete;
    ~IffInput() override;

    /// Reads the file (mode "rb") and its header, and describes the image: size, origin, channels
    /// (formats unsigned 8-bit, or 16-bit otherwise, with the default names), the first tile's
    /// size and the attributes "compression" ("rle" for run-length encoding), "Artist" and
    /// "DateTime" (when the file gives them). A file that does not open, a broken or unsupported
    /// header (no tiles, unknown compression or channels, a width or height outside 1 to
    /// kBgMaxImageSide) or a first tile of no size gives false, and the input is closed.
    bool open(const char* name, ImageDescription& description) override;
    /// open over a file image in memory, which must stay unchanged until close; name is used in
    /// the messages only.
    bool openBytes(const char* name, const uint8_t* bytes, size_t size, ImageDescription& description);
    /// Decodes the image when not yet done and copies rows y to min(height, y + tileHeight) - 1,
    /// columns x to min(width, x + tileWidth) - 1 into data (row stride tileWidth pixels). False
    /// when decoding fails or x or y is negative; z is not used.
    bool readTile(int x, int y, int z, void* data) override;
    /// Forgets the file, its name and the decoded image; true.
    bool close() override;

    /// Decodes every tile (once). An "RGBA" chunk whose corners lie outside the image is passed
    /// over and not counted among the header's tiles. False for channels of other than 8 or 16
    /// bits, too little memory, fewer tiles inside the image than the header announces, a tile
    /// chunk too short for its corners, a chunk that runs past the end of the file, or tile data
    /// that ends early or decodes past its tile.
    bool readImage();
    /// Decodes the image and fills pixels from allocate (width × height, userData), the bottom row
    /// first: each word red << 24 | green << 16 | blue << 8 | alpha from the high bytes of 16-bit
    /// values, alpha 0xFF without an alpha channel, and white for an image of alpha alone. Sets
    /// width and height and returns the pixels; null when decoding fails or allocate gives null.
    uint32_t* readPixels(int* width, int* height, BgAllocatePixelsFunction allocate, void* userData);

    /// The header read by open.
    const IffHeader& header() const { return iffHeader; }
    /// The decoded image; null until readImage has succeeded.
    const uint8_t* image() const { return decoded.get(); }

private:
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    using Bytes = std::unique_ptr<uint8_t, FreeBytes>;

    struct Chunk {
        uint32_t tag;
        uint32_t size;
        // Offset of the chunk's data.
        size_t start;
    };

    bool readFile(const char* name);
    bool describe(ImageDescription& description);
    bool readChunk(size_t& position, Chunk& chunk) const;
    size_t afterChunk(const Chunk& chunk) const;
    bool readHeader();
    void findFirstTile();
    // What became of a tile chunk: decoded, passed over as lying outside the image, or too
    // short or broken to read.
    enum class TileResult { kDecoded, kOutside, kBroken };

    // False when the chunk is too short to hold the corners.
    bool tileCorners(const Chunk& chunk, int* xmin, int* ymin, int* xmax, int* ymax) const;
    bool tileInImage(int xmin, int ymin, int xmax, int ymax) const;
    // The corners of a chunk that holds them and lies inside the image.
    bool tileBounds(const Chunk& chunk, int* xmin, int* ymin, int* xmax, int* ymax) const;
    TileResult decodeTile(const Chunk& chunk, uint8_t* image) const;
    void report(const char* format) const;

    BtStr fileName;
    Bytes fileBytes;
    const uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    IffHeader iffHeader;
    Bytes decoded;
};

/// Reads the IFF image at path into pixels from allocate (IffInput::readPixels) and sets width
/// and height; null when it cannot be read (the reason is on standard error) or allocate gives null.
uint32_t* BtReadIffImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                         void* userData);

/// Writes the start of an IFF image: a "FOR4" form (size 0) of type "CIMG" holding a 32-byte
/// "TBHD" chunk of the header (flags 1 for 3 channels and 3 otherwise, bytes 0 for 8-bit
/// channels and 1 otherwise, aspect 1:1); records the file position as bitmapStart; then a
/// "FOR4" form (size 0) of type "TBMP". False as soon as a write fails.
bool writeIffHeader(IffHeader& header, FILE* file);
