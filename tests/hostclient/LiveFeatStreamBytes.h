// LiveFeatStreamBytes: the bytes of live-feature frames that the tests of the frame reader and of
// the live-feature client send: segment lists, headers and image pixels.
#pragma once

#include <string>
#include <vector>

#include "tests/support/WireBytes.h"

namespace livefeattest {

/// One segment as a host sends it.
struct Span {
    int row;
    int column;
    int length;
};

/// A segment list: the count in 16 bits, then row, column and length of each span in 16 bits.
inline std::string segmentList(const std::vector<Span>& spans) {
    std::string bytes = wirebytes::u16(static_cast<int>(spans.size()));
    for (const Span& s : spans)
        bytes += wirebytes::u16(s.row) + wirebytes::u16(s.column) + wirebytes::u16(s.length);
    return bytes;
}

/// n spans inside a 1280 x 1024 image, different for each seed.
inline std::vector<Span> someSpans(int n, int seed = 0) {
    std::vector<Span> spans;
    for (int i = 0; i < n; ++i)
        spans.push_back({(i + seed) % 1024, (i * 7 + seed) % 1280, 1 + (i + seed) % 30});
    return spans;
}

/// A header frame: the count 0xFFFF, the length of bytes in one byte, then bytes.
inline std::string header(const std::string& bytes) {
    return wirebytes::u16(0xFFFF) + static_cast<char>(bytes.size()) + bytes;
}

/// n pixel bytes, different for each seed.
inline std::string pixels(int n, int seed) {
    std::string bytes(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((i * 13 + seed) & 0xFF);
    return bytes;
}

}  // namespace livefeattest
