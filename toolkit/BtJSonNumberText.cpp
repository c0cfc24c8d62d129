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
constexpr double kMinFixed = 1e-4;
constexpr double kFixedLimit = 1e6;

__extension__ typedef unsigned __int128 Wide;

// 5^0 to 5^9: the odd factors of the scales 10^0 to 10^9.
constexpr uint64_t kPowersOfFive[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};
constexpr uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The characters of 0 to 99 as two digits, the first in the low byte.
struct DigitPairs {
    uint16_t pairs[100];
    constexpr DigitPairs() : pairs() {
        for (int i = 0; i < 100; ++i) {
            pairs[i] = uint16_t(('0' + i / 10) | (('0' + i % 10) << 8));
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Eight '0' characters.
constexpr uint64_t kZeroDigits = 0x3030303030303030u;

// Texts of up to eight characters are assembled in a 64-bit word whose low byte is the first
// character, and stored in one piece: storing the characters one by one and copying them on would
// make the processor wait for the narrow stores.

// The characters of n (below 10^6) as six digits with leading zeros.
uint64_t sixDigits(uint32_t n) {
    uint32_t high = n / 10000;
    uint32_t rest = n - high * 10000;
    uint32_t middle = rest / 100;
    uint32_t low = rest - middle * 100;
    return uint64_t(kDigitPairs.pairs[high]) | uint64_t(kDigitPairs.pairs[middle]) << 16 |
           uint64_t(kDigitPairs.pairs[low]) << 32;
}

// The lowest count bytes of word (count below 8); the others become NULs.
uint64_t firstBytes(uint64_t word, int count) { return word & ((uint64_t(1) << (8 * count)) - 1); }

// Stores the eight characters of word at p, the low byte first.
void storeWord(char* p, uint64_t word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    memcpy(p, &word, sizeof word);
}

// Number of decimal digits of n; 1 for 0.
int digitCount(uint32_t n) {
    // n | 1 has as many digits as n, and 0 becomes 1.
    n |= 1;
    int bits = 32 - __builtin_clz(n);
    int guess = (bits * 1233) >> 12;
    return guess + int(n >= kPowersOfTen[guess]);
}

// Integers below 10^6, zero included.
std::size_t writeInteger(uint32_t n, bool negative, char* buffer) {
    buffer[0] = '-';
    char* p = buffer + int(negative);
    if (n < uint32_t(kSmallIntegers)) {
        memcpy(p, kSmallIntegerTexts.texts[n], 4);
        return std::size_t(int(negative) + 1 + int(n >= 10) + int(n >= 100));
    }
    int count = digitCount(n);
    storeWord(p, firstBytes(sixDigits(n) >> (8 * (kSignificantDigits - count)), count));
    return std::size_t(int(negative) + count);
}

// magnitude * 10^digits rounded to the nearest integer, a tie to the even one, as printf rounds
// it: computed exactly from the binary significand and exponent of a normal magnitude. inRange
// tells whether the result has six digits.
uint32_t roundedScaled(double magnitude, int digits, bool& inRange) {
    uint64_t bits;
    memcpy(&bits, &magnitude, sizeof bits);
    uint64_t significand = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    // magnitude = significand * 2^(exponentField - 1075) and 10^digits = 5^digits * 2^digits, so
    // the scaled value is significand * 5^digits / 2^shift. Over the fixed range, a misjudged
    // exponent included, shift lies from 32 to 61 and the product below 2^74, so the fraction
    // bits fit in the low word and the integral part in one word.
    int shift = 1075 - int(bits >> 52) - digits;
    Wide product = Wide(significand) * kPowersOfFive[digits];
    uint64_t low = uint64_t(product);
    uint64_t high = uint64_t(product >> 64);
    uint64_t whole = (low >> shift) | (high << (64 - shift));
    uint64_t rest = low & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    uint64_t n = whole + uint64_t(rest > half || (rest == half && (whole & 1) != 0));
    inRange = whole >= 100000 && n < 1000000;
    return uint32_t(n);
}

// The decimal exponent of a magnitude from 10^-4 up to 10^6. From 1 on it is that of the
// integral part, exactly; below, the comparisons with the nearest doubles of the powers of ten
// may misjudge a value right under one, which the range check of the scaled value catches.
int decimalExponent(double magnitude) {
    if (magnitude >= 1) {
        return digitCount(uint32_t(magnitude)) - 1;
    }
    return kMinFixedExponent + int(magnitude >= 1e-3) + int(magnitude >= 1e-2) + int(magnitude >= 1e-1);
}

// Values from 10^-4 up to 10^6: the six rounded digits with the point placed and the trailing
// zeros of the fraction dropped. Returns 0 when the value is left to printf.
std::size_t writeFixed(double magnitude, bool negative, char* buffer) {
    int exponent = decimalExponent(magnitude);
    bool inRange;
    uint32_t n = roundedScaled(magnitude, kSignificantDigits - 1 - exponent, inRange);
    if (!inRange) {
        return 0;
    }
    uint64_t digits = sixDigits(n);
    // The first digit is never '0', so at most five zeros trail.
    int last = kSignificantDigits - 1 - (__builtin_clzll((digits ^ kZeroDigits) << 16) >> 3);
    buffer[0] = '-';
    char* p = buffer + int(negative);
    int length;
    if (exponent >= 0) {
        int integerDigits = exponent + 1;
        int fractionDigits = last > exponent ? last - exponent : 0;
        length = integerDigits + (fractionDigits > 0 ? 1 + fractionDigits : 0);
        uint64_t integral = firstBytes(digits, integerDigits);
        uint64_t fraction = (digits ^ integral) << 8;
        storeWord(p, firstBytes(integral | uint64_t('.') << (8 * integerDigits) | fraction, length));
    } else {
        // "0." and the zeros between the point and the first digit.
        int leadingZeros = -1 - exponent;
        storeWord(p, kZeroDigits ^ (uint64_t('0' ^ '.') << 8));
        storeWord(p + 2 + leadingZeros, firstBytes(digits, last + 1));
        length = 2 + leadingZeros + last + 1;
    }
    return std::size_t(length + int(negative));
}

}  // namespace

std::size_t formatOther(double value, char* buffer) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    uint64_t magnitudeBits = bits & ~(uint64_t(1) << 63);
    // Integers are told by their bits, which is quicker than converting to an integer and back:
    // from 1 up to 2^20 (beyond 10^6) the bits below the point are those of the significand below
    // its 52 - binaryExponent highest.
    int binaryExponent = int(magnitudeBits >> 52) - 1023;
    if (unsigned(binaryExponent) < 20) {
        uint64_t significand = (magnitudeBits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
        int fractionBits = 52 - binaryExponent;
        if ((significand & ((uint64_t(1) << fractionBits) - 1)) == 0 && (significand >> fractionBits) < 1000000) {
            return writeInteger(uint32_t(significand >> fractionBits), negative, buffer);
        }
    } else if (magnitudeBits == 0) {
        return writeInteger(0, negative, buffer);
    }
    double magnitude = std::fabs(value);
    // Also false for NaN.
    if (magnitude >= kMinFixed && magnitude < kFixedLimit) {
        std::size_t length = writeFixed(magnitude, negative, buffer);
        if (length > 0) {
            return length;
        }
    }
    return std::size_t(snprintf(buffer, kMaxLength, "%g", value));
}

}  // namespace BtJSonNumberText
