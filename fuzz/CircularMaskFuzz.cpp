// Fuzz target: the decoder of the circular-mask block; what decodes must encode and decode back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hostclient/BhDovraCircularMasks.h"

namespace {

typedef BtDArray<BtDArray<BhCircularMask> > Lists;

// Comparing bytes lets a NaN match its own copy, which == would refuse, and tells 0.0 from -0.0,
// which == would not.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sizes are compared before elements at both levels, so the indices taken from a are also valid in
// b.
bool sameLists(const Lists& a, const Lists& b) {
    if (a.size != b.size)
        return false;
    for (int i = 0; i < a.size; ++i) {
        if (a[i].size != b[i].size)
            return false;
        for (int k = 0; k < a[i].size; ++k) {
            if (!sameBits(a[i][k].x, b[i][k].x) || !sameBits(a[i][k].y, b[i][k].y) ||
                !sameBits(a[i][k].radius, b[i][k].radius))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    Lists lists;
    // Refused bytes are a normal outcome and end the run; only lists that decoded have to survive
    // the round trip.
    if (!BhDovraProtocol::decodeCircularMasks(data, data + size, lists))
        return 0;
    const BtDArray<unsigned char> block = BhDovraProtocol::encodeCircularMasks(lists);
    Lists again;
    // The size test comes first, so an empty block aborts without being decoded, even when the
    // lists are empty.
    if (block.size == 0 || !BhDovraProtocol::decodeCircularMasks(block.items, block.items + block.size, again) ||
        !sameLists(lists, again))
        std::abort();
    return 0;
}
