// BhDovraSegment: one run of bright pixels of a camera image, as the live-feature stream carries it.
#pragma once

#include <cstdint>

namespace BhDovraProtocol {

/// The pixels from column to column + length - 1 of one image row; on the wire three big-endian
/// 16-bit values in this order.
struct Segment {
    uint16_t row = 0;
    uint16_t column = 0;
    uint16_t length = 0;
};

}  // namespace BhDovraProtocol
