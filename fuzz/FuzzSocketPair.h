// FuzzSocketPair: the two ends of an AF_UNIX stream socketpair over which a fuzz target plays a peer.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

/// Owns both ends and closes those still open (not -1) when it goes.
struct FuzzSocketPair {
    /// The end the code under test reads and writes.
    int client = -1;
    /// The peer's end.
    int peer = -1;

    FuzzSocketPair() = default;
    FuzzSocketPair(const FuzzSocketPair&) = delete;
    FuzzSocketPair& operator=(const FuzzSocketPair&) = delete;
    ~FuzzSocketPair() {
        if (client != -1)
            close(client);
        if (peer != -1)
            close(peer);
    }

    /// Both ends connected, blocking; false when the system gives no pair.
    bool open() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        client = fds[0];
        peer = fds[1];
        return true;
    }
};
