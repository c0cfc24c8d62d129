// BhDovraSocketIO: the socket primitives of the camera-server protocol: exact reads, skips, framed writes.
#include "hostclient/BhDovraSocketIO.h"

#include <memory>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

namespace {

bool writeAll(BhSocketInterface& socket, const unsigned char* data, int n) {
    int written = 0;
    while (written < n) {
        // Each write goes on from the first byte not yet taken: if 4 of 10 bytes went out, the
        // next call offers the remaining 6 from data + 4.
        const int count = socket.write(data + written, static_cast<size_t>(n - written));
        if (count < 0)
            return false;
        written += count;
    }
    return true;
}

bool writePrefixed(BhSocketInterface& socket, unsigned char prefix, const BtStr& text) {
    // writeLengthPrefixed makes the same tests, but by then the prefix byte would be out, and the
    // peer would take whatever is sent next for the rest of that message.
    if (text.isNull() || text.length() > kMaxMessageBytes)
        return false;
    return writeAll(socket, &prefix, 1) && writeLengthPrefixed(socket, text);
}

}  // namespace

int readSocketPiece(BhSocketInterface& socket, void* buffer, int n, BhArrivalDeadline* deadline) {
    int count = 0;
    // Until a first byte has started the deadline, the read waits as long as the socket itself
    // does; after that it waits only for the time left.
    if (deadline == nullptr || !deadline->started()) {
        count = socket.read(buffer, static_cast<size_t>(n));
    } else {
        if (deadline->passed())
            return -1;
        count = socket.readWithin(buffer, static_cast<size_t>(n), deadline->nextWait(deadline->limit()));
    }
    // A read that brought nothing does not start the deadline, so the wait for a reply to begin is
    // not counted against it.
    if (count > 0 && deadline != nullptr)
        deadline->start();
    return count < 0 ? -1 : count;
}

int readSocketAtLeast(BhSocketInterface& socket, void* buffer, int least, int most, BhArrivalDeadline* deadline) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    int got = 0;
    while (got < least) {
        // Asks for everything up to most, not just for what is missing to least, so one read can
        // take bytes that are already there: with least 4 and most 100, a first piece of 3 is
        // followed by a request for 97. least must not exceed most, or the loop would end up
        // asking for 0 bytes.
        const int count = readSocketPiece(socket, bytes + got, most - got, deadline);
        if (count < 0)
            break;
        got += count;
    }
    return got;
}

bool readSocketBytes(BhSocketInterface& socket, void* buffer, int n, BhArrivalDeadline* deadline) {
    // With least and most equal, nothing beyond n is taken and the next field stays in the stream.
    // A negative n is true as well, since a count of 0 is not below it.
    return readSocketAtLeast(socket, buffer, n, n, deadline) >= n;
}

int readSocketByte(BhSocketInterface& socket) {
    unsigned char byte = 0;
    return readSocketBytes(socket, &byte, 1) ? byte : 0;
}

int readSocketUShort(BhSocketInterface& socket, BhArrivalDeadline* deadline) {
    unsigned char bytes[2];
    // The deadline covers both bytes together, so a value cut between them does not get a second
    // wait of full length.
    if (!readSocketBytes(socket, bytes, 2, deadline))
        return -1;
    const unsigned char* p = bytes;
    return getUShort(p);
}

int32_t readSocketInt32(BhSocketInterface& socket) {
    unsigned char bytes[4];
    if (!readSocketBytes(socket, bytes, 4))
        return -1;
    const unsigned char* p = bytes;
    return getInt32(p);
}

void readFully(BhSocketInterface& socket, void* buffer, int n, BtExceptionHandler& status,
               BhArrivalDeadline* deadline) {
    if (!readSocketBytes(socket, buffer, n, deadline))
        BtAddError(status, "Socket read error.");
}

void skipBytes(BhSocketInterface& socket, int n, BtExceptionHandler& status, BhArrivalDeadline* deadline) {
    unsigned char chunk[kSkipChunkBytes];
    while (n > 0) {
        // For n = 2500 the chunks are 1024, 1024 and 452 bytes.
        const int count = n < kSkipChunkBytes ? n : kSkipChunkBytes;
        // Only a chunk that failed here ends the skip: an error the caller left on the handler must
        // not leave the rest of the bytes in the stream.
        const BtExceptionHandler::Message* before = status.top();
        readFully(socket, chunk, count, status, deadline);
        if (status.errorAddedSince(before))
            return;
        n -= count;
    }
}

bool writeLengthPrefixed(BhSocketInterface& socket, const BtStr& text) {
    const int n = text.length();
    if (text.isNull() || n > kMaxMessageBytes)
        return false;
    // Length and text share one buffer so that they go out in the same write where the socket
    // takes it whole.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<size_t>(n) + 4]);
    unsigned char* p = buffer.get();
    // Moves p past the four length bytes, so p[0] below is the place of the first text byte; a
    // text of 5 bytes fills bytes 4 to 8, and 9 bytes are sent.
    putInt32(p, n);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(text.cStr()[i]);
    return writeAll(socket, buffer.get(), n + 4);
}

bool sendMessage(BhSocketInterface& socket, const BtStr& text) { return writePrefixed(socket, kMessagePrefix, text); }

bool sendCommand(BhSocketInterface& socket, const BtStr& text) { return writePrefixed(socket, kCommandPrefix, text); }

BtStr receiveMessage(BhSocketInterface& socket, BhArrivalDeadline* deadline) {
    JSonReceiver receiver(&socket);
    // The deadline is handed over once and holds for the whole message, not for each step.
    receiver.start(false, deadline);
    while (receiver.notDone())
        receiver.step();
    return receiver.message();
}

}  // namespace BhDovraProtocol
