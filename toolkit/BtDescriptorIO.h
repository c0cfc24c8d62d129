// BtDescriptorIO: writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

/// Writes all n bytes to fd, restarting a write that a signal interrupted (EINTR). True when every
/// byte was written; false on any other error or a write that writes nothing, errno then telling
/// why and the bytes before it written.
bool BtWriteAll(int fd, const void* bytes, size_t n);
