// BtJSonNumberText: the text of a JSON number as a fresh output stream writes a double.
#include "toolkit/BtJSonNumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace BtJSonNumberText {

namespace {

constexpr int kSignificantDigits = 6;
// Fixed notation covers decimal exponents from kMinFixedExponent to kSignificantDigits - 1.
constexpr int kMinFixedExponent = -4;
// 10^-4 to 10^5 as doubles, for finding the decimal exponent of a value in fixed range.
constexpr double kPowersOfTen[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
// 10^0 to 10^9, all exact.
constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kFixedLimit = 1e6;
// A scaled value's error is below 2^-33; closer than this to a half, the exact product decides.
constexpr double kTieMargin = 1e-9;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// n below 10^6, written backwards from its last digit.
std::size_t writeInteger(uint32_t n, bool negative, char* buffer) {
    char* out = buffer;
    if (negative) {
        *out++ = '-';
    }
    std::size_t count = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : n < 100000 ? 5 : 6;
    char* p = out + count;
    *p = '\0';
    while (n >= 100) {
        p -= 2;
        p[0] = kDigitPairs[2 * (n % 100)];
        p[1] = kDigitPairs[2 * (n % 100) + 1];
        n /= 100;
    }
    if (n >= 10) {
        p[-2] = kDigitPairs[2 * n];
        p[-1] = kDigitPairs[2 * n + 1];
    } else {
        p[-1] = char('0' + n);
    }
    return std::size_t(out + count - buffer);
}

// Whether the exact product magnitude * scale, whose rounded value is scaled = whole + fraction
// (fraction near a half), rounds up to whole + 1 as printf rounds it: to nearest, a tie to the
// even neighbour. The rounding error of the product is exactly representable, and fma gives it.
bool exactProductRoundsUp(double magnitude, double scale, double scaled, double whole, double fraction) {
    double error = std::fma(magnitude, scale, -scaled);
    if (fraction != 0.5) {
        // fraction - 0.5 is a non-zero multiple of the product's unit in the last place, which is
        // at least twice the error.
        return fraction > 0.5;
    }
    if (error != 0) {
        return error > 0;
    }
    return uint32_t(whole) % 2 == 1;
}

// Values from 10^-4 up to 10^6: the six digits are the value scaled by an exact power of ten and
// rounded as printf's exact arithmetic rounds it. Returns 0 when the value is left to printf.
std::size_t writeFixed(double magnitude, bool negative, char* buffer) {
    int exponent = kMinFixedExponent;
    while (exponent < kSignificantDigits - 1 &&
           magnitude >= kPowersOfTen[exponent + 1 - kMinFixedExponent]) {
        ++exponent;
    }
    double scale = kScales[kSignificantDigits - 1 - exponent];
    double scaled = magnitude * scale;
    if (scaled < 1e5 || scaled >= 1e6) {
        return 0;
    }
    double whole = double(uint32_t(scaled));
    double fraction = scaled - whole;
    bool up = std::fabs(fraction - 0.5) < kTieMargin ? exactProductRoundsUp(magnitude, scale, scaled, whole, fraction)
                                                     : fraction > 0.5;
    uint32_t n = uint32_t(whole) + (up ? 1 : 0);
    if (n >= 1000000) {
        return 0;
    }
    char digits[kSignificantDigits];
    for (int i = kSignificantDigits - 1; i >= 0; --i) {
        digits[i] = char('0' + n % 10);
        n /= 10;
    }
    int last = kSignificantDigits - 1;
    int lastIntegerDigit = exponent >= 0 ? exponent : -1;
    while (last > lastIntegerDigit && digits[last] == '0') {
        --last;
    }
    char* p = buffer;
    if (negative) {
        *p++ = '-';
    }
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) {
            *p++ = digits[i];
        }
        if (last > exponent) {
            *p++ = '.';
            for (int i = exponent + 1; i <= last; ++i) {
                *p++ = digits[i];
            }
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = exponent; i < -1; ++i) {
            *p++ = '0';
        }
        for (int i = 0; i <= last; ++i) {
            *p++ = digits[i];
        }
    }
    *p = '\0';
    return std::size_t(p - buffer);
}

}  // namespace

std::size_t format(double value, char* buffer) {
    if (std::isfinite(value)) {
        bool negative = std::signbit(value);
        double magnitude = std::fabs(value);
        if (magnitude < kFixedLimit) {
            uint32_t whole = uint32_t(magnitude);
            if (double(whole) == magnitude) {
                return writeInteger(whole, negative, buffer);
            }
            if (magnitude >= kPowersOfTen[0]) {
                std::size_t length = writeFixed(magnitude, negative, buffer);
                if (length > 0) {
                    return length;
                }
            }
        }
    }
    return std::size_t(snprintf(buffer, kMaxLength, "%g", value));
}

}  // namespace BtJSonNumberText
