// BgTextCut: a line of outside text cut to a width in pixels, visibly and never mid-character.
#include "graphics/BgTextCut.h"

#include <cctype>
#include <vector>

#include "graphics/BgText.h"
#include "toolkit/BtUtf8.h"

namespace {

// The length of the character that starts at text[i]: an escape or a UTF-8 sequence whole, any
// other byte alone.
int characterLength(const unsigned char* text, int i, int n) {
    if (text[i] == '\\' && i + 3 < n && text[i + 1] == 'x' && std::isxdigit(text[i + 2]) &&
        std::isxdigit(text[i + 3]))
        return 4;
    if (text[i] >= 0x80) {
        const int sequence = BtUtf8SequenceLength(text, i, n);
        return sequence > 0 ? sequence : 1;
    }
    return 1;
}

}  // namespace

BtStr BgCutTextToWidth(const BtStr& line, int width) {
    if (line.isNull() || BgTextWidth(line.cStr()) <= width)
        return line;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(line.cStr());
    const int n = line.length();
    // The byte counts of the leading parts that end between two characters, shortest first.
    std::vector<int> ends = {0};
    for (int i = 0; i < n;) {
        i += characterLength(text, i, n);
        ends.push_back(i);
    }
    // The part grows wider with each character: the widest that fits is found by halving.
    int fitting = 0;
    int tooWide = static_cast<int>(ends.size());
    while (tooWide - fitting > 1) {
        const int middle = (fitting + tooWide) / 2;
        if (BgTextWidth((line.left(ends[middle]) + kTextCutMark).cStr()) <= width)
            fitting = middle;
        else
            tooWide = middle;
    }
    return line.left(ends[fitting]) + kTextCutMark;
}
