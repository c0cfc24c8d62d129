// BhDovraLiveFeatClient: the live-feature client whose sockets are system sockets over the host descriptors.
#pragma once

#include <optional>

#include "hostclient/BhAbstractDovraLiveFeatClient.h"
#include "hostclient/BhBorrowedSocket.h"

/// The live-feature client of the camera system.
class BhDovraLiveFeatClient final : public BhAbstractDovraLiveFeatClient {
public:
    /// Holds at most one BhSystemSocket, borrowing a host record's descriptor. Its receives wait at
    /// most kBhStreamReceiveSeconds, so a host gone silent in the middle of a frame fails the read.
    class RealSocketAllocator final : public SocketAllocator {
    public:
        RealSocketAllocator() = default;
        RealSocketAllocator(const RealSocketAllocator&) = delete;
        RealSocketAllocator& operator=(const RealSocketAllocator&) = delete;
        /// Gives back a socket that is still held.
        ~RealSocketAllocator();

        /// Gives back a socket still held, then makes a new one over record's descriptor.
        BhSocketInterface& socketForHost(BhIPHost::Host& record) override;
        /// Forgets the held socket's descriptor (it stays open with its record) and destroys the
        /// socket.
        void releaseSocket(BhSocketInterface& socket) override;

    private:
        std::optional<BhBorrowedSocket> held;
    };

    BhDovraLiveFeatClient() = default;
    ~BhDovraLiveFeatClient() = default;

    /// The allocator over BhSystemSocket.
    SocketAllocator& socketAllocator() override { return allocator; }

private:
    RealSocketAllocator allocator;
};
