// BtStr: outside text made safe to quote in a message, escaped and cut to a readable length.
#include "toolkit/BtStr.h"

#include <string>

#include "toolkit/BtUtf8.h"

namespace {

// The characters that follow the kept text of a cut one.
constexpr const char* kCutMark = "...";
// An escaped byte: "\x" and two hex digits.
constexpr int kEscapeLength = 4;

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
        const int sequence = c >= 0x80 ? BtUtf8SequenceLength(text, i, n) : 0;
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
