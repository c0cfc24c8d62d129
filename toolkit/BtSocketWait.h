// BtSocketWait: select()-based waits for readable, writable or exceptional socket descriptors.
#pragma once

/// Waits until one of the count descriptors in fds is readable or the time-out passes; seconds below 0
/// waits without limit, microseconds of 1000000 or more carry over into the seconds. With count 0 it
/// only sleeps for the time-out. An interrupted select is repeated with the time it left (other failures
/// are also repeated, after perror("select")). Result: the number of readable descriptors, 0 when the
/// time passed, -1 when select reports EBADF or a descriptor lies outside 0..FD_SETSIZE-1 (refused
/// before select, errno EBADF). When ready is given (count entries) each entry becomes 1 when its
/// descriptor is readable, else 0; after -1 every entry is 1, so that the caller's next read meets the
/// error.
int BtSocketWaitReadable(const int fds[], int ready[], int count, int seconds, int microseconds);

/// BtSocketWaitReadable without ready flags.
int BtSocketWaitAnyReadable(const int fds[], int count, int seconds, int microseconds);

/// BtSocketWaitReadable on fd alone.
int BtSocketWaitReadableFor(int fd, int seconds, int microseconds);

/// Whether fd is readable now (BtSocketWaitReadable with a zero time-out): 1, 0, or -1 for a descriptor
/// that the system rejects.
int BtSocketIsReadable(int fd);

/// One select for writability of fd with the time-out (seconds below 0: no limit); select's result,
/// not repeated. -1 with errno EBADF for a descriptor outside 0..FD_SETSIZE-1.
int BtSocketWaitWritableFor(int fd, int seconds, int microseconds);

/// BtSocketWaitWritableFor with a zero time-out.
int BtSocketIsWritable(int fd);

/// One select for an exceptional condition on fd with a zero time-out; select's result. -1 with errno
/// EBADF for a descriptor outside 0..FD_SETSIZE-1.
int BtSocketHasException(int fd);
