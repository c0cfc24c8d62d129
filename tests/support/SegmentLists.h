// SegmentLists: live-feature segment buffers written as {row, column, length} triples.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hostclient/BhDovraSegment.h"
#include "toolkit/BtDArray.h"

/// The runs in order, then the entry that ends the list (column 0xFFFF), as the live-feature
/// client keeps a frame.
inline BtDArray<BhDovraProtocol::Segment> segmentList(const std::vector<std::array<int, 3> >& runs) {
    BtDArray<BhDovraProtocol::Segment> list;
    for (const std::array<int, 3>& r : runs) {
        BhDovraProtocol::Segment s;
        s.row = static_cast<uint16_t>(r[0]);
        s.column = static_cast<uint16_t>(r[1]);
        s.length = static_cast<uint16_t>(r[2]);
        list.append(s);
    }
    BhDovraProtocol::Segment end;
    end.column = 0xFFFF;
    list.append(end);
    return list;
}
