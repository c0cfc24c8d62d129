// BtStr: word wrapping of a text into lines of a given width.
#include "toolkit/BtStr.h"

#include <string>

namespace {

bool isBreak(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

BtStr BtStr::wrap(int width, int tabWidth) const {
    if (isNull())
        return BtStr();
    if (tabWidth < 1)
        tabWidth = 1;
    const char* text = cStr();
    const int length = this->length();
    std::string result;
    int i = 0;
    for (;;) {
        int k = i;
        int column = 0;
        int lastBreak = i;
        // Scan up to the first character beyond the width (or a line feed); a word longer than
        // the width is never split, so the scan goes on until some break has been seen.
        for (; k < length; ++k) {
            const char c = text[k];
            if (isBreak(c))
                lastBreak = k;
            column = c == '\t' ? tabWidth * (column / tabWidth + 1) : column + 1;
            if (!((c != '\n' && column <= width) || lastBreak == i))
                break;
        }
        if (k >= length) {
            result.append(text + i, static_cast<size_t>(length - i));
            break;
        }
        result.append(text + i, static_cast<size_t>(lastBreak - i));
        result += '\n';
        int next = lastBreak;
        while (next < length && (text[next] == ' ' || text[next] == '\t'))
            ++next;
        if (next < length && text[next] == '\n')
            ++next;
        i = next;
    }
    return BtStr(result.c_str());
}
