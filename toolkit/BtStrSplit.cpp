// BtStr: splitting a text into fields or lines, and removing a common indentation.
#include "toolkit/BtStr.h"

#include <cctype>
#include <climits>
#include <vector>

#include "toolkit/BtDArray.h"

namespace {

// Cuts texts into fields and strips shared indentation. Splitting is one scan that emits a field
// at each separator and at the terminator. Dedenting takes the text apart line by line, runs the
// indent remover over the lines until it reports nothing left, and joins them again.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Removes the common run of one white-space character from the front of the non-empty lines;
// false when there is none left to remove.
bool removeCommonIndentRun(std::vector<BtStr>& lines) {
    char indent = '\0';
    int common = INT_MAX;
    bool anyNonEmpty = false;
    for (const BtStr& line : lines) {
        if (line.length() == 0) {
            continue;
        }
        anyNonEmpty = true;
        const char* chars = line.cStr();
        int count = 0;
        // The terminator is not white space, so the scan stops at the line's end. The indent
        // character is shared by all lines: "\t\ta" and "\t b" count 2 and 1, so one tab goes, and
        // the next round finds 0 for " b".
        while (isSpace(chars[count])) {
            if (indent == '\0') {
                indent = chars[count];
            } else if (chars[count] != indent) {
                break;
            }
            ++count;
        }
        if (count < common) {
            common = count;
        }
    }
    // With only empty lines common is still INT_MAX; returning true then would keep the caller's
    // loop running forever.
    if (!anyNonEmpty || common == 0) {
        return false;
    }
    for (BtStr& line : lines) {
        if (line.length() > 0) {
            line.remove(0, common);
        }
    }
    return true;
}

}  // namespace

BtDArray<BtStr> BtStr::split(char separator) const {
    BtDArray<BtStr> fields;
    const char* chars = cStr();
    const char* start = chars;
    for (const char* p = chars;; ++p) {
        if (*p == separator || *p == '\0') {
            fields.append(BtStr(start, static_cast<int>(p - start)));
            if (*p == '\0') {
                break;
            }
            start = p + 1;
        }
    }
    return fields;
}

BtDArray<BtStr> BtStr::splitLines() const { return split('\n'); }

void BtStr::dedent() {
    if (isNull()) {
        return;
    }
    std::vector<BtStr> lines;
    BtStr rest = *this;
    // The loop waits for takeLine to leave rest null; a rest that is merely empty still yields a
    // line.
    while (!rest.isNull()) {
        lines.push_back(rest.takeLine());
    }
    // Each successful round shortens every non-empty line by at least one character, so this ends.
    // A line reduced to nothing no longer limits the others.
    while (removeCommonIndentRun(lines)) {
    }
    BtStr joined("");
    for (const BtStr& line : lines) {
        if (joined.length() > 0) {
            joined.append("\n");
        }
        joined.append(line.cStr());
    }
    *this = joined;
}
