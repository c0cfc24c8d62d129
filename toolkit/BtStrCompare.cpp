// BtStrCompare: locale-aware and numeric-aware comparison of texts, and their trailing numbers.
#include "toolkit/BtStrCompare.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtPosixLocale.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int firstDigitIndex(const char* text) {
    for (int i = 0; text[i] != '\0'; ++i) {
        if (isDigit(text[i])) {
            return i;
        }
    }
    return -1;
}

bool leadingInt(const char* text, int* value, int* length) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno == ERANGE || number > INT_MAX || number < INT_MIN) {
        return false;
    }
    *value = static_cast<int>(number);
    *length = static_cast<int>(end - text);
    return true;
}

}  // namespace

int BtStrCollate(const BtStr& text, const char* other) {
    BtUsePosixLocale();
    return std::strcoll(text.cStr(), other);
}

bool BtStrFirstDigitIndex(const BtStr& text, int* pos) {
    const int index = firstDigitIndex(text.cStr());
    if (index < 0) {
        return false;
    }
    if (pos != nullptr) {
        *pos = index;
    }
    return true;
}

bool BtStrLeadingInt(const BtStr& text, int* value, int* length) { return leadingInt(text.cStr(), value, length); }

int BtStrNaturalCompare(const BtStr& a, const BtStr& b) {
    if (a == b) {
        return 0;
    }
    // Positions into both texts stand for the copies that lose their compared fronts.
    const char* x = a.cStr();
    const char* y = b.cStr();
    for (;;) {
        const int xDigit = firstDigitIndex(x);
        const int yDigit = firstDigitIndex(y);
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
        if (!leadingInt(x, &xNumber, &xLength) || !leadingInt(y, &yNumber, &yLength)) {
            return std::strcmp(x, y);
        }
        if (xNumber != yNumber) {
            return xNumber > yNumber ? 1 : -1;
        }
        x += xLength;
        y += yLength;
        if (*x == '\0' || *y == '\0') {
            return (*x == '\0' ? 0 : 1) - (*y == '\0' ? 0 : 1);
        }
    }
}

void BtStrSplitTrailingNumber(BtStr& stem, int* number, const BtStr& source) {
    const char* chars = source.cStr();
    int digitsStart = source.length();
    while (digitsStart > 0 && isDigit(chars[digitsStart - 1])) {
        --digitsStart;
    }
    if (digitsStart == source.length()) {
        stem = source;
        *number = 1;
        return;
    }
    long long value = 0;
    for (const char* p = chars + digitsStart; *p != '\0' && value <= INT_MAX; ++p) {
        value = value * 10 + (*p - '0');
    }
    *number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    stem = source.left(digitsStart);
}

BtStr BtIncrementTrailingNumber(const BtStr& source) {
    BtStr stem;
    int number = 0;
    BtStrSplitTrailingNumber(stem, &number, source);
    BtStr next(stem.cStr());
    next.appendFormat("%lld", static_cast<long long>(number) + 1);
    return next;
}
