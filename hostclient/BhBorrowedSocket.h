// BhBorrowedSocket: a BhSystemSocket over a descriptor that stays with its owner.
#pragma once

#include "hostclient/BhSystemSocket.h"

/// One exchange on a descriptor held elsewhere (a host record): reads, writes and time-outs as
/// BhSystemSocket has them; destroying it lets go of the descriptor, which stays open with its
/// owner.
class BhBorrowedSocket final : public BhSystemSocket {
public:
    explicit BhBorrowedSocket(int descriptor) : BhSystemSocket(descriptor) {}
    /// Lets go of the descriptor without closing it.
    ~BhBorrowedSocket() override;

    BhBorrowedSocket(const BhBorrowedSocket&) = delete;
    BhBorrowedSocket& operator=(const BhBorrowedSocket&) = delete;
};
