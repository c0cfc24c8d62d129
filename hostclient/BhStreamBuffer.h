// BhStreamBuffer: the bytes of a host's stream received ahead of their decoding, and the receive that fills it.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhSocketInterface.h"

/// Holds what has been received of one host's stream and not decoded yet. A receive asks the socket
/// for as much as the room holds, so a frame of many cameras costs a few system calls and its bytes
/// are copied once, into this buffer, from which the decoders read them in place. Bytes received
/// beyond the frame being read stay here for the next one: whoever asks whether the host has sent
/// something must look here first (BhIPHost::Host::hasInput does).
///
/// The room is made on the first receive and grows only for an item larger than it; holding on to
/// it, a stream of frames allocates nothing. The room is plain bytes: making or growing it touches
/// only the bytes held, which move to its front.
class BhStreamBuffer {
public:
    /// The room made on the first receive.
    static constexpr int kInitialBytes = 256 * 1024;

    BhStreamBuffer() = default;
    BhStreamBuffer(const BhStreamBuffer&) = delete;
    BhStreamBuffer& operator=(const BhStreamBuffer&) = delete;
    ~BhStreamBuffer();

    /// The bytes held, in stream order; valid until the next receive, consume or reset.
    const unsigned char* begin() const { return room + start; }
    const unsigned char* end() const { return room + stop; }
    int size() const { return stop - start; }
    bool empty() const { return stop == start; }
    /// The bytes the room holds in all; 0 before the first receive.
    int capacity() const { return roomBytes; }

    /// Drops the first n bytes held (all of them when n is larger).
    void consume(int n);
    /// Copies up to n of the bytes held into out and drops them; the count.
    int take(void* out, int n);
    /// Receives from the socket fd until at least needed bytes are held, waiting at most seconds for
    /// each next piece and, with a deadline (not owned), no longer than it leaves once a byte has
    /// arrived (a byte received starts it). Starts by clearing the connection-error flag and sets it
    /// when the bytes come up short. Result: the bytes held (needed or more); fewer when the
    /// stream ended first; -1 on an error, when the host stayed silent or the deadline passed.
    /// Interrupted calls are repeated. What was received stays held in every case.
    int receive(int fd, int needed, float seconds, BhArrivalDeadline* deadline = nullptr);
    /// Reads from socket until at least needed bytes are held, each read made as
    /// BhDovraProtocol::readSocketPiece makes it (within the deadline when given) and asking only for
    /// what is missing, so nothing beyond the needed bytes is taken from the socket. Result: the bytes
    /// held (needed or more); -1 when a read failed first. What was received stays held in every case.
    int receiveFrom(BhSocketInterface& socket, int needed, BhArrivalDeadline* deadline = nullptr);
    /// One system read (not a socket) into the room, of what is missing to needed: the bytes held
    /// afterwards, or -1 when the read failed.
    int readOnce(int fd, int needed);
    /// Forgets the bytes held (the descriptor was closed or replaced); the room stays.
    void reset();

private:
    // Room for at least needed bytes held in all, and for at least one byte more behind them.
    void makeRoom(int needed);

    // The room (malloc block, null before the first receive), roomBytes long; the bytes held are
    // room[start] to room[stop - 1].
    unsigned char* room = nullptr;
    int roomBytes = 0;
    int start = 0;
    int stop = 0;
};
