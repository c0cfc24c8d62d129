// BtStr: outside text made safe to quote in a message, escaped and cut to a readable length.
#include "toolkit/BtStr.h"

#include <string>

namespace {

// The characters that follow the kept text of a cut one.
constexpr const char* kCutMark = "...";
// An escaped byte: "\x" and two hex digits.
constexpr int kEscapeLength = 4;

bool isContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The length of the well-formed UTF-8 sequence of a character other than a C1 control that
// starts at text[i] and lies within n bytes; 0 when there is none.
int utf8SequenceLength(const unsigned char* text, int i, int n) {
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

}  // namespace

BtStr BtStr::printable(int maxLength) const {
    if (isNull())
        return BtStr();
    const unsigned char* text = reinterpret_cast<const unsigned char*>(cStr());
    const int n = length();
    std::string result;
    int shown = 0;
    int i = 0;
    while (i < n) {
        const unsigned char c = text[i];
        const int sequence = c >= 0x80 ? utf8SequenceLength(text, i, n) : 0;
        const bool plain = (c >= 0x20 && c < 0x7f) || sequence > 0;
        const int width = plain ? 1 : kEscapeLength;
        if (shown + width > maxLength)
            break;
        if (sequence > 0) {
            result.append(reinterpret_cast<const char*>(text + i), static_cast<size_t>(sequence));
            i += sequence;
        } else if (plain) {
            result.push_back(static_cast<char>(c));
            ++i;
        } else {
            static const char kHexDigits[] = "0123456789abcdef";
            result += "\\x";
            result.push_back(kHexDigits[c >> 4]);
            result.push_back(kHexDigits[c & 0x0f]);
            ++i;
        }
        shown += width;
    }
    if (i < n)
        result += kCutMark;
    return BtStr(result.c_str(), static_cast<int>(result.size()));
}
