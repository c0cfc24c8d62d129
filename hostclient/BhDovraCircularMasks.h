// BhDovraCircularMasks: the tagged byte block that carries the circular masks of all cameras of a host.
#pragma once

#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtDArray.h"

namespace BhDovraProtocol {

/// Largest number of cameras a block can name (its count is 16 bits).
constexpr int kMaxCircularMaskCameras = 65535;
/// Largest block the encoder writes; a host set reading a block's announced size refuses larger
/// ones.
constexpr int kMaxCircularMaskBlockBytes = 16 * 1024 * 1024;

/// The block of lists (one list per camera of the host, in camera order): the camera count as 16
/// bits, then per camera, when it has n > 0 circles, 'c', the record length 4 + 12 n, n and the
/// circles, and always '$'. Empty (size 0) when the lists cannot be sent: more than
/// kMaxCircularMaskCameras lists, or a block beyond kMaxCircularMaskBlockBytes.
BtDArray<unsigned char> encodeCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& lists);

/// Decodes the block in [start, end) into lists, which first gets exactly K lists (lists beyond K
/// are destroyed, new ones are empty); every camera's list is emptied before its section is read.
/// Records with tags other than 'c' and '$' are skipped by their length; several circle records of
/// one camera add up; bytes after the last camera are not looked at. True when all K sections were
/// read; false at the first truncation or inconsistent length, with the lists read until then
/// kept (the failing camera's list holds the circles read before the failure). Every bound is
/// checked by comparing lengths with the bytes left.
bool decodeCircularMasks(const unsigned char* start, const unsigned char* end,
                         BtDArray<BtDArray<BhCircularMask> >& lists);

}  // namespace BhDovraProtocol
