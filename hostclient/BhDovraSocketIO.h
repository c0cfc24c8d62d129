// BhDovraSocketIO: the socket primitives of the camera-server protocol: exact reads, skips, framed writes.
#pragma once

#include <cstdint>

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// skipBytes drops the bytes in chunks of this size.
constexpr int kSkipChunkBytes = 1024;

/// Reads until n bytes have arrived, repeating reads that return 0; false as soon as a read
/// returns -1 (what arrived before stays in buffer). n of 0 or less reads nothing and is true.
/// With a deadline the first byte received starts it, every later read waits only for the time it
/// leaves (readWithin), and once it has passed with bytes still missing the read fails.
bool readSocketBytes(BhSocketInterface& socket, void* buffer, int n, BhArrivalDeadline* deadline = nullptr);

/// Reads pieces of what is missing to most bytes until at least least bytes (at most most) have
/// arrived, each piece as readSocketPiece reads it, so a reply is taken whole however the stream
/// cuts it, and no longer than the deadline allows once a byte is in. The count held: least or more,
/// fewer when a read failed or the deadline passed first (what arrived stays in buffer).
int readSocketAtLeast(BhSocketInterface& socket, void* buffer, int least, int most,
                      BhArrivalDeadline* deadline = nullptr);

/// One read of up to n bytes as readSocketBytes makes them: the count, 0 when nothing came; -1 when
/// the read failed or the deadline has passed. A count above 0 starts the deadline.
int readSocketPiece(BhSocketInterface& socket, void* buffer, int n, BhArrivalDeadline* deadline = nullptr);

/// One byte, reading until it arrives; 0 when a read fails.
int readSocketByte(BhSocketInterface& socket);
/// A big-endian 16-bit value, 0..65535; -1 when a read fails. The deadline as for readSocketBytes.
int readSocketUShort(BhSocketInterface& socket, BhArrivalDeadline* deadline = nullptr);
/// A big-endian 32-bit value as a signed int; -1 when a read fails (and for the value -1).
int32_t readSocketInt32(BhSocketInterface& socket);

/// Reads until n bytes have arrived; when a read fails pushes the error "Socket read error." onto
/// status and stops. The deadline as for readSocketBytes.
void readFully(BhSocketInterface& socket, void* buffer, int n, BtExceptionHandler& status,
               BhArrivalDeadline* deadline = nullptr);
/// Reads and drops n bytes in chunks of at most kSkipChunkBytes through readFully, so a failed
/// chunk, the last one included, pushes "Socket read error." and ends the skip; an error already
/// on status before the call does not stop it. The deadline as for readSocketBytes.
void skipBytes(BhSocketInterface& socket, int n, BtExceptionHandler& status, BhArrivalDeadline* deadline = nullptr);

/// Writes one message: the text's length as 32 bits big-endian, then the text, in one buffer with
/// repeated writes (0 repeats, a negative count fails). False when a write fails (part of the
/// message may have gone out) and, without writing anything, when text is null or longer than
/// kMaxMessageBytes, which no reader of the protocol accepts.
bool writeLengthPrefixed(BhSocketInterface& socket, const BtStr& text);
/// Writes kMessagePrefix, then writeLengthPrefixed; two separate writes. Nothing for a text that
/// writeLengthPrefixed refuses (false).
bool sendMessage(BhSocketInterface& socket, const BtStr& text);
/// Writes kCommandPrefix, then writeLengthPrefixed; two separate writes. Nothing for a text that
/// writeLengthPrefixed refuses (false).
bool sendCommand(BhSocketInterface& socket, const BtStr& text);
/// Reads one message with a JSonReceiver (blocking): the text; "" for a message of length 0; null
/// when the connection failed, ended or timed out before the whole message arrived, when the
/// deadline (as for readSocketBytes) passed first, or when the message announced a refused length
/// (the connection is then ended, see JSonReceiver).
BtStr receiveMessage(BhSocketInterface& socket, BhArrivalDeadline* deadline = nullptr);

}  // namespace BhDovraProtocol
