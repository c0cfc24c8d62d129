// BtStr: locale-aware and numeric-aware comparison of texts, and their trailing numbers.
#include "toolkit/BtStrCompare.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtPosixLocale.h"

namespace {

// Orders texts by locale or with digit runs counted as numbers, and splits or increments the
// number at a text's end. The numeric-aware comparison walks both texts with pointers, alternating
// between the stretch before the next digit and the number there, so neither text is modified. It
// falls back to a plain byte comparison once the two no longer line up. Incrementing builds on the
// trailing-number split, which gathers its digits itself because it clamps large numbers where the
// comparison's parser refuses them.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int firstDigitAt(const char* text) {
    for (int i = 0; text[i] != '\0'; ++i) {
        if (isDigit(text[i])) {
            return i;
        }
    }
    return -1;
}

bool parseLeadingInt(const char* text, int* value, int* length) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // strtol leaves errno alone on success, hence the reset before it. Where long is wider than
    // int, a value can pass ERANGE and still not fit. On failure the outputs stay unwritten.
    if (errno == ERANGE || number > INT_MAX || number < INT_MIN) {
        return false;
    }
    *value = static_cast<int>(number);
    *length = static_cast<int>(end - text);
    return true;
}

}  // namespace

int BtStr::collate(const char* other) const {
    BtUsePosixLocale();
    return std::strcoll(cStr(), other);
}

bool BtStr::firstDigitIndex(int* pos) const {
    const int index = firstDigitAt(cStr());
    if (index < 0) {
        return false;
    }
    if (pos != nullptr) {
        *pos = index;
    }
    return true;
}

bool BtStr::leadingInt(int* value, int* length) const { return parseLeadingInt(cStr(), value, length); }

int BtStr::naturalCompare(const BtStr& other) const {
    if (*this == other) {
        return 0;
    }
    // Positions into both texts stand for the copies that lose their compared fronts.
    const char* x = cStr();
    const char* y = other.cStr();
    for (;;) {
        const int xDigit = firstDigitAt(x);
        const int yDigit = firstDigitAt(y);
        // Numbers are compared only when both start at the same offset. For "a2" and "a10" both
        // are at 1, the fronts "a" are equal, and 2 against 10 gives -1 where strcmp would give 1.
        if (xDigit < 0 || yDigit < 0 || xDigit != yDigit) {
            return std::strcmp(x, y);
        }
        const int front = std::strncmp(x, y, static_cast<size_t>(xDigit));
        if (front != 0) {
            return front;
        }
        x += xDigit;
        y += yDigit;
        int xNumber = 0;
        int yNumber = 0;
        int xLength = 0;
        int yLength = 0;
        // x and y still point at the digits here, so a number too large for int is compared as
        // text, digits included.
        if (!parseLeadingInt(x, &xNumber, &xLength) || !parseLeadingInt(y, &yNumber, &yLength)) {
            return std::strcmp(x, y);
        }
        if (xNumber != yNumber) {
            return xNumber > yNumber ? 1 : -1;
        }
        // Each side advances by its own length, since equal numbers may differ in width: "a01" and
        // "a1" move by 2 and 1, both end, and the result is 0 although the texts differ.
        x += xLength;
        y += yLength;
        if (*x == '\0' || *y == '\0') {
            return (*x == '\0' ? 0 : 1) - (*y == '\0' ? 0 : 1);
        }
    }
}

void BtStr::splitTrailingNumber(int* number, const BtStr& source) {
    const char* chars = source.cStr();
    int digitsStart = source.length();
    while (digitsStart > 0 && isDigit(chars[digitsStart - 1])) {
        --digitsStart;
    }
    if (digitsStart == source.length()) {
        *this = source;
        *number = 1;
        return;
    }
    long long value = 0;
    // Stopping once value passes INT_MAX keeps the multiplication within long long however many
    // digits follow; the excess is then clamped to INT_MAX.
    for (const char* p = chars + digitsStart; *p != '\0' && value <= INT_MAX; ++p) {
        value = value * 10 + (*p - '0');
    }
    *number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    *this = source.left(digitsStart);
}

BtStr BtIncrementTrailingNumber(const BtStr& source) {
    BtStr stem;
    int number = 0;
    stem.splitTrailingNumber(&number, source);
    BtStr next(stem.cStr());
    // The sum is formed in long long, so a clamped 2147483647 becomes 2147483648 instead of
    // overflowing int.
    next.appendFormat("%lld", static_cast<long long>(number) + 1);
    return next;
}
