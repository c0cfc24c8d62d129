// IffFiles: IFF chunks, headers and tiles written from the format's description.
#include "tests/support/IffFiles.h"

#include <algorithm>

// Assembles IFF files as byte strings from the inside out. Pixel values become raw or planar
// run-length data, which is wrapped in tile chunks, then in a form of tiles, and finally in the
// outer form behind the header. Each wrapper takes its size from the finished string it is given,
// so contents must be complete before they are wrapped. The functions share no state.
std::string IffBe32(uint32_t value) {
    return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string IffBe16(uint16_t value) { return std::string{char(value >> 8), char(value)}; }

std::string IffChunkWithSize(const char* tag, uint32_t size, const std::string& data) {
    return std::string(tag, 4) + IffBe32(size) + data;
}

std::string IffChunk(const char* tag, const std::string& data) {
    std::string chunk = IffChunkWithSize(tag, uint32_t(data.size()), data);
    // The size field counts the data without this padding: 5 bytes of data get 3 zeros but a size
    // of 5. The outer remainder turns a padding of 4 into 0 when the data already fits.
    chunk.append((4 - data.size() % 4) % 4, '\0');
    return chunk;
}

std::string IffForm(const char* type, const std::string& contents) {
    // The form type is part of the data, so the size covers its 4 bytes as well.
    return IffChunk("FOR4", std::string(type, 4) + contents);
}

std::string IffHeaderChunk(const IffTestHeader& h) {
    std::string data = IffBe32(h.width) + IffBe32(h.height) + IffBe16(1) + IffBe16(1) + IffBe32(h.flags) +
                       IffBe16(h.wideChannels) + IffBe16(h.tiles) + IffBe32(h.compression);
    if (h.withOrigin)
        data += IffBe32(h.x) + IffBe32(h.y);
    return IffChunk("TBHD", data);
}

std::string IffRawTileData(const IffTileValues& pixels, int channelBytes) {
    std::string data;
    for (const std::vector<uint16_t>& pixel : pixels) {
        for (auto value = pixel.rbegin(); value != pixel.rend(); ++value) {
            if (channelBytes == 2)
                data += IffBe16(*value);
            else
                data += char(*value);
        }
    }
    return data;
}

std::string IffPlanarTileData(const IffTileValues& pixels, int channelBytes) {
    // The first pixel decides the number of planes, so every other pixel needs at least as many
    // channels.
    const int channels = pixels.empty() ? 0 : int(pixels[0].size());
    std::string data;
    for (int half = 0; half < channelBytes; ++half) {
        // For 16-bit channels the first pass shifts by 8 to take the high bytes and the second
        // takes the low bytes. 8-bit channels have one pass without a shift.
        const int shift = channelBytes == 2 && half == 0 ? 8 : 0;
        for (int channel = channels - 1; channel >= 0; --channel) {
            for (const std::vector<uint16_t>& pixel : pixels)
                data += char(pixel[size_t(channel)] >> shift);
        }
    }
    return data;
}

std::string IffRunLengthEncode(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i])
            ++run;
        if (run >= 2) {
            // The high bit marks a run and the low seven bits hold its length less one, which is
            // why runs end at 128. AAAB becomes 0x82 A, then 0x00 B.
            out += char(0x80 | (run - 1));
            out += bytes[i];
            i += run;
            continue;
        }
        size_t literal = 1;
        // A literal stops just before the next equal pair, so that the pair can start a run: ABCC
        // becomes 0x01 AB, then 0x81 C.
        while (i + literal < bytes.size() && literal < 128 &&
               !(i + literal + 1 < bytes.size() && bytes[i + literal] == bytes[i + literal + 1]))
            ++literal;
        out += char(literal - 1);
        out.append(bytes, i, literal);
        i += literal;
    }
    return out;
}

std::string IffTileChunk(int xmin, int ymin, int xmax, int ymax, const std::string& data) {
    return IffChunk("RGBA", IffBe16(uint16_t(xmin)) + IffBe16(uint16_t(ymin)) + IffBe16(uint16_t(xmax)) +
                                IffBe16(uint16_t(ymax)) + data);
}

std::string IffImageFile(const IffTestHeader& header, int tileWidth, int tileHeight, IffTileCoding coding,
                         std::vector<uint16_t> (*rgba)(int column, int row)) {
    // Only the RGB and alpha bits add channels: flags 3 gives four, and the depth bit adds none.
    const int channels = ((header.flags & 1) != 0 ? 3 : 0) + ((header.flags & 2) != 0 ? 1 : 0);
    const int channelBytes = header.wideChannels != 0 ? 2 : 1;
    std::string tiles;
    int count = 0;
    for (int ymin = 0; ymin < int(header.height); ymin += tileHeight) {
        for (int xmin = 0; xmin < int(header.width); xmin += tileWidth) {
            // Tile bounds are inclusive and cut at the image edge. A width of 10 with tiles of 4
            // gives columns 0 to 3, 4 to 7 and 8 to 9.
            const int xmax = std::min(int(header.width), xmin + tileWidth) - 1;
            const int ymax = std::min(int(header.height), ymin + tileHeight) - 1;
            IffTileValues pixels;
            for (int row = ymin; row <= ymax; ++row) {
                for (int column = xmin; column <= xmax; ++column) {
                    std::vector<uint16_t> value = rgba(column, row);
                    value.resize(size_t(channels));
                    pixels.push_back(value);
                }
            }
            const std::string data = coding == IffTileCoding::kRaw
                                         ? IffRawTileData(pixels, channelBytes)
                                         : IffRunLengthEncode(IffPlanarTileData(pixels, channelBytes));
            tiles += IffTileChunk(xmin, ymin, xmax, ymax, data);
            ++count;
        }
    }
    // The tile count is known only now, so it replaces the caller's value. The compression field
    // is written as given and does not follow from coding; the caller has to make the two agree.
    IffTestHeader withCount = header;
    withCount.tiles = uint16_t(count);
    return IffForm("CIMG", IffHeaderChunk(withCount) + IffForm("TBMP", tiles));
}
