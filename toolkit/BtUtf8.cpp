// BtUtf8: the well-formed UTF-8 characters of outside text, as printable and the fonts read them.
#include "toolkit/BtUtf8.h"

namespace {

bool isContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The bits a lead byte of a sequence of each length carries.
constexpr unsigned char kLeadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};

}  // namespace

int BtUtf8SequenceLength(const unsigned char* text, int i, int n) {
    const unsigned char lead = text[i];
    int length = 0;
    // The range the second byte must lie in: it rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        // U+0080 to U+009F, the C1 controls.
        if (lead == 0xc2)
            low = 0xa0;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (i + length > n || text[i + 1] < low || text[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(text[i + k]))
            return 0;
    }
    return length;
}

uint32_t BtUtf8CodePoint(const unsigned char* text, int length) {
    uint32_t code = text[0] & kLeadBits[length];
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (text[k] & 0x3fu);
    return code;
}
