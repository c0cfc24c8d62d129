// IffFiles: builds IFF image files byte by byte from the format's description, for tests and seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One chunk: the 4-character tag, the 32-bit big-endian size of data, data, padding to 4 bytes.
std::string IffChunk(const char* tag, const std::string& data);
/// A chunk of data with a size field of its own choosing (for broken files); no padding.
std::string IffChunkWithSize(const char* tag, uint32_t size, const std::string& data);
/// A "FOR4" chunk of the given form type holding contents.
std::string IffForm(const char* type, const std::string& contents);
/// Big-endian numbers.
std::string IffBe32(uint32_t value);
std::string IffBe16(uint16_t value);

/// The fields of a header chunk ("TBHD").
struct IffTestHeader {
    uint32_t width = 0, height = 0;
    /// Bit 0 RGB, bit 1 alpha, bit 2 depth.
    uint32_t flags = 1;
    /// 0 for 8-bit channels, else 16-bit.
    uint16_t wideChannels = 0;
    uint16_t tiles = 1;
    uint32_t compression = 0;
    /// 32 bytes with origin, else 24 bytes without.
    bool withOrigin = false;
    uint32_t x = 0, y = 0;
};
std::string IffHeaderChunk(const IffTestHeader& header);

/// Channel values of the pixels of a tile, row after row from its bottom row, each pixel's
/// channels in R, G, B, A order (8-bit values below 256).
using IffTileValues = std::vector<std::vector<uint16_t>>;

/// Raw tile data: each pixel's channels in reverse order, 16-bit values big-endian.
std::string IffRawTileData(const IffTileValues& pixels, int channelBytes);
/// Planar tile data before run-length encoding: one plane per channel, the last channel first;
/// for 16-bit channels the high bytes of all channels, then the low bytes.
std::string IffPlanarTileData(const IffTileValues& pixels, int channelBytes);
/// Run-length packets of bytes: repeated runs of 2 or more, literal packets otherwise.
std::string IffRunLengthEncode(const std::string& bytes);
/// An "RGBA" chunk: xmin, ymin, xmax, ymax and data.
std::string IffTileChunk(int xmin, int ymin, int xmax, int ymax, const std::string& data);

/// How IffImageFile stores its tiles.
enum class IffTileCoding { kRaw, kRunLength };

/// A whole file: a "CIMG" form with the header and a "TBMP" form of the image cut into tiles of
/// tileWidth × tileHeight from the bottom left. rgba gives, per pixel (column, row from the
/// bottom), its channel values in R, G, B, A order; only the first channels are used.
std::string IffImageFile(const IffTestHeader& header, int tileWidth, int tileHeight, IffTileCoding coding,
                         std::vector<uint16_t> (*rgba)(int column, int row));
