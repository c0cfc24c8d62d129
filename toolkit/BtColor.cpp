// BtColor*: colours packed in one int, blended, built from components and read from text.
#include "toolkit/BtColor.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kChannelShifts[3] = {0, 8, 16};
constexpr float kChannelMax = 255.0f;
constexpr int kHashDigits = 6;

// The mask follows the shift, so sign bits shifted in from a negative c are dropped.
int byteAt(int c, int shift) { return (c >> shift) & 0xFF; }

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool endsColor(char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)) != 0; }

// Expects a hexadecimal digit, which callers check with isHexDigit first; 'B' folds to 'b' and
// gives 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

}  // namespace

void BtBlendColor(float rgb[3], int a, int b, float t) {
    for (int i = 0; i < 3; ++i) {
        const float value = (byteAt(a, kChannelShifts[i]) / kChannelMax) * (1.0f - t) +
                            (byteAt(b, kChannelShifts[i]) / kChannelMax) * t;
        // A t outside 0..1 extrapolates past the two colours, and the clamp brings the channel
        // back into range.
        rgb[i] = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }
}

int BtBlendColorPacked(int a, int b, float t) {
    float rgb[3];
    BtBlendColor(rgb, a, b, t);
    int packed = 0;
    for (int i = 0; i < 3; ++i) {
        // The clamp in BtBlendColor keeps each channel within its own byte. Truncation turns a
        // half blend of 255 and 0, 127.5, into 127; bits 24-31 stay zero.
        packed |= static_cast<int>(rgb[i] * kChannelMax) << kChannelShifts[i];
    }
    return packed;
}

// Rounds where BtBlendColorPacked truncates: 0.5 becomes 128. Nothing is clamped, so the inputs
// must lie in 0..1; a red of 1.01 gives 258, which would set a bit of green.
int BtPackColor(float red, float green, float blue) {
    return static_cast<int>(red * kChannelMax + 0.5f) |
           static_cast<int>(green * kChannelMax + 0.5f) << 8 |
           static_cast<int>(blue * kChannelMax + 0.5f) << 16;
}

void BtUnpackColor(float* red, float* green, float* blue, int c) {
    *red = byteAt(c, 0) / kChannelMax;
    *green = byteAt(c, 8) / kChannelMax;
    *blue = byteAt(c, 16) / kChannelMax;
}

void BtColorComponents(unsigned char* first, unsigned char* second, unsigned char* third, int c) {
    *first = static_cast<unsigned char>(byteAt(c, 16));
    *second = static_cast<unsigned char>(byteAt(c, 8));
    *third = static_cast<unsigned char>(byteAt(c, 0));
}

// Masking limits each component to its low byte, so 0x1FF counts as 0xFF and cannot spill into its
// neighbour.
void BtMakeColor(int* out, int first, int second, int third) {
    *out = (first & 0xFF) << 16 | (second & 0xFF) << 8 | (third & 0xFF);
}

BtStr BtFormatColor(int c) {
    BtStr text("");
    text.format("#%02x%02x%02x", byteAt(c, 16), byteAt(c, 8), byteAt(c, 0));
    return text;
}

// The three outputs are written together, after the last check of each form, which is what keeps
// them untouched on failure. For "  #ff8000" the value is 0xFF8000, start is 2 and end is 9.
bool BtParseColorString(int* value, int* start, int* end, const char* text) {
    int pos = 0;
    while (std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    const int colorStart = pos;
    if (text[pos] == '#') {
        int digits = 0;
        // A terminator is not a digit, so a short text stops the count before anything beyond its
        // end is read.
        while (digits < kHashDigits && isHexDigit(text[pos + 1 + digits])) {
            ++digits;
        }
        const int colorEnd = pos + 1 + kHashDigits;
        // The digit count is tested first: only with six digits present is colorEnd known to lie
        // within the text. A seventh digit fails endsColor.
        if (digits != kHashDigits || !endsColor(text[colorEnd])) {
            return false;
        }
        const char* d = text + pos + 1;
        *value = (hexValue(d[0]) * 16 + hexValue(d[1])) << 16 |
                 (hexValue(d[2]) * 16 + hexValue(d[3])) << 8 |
                 (hexValue(d[4]) * 16 + hexValue(d[5]));
        *start = colorStart;
        *end = colorEnd;
        return true;
    }
    if (text[pos] == '0' && text[pos + 1] == 'x') {
        int colorEnd = pos + 2;
        while (isHexDigit(text[colorEnd])) {
            ++colorEnd;
        }
        // Refuses a bare "0x" and a number that runs into other characters, such as "0x12g".
        if (colorEnd == pos + 2 || !endsColor(text[colorEnd])) {
            return false;
        }
        // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise be mistaken for a failure here.
        errno = 0;
        const unsigned long number = std::strtoul(text + pos, nullptr, 16);
        // A number beyond the int would wrap into some other colour.
        if (errno == ERANGE || number > static_cast<unsigned long>(INT_MAX)) {
            return false;
        }
        *value = static_cast<int>(number);
        *start = colorStart;
        *end = colorEnd;
        return true;
    }
    return false;
}

bool BtParseColorText(int* value, const char* text) {
    int parsed;
    int start;
    int end;
    // start and end are set only when the parse succeeds, so the order of these tests matters.
    // "#ff8000 " parses, yet is refused because text[7] is a blank.
    if (!BtParseColorString(&parsed, &start, &end, text) || start != 0 || text[end] != '\0') {
        return false;
    }
    *value = parsed;
    return true;
}
