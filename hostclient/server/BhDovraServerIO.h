// BhDovraServerIO: the byte writers of the server half: whole buffers, single values, timecode and compact glob bytes.
#pragma once

#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// Writes the n bytes with repeated writes (0 repeats, a negative count fails); false when a write
/// fails, part of the bytes may then have gone out. n of 0 or less writes nothing and is true.
bool writeBytes(BhSocketInterface& socket, const void* data, int n);
/// writeBytes of the low 8 bits of value.
bool writeByte(BhSocketInterface& socket, int value);
/// writeBytes of the low 16 bits of value, high byte first.
bool writeUShort(BhSocketInterface& socket, int value);

/// Puts kTimecodeBytes at p and advances it: 't' and the four parts, each its low 8 bits, so an
/// hour of -1 (no timecode) goes out as 255.
void putTimecode(unsigned char*& p, const BtTimecode& timecode);
/// A glob coordinate in the compact form: the integer part of value x 128 + 0.5, held to 0..65535
/// (NaN gives 0), so that coordinates outside the 16-bit range cannot wrap around.
int compactCoordinate(float value);
/// Puts the compact coordinates of (x, y) at p, 16 bits each, and advances it.
void putCompactGlob(unsigned char*& p, float x, float y);

}  // namespace BhDovraProtocol
