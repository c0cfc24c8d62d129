// BtDescriptorIO: writing a whole buffer to a file descriptor.
#include "toolkit/BtDescriptorIO.h"

#include <unistd.h>

#include <cerrno>

// Pushes a buffer through as many write calls as it takes, since one call may accept only part,
// and succeeds at once when n is 0.
bool BtWriteAll(int fd, const void* bytes, size_t n) {
    const char* next = static_cast<const char*>(bytes);
    while (n > 0) {
        const ssize_t written = ::write(fd, next, n);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}
