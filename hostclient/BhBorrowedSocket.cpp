// BhBorrowedSocket: a BhSystemSocket over a descriptor that stays with its owner.
#include "hostclient/BhBorrowedSocket.h"

BhBorrowedSocket::~BhBorrowedSocket() { fd = -1; }
