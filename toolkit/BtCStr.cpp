// BtCStr: functions on raw NUL-terminated texts: bounded copies, trimming, case-blind comparison.
#include "toolkit/BtCStr.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtArray.h"

namespace {

// The cast keeps the argument in the range std::isspace accepts; a negative char passed directly
// would be undefined behaviour.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// Unsigned, so a byte such as 0xE9 counts as 233 in the comparisons whatever the signedness of
// char.
int raw(char c) { return static_cast<unsigned char>(c); }

}  // namespace

char* BtCStrCopy(char* dst, size_t size, const char* src) {
    if (size == 0) {
        return dst;
    }
    return BtCStrCopyN(dst, size, src, size - 1);
}

char* BtCStrCopyN(char* dst, size_t size, const char* src, size_t n) {
    if (size == 0) {
        return dst;
    }
    // For size 4 and n 10 the limit is 3, which leaves a byte for the terminator. The size 0 exit
    // above keeps size - 1 from wrapping.
    const size_t limit = n < size - 1 ? n : size - 1;
    // Bounding the scan means src needs no terminator within its first limit characters.
    const size_t length = strnlen(src, limit);
    // memmove lets src overlap dst.
    std::memmove(dst, src, length);
    dst[length] = '\0';
    return dst;
}

char* BtCStrCat(char* dst, size_t size, const char* src) {
    const size_t used = strnlen(dst, size);
    // No terminator was found within size bytes, so there is no end to append at; size 0 leaves
    // here too.
    if (used == size) {
        return dst;
    }
    // The copy gets only the remaining room: with size 6 and "abc" in dst, appending "defg" passes
    // 3 and yields "abcde".
    BtCStrCopy(dst + used, size - used, src);
    return dst;
}

int BtCStrVPrintf(char* buffer, size_t size, const char* format, va_list args) {
    return std::vsnprintf(buffer, size, format, args);
}

int BtCStrPrintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

char* BtCStrAppend(char* text, const char* more) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    const size_t moreLength = std::strlen(more);
    // realloc of a null text acts as malloc. The length is measured beforehand because the old
    // pointer may be invalid afterwards.
    char* grown = static_cast<char*>(std::realloc(text, length + moreLength + 1));
    if (grown == nullptr) {
        BtArrayAllocFailure(static_cast<int>(length + moreLength + 1), 1);
    }
    std::memcpy(grown + length, more, moreLength + 1);
    return grown;
}

const char* BtCStrFindLast(const char* text, char c) { return std::strrchr(text, c); }

char* BtCStrDup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy == nullptr) {
        BtArrayAllocFailure(static_cast<int>(size), 1);
    }
    std::memcpy(copy, text, size);
    return copy;
}

char* BtCStrTrimRight(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && isSpace(text[length - 1])) {
        --length;
    }
    text[length] = '\0';
    return text;
}

char* BtCStrTrimLeft(char* text) {
    size_t skip = 0;
    // The terminator is not white space, so the loop ends there at the latest.
    while (isSpace(text[skip])) {
        ++skip;
    }
    if (skip > 0) {
        // Source and destination overlap, hence memmove; the extra 1 brings the terminator along.
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    }
    return text;
}

char* BtCStrTrim(char* text) { return BtCStrTrimRight(BtCStrTrimLeft(text)); }

int BtCStrCompareNoCase(const char* a, const char* b) {
    size_t i = 0;
    while (a[i] != '\0' && b[i] != '\0' && upper(a[i]) == upper(b[i])) {
        ++i;
    }
    // Folding decides only where the walk stops. The sign is the reverse of strcmp: "a" against
    // "b" gives 1.
    return raw(b[i]) - raw(a[i]);
}

int BtCStrCompareNoCaseN(const char* a, const char* b, int n) {
    if (n < 0) {
        // No folding happens on this path: "a" against "A" gives -32 for n = -1 but 0 for n = 1.
        return raw(b[0]) - raw(a[0]);
    }
    for (int i = 0; i < n; ++i) {
        if (a[i] == '\0' || b[i] == '\0' || upper(a[i]) != upper(b[i])) {
            return raw(b[i]) - raw(a[i]);
        }
    }
    return 0;
}

void* BtAsPointer(const char* text) { return const_cast<char*>(text); }
