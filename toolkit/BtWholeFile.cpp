// BtWholeFile: reading a whole file into a byte buffer and writing a buffer out as a whole file.
#include "toolkit/BtWholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "toolkit/BtArray.h"
#include "toolkit/BtByteBuffer.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileCheck.h"

namespace {

const char kUnableToOpen[] = "Unable to open file.";

// Reads exactly n bytes; false on an error or an early end.
bool readExactly(int fd, char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t got = read(fd, bytes, n);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool BtReadWholeFile(BtByteBuffer& buffer, const char* path) {
    if (!BtCheckReadable(path, BtGlobalExceptionHandler)) {
        return false;
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; only regular files are read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        BtGlobalExceptionHandler.addError(kUnableToOpen);
        return false;
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    // The buffer's sizes are unsigned ints.
    if (size < 0 || static_cast<unsigned long long>(size) > UINT_MAX || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        BtGlobalExceptionHandler.addError(kUnableToOpen);
        return false;
    }
    char* cursor = buffer.begin();
    if (!buffer.grow(cursor, static_cast<unsigned>(size))) {
        BtArrayAllocFailure(static_cast<int>(size > INT_MAX ? INT_MAX : size), 1);
    }
    const bool complete = readExactly(fd, buffer.begin(), static_cast<size_t>(size));
    close(fd);
    if (!complete) {
        BtGlobalExceptionHandler.reportError("Error reading from %s.", path);
    }
    return complete;
}

bool BtWriteWholeFile(const BtByteBuffer& buffer, const char* path) {
    if (!BtCheckWritable(path, BtGlobalExceptionHandler)) {
        return false;
    }
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        BtGlobalExceptionHandler.addError("Unable to create file.");
        return false;
    }
    const size_t size = static_cast<size_t>(buffer.end() - buffer.begin());
    const bool written = (size == 0 || std::fwrite(buffer.begin(), 1, size, file) == size);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        BtGlobalExceptionHandler.reportError("Error writing to %s.", path);
        return false;
    }
    return true;
}
