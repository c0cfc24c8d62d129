// libFuzzer target for the value scanners: the first byte picks a scanner, the rest is the text it
// takes apart, scanned again and again until it fails or the text is used up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtDoubleLinkedList.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtScanNumber.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"
#include "toolkit/BtTimecodeText.h"

namespace {

// Values of a data file are lines; longer inputs only slow the search down.
constexpr size_t kMaxTextBytes = 4096;
constexpr int kMaxScansPerInput = 256;
constexpr int kScannerCount = 22;

// One scan of the chosen kind; false when the scanner failed.
bool scanOnce(int scanner, BtStr& text, BtExceptionHandler& handler) {
    BtStr word;
    long l = 0;
    int i = 0;
    unsigned u = 0;
    unsigned long ul = 0;
    double d = 0;
    float f = 0;
    BtXYZ xyz;
    switch (scanner) {
    case 0:
        BtSkipBlanks(text, true, true);
        return true;
    case 1:
        BtSkipBlanksAndNewlines(text, true);
        return true;
    case 2:
        BtSkipLine(text);
        return true;
    case 3:
        return BtScanIdentifier(word, text, handler);
    case 4:
        return BtScanLong(text, l, handler);
    case 5:
        return BtScanInt(text, i, handler);
    case 6:
        return BtScanUnsignedLong(text, &ul);
    case 7:
        return BtScanUnsigned(text, u);
    case 8:
        return BtScanColor(text, i);
    case 9:
        return BtScanBool(text, i, handler);
    case 10:
        return BtScanDouble(text, d, true, handler);
    case 11:
        return BtScanFloat(text, f, handler);
    case 12:
        return BtScanToken(text, " ,;\t", word, handler);
    case 13:
        return BtScanUpTo(text, ',', word);
    case 14:
        return BtScanExpect(text, "{", handler);
    case 15:
        return BtScanDoubleQuoted(text, word, handler);
    case 16:
        return BtScanSingleQuoted(text, word);
    case 17:
        return BtScanQuoted(text, '|', word, handler);
    case 18:
        return BtScanXYZ(text, xyz, handler);
    case 19: {
        BtDoubleLinkedList list;
        const bool ok = BtScanXYZList(text, list);
        while (list.count > 0) {
            delete static_cast<BtXYZ*>(list.remove(list.lastNode()));
        }
        return ok;
    }
    case 20:
        return BtScanTimecodeRate(text, i, handler);
    default: {
        BtIsOptionWord(text);
        BtTimecode parts = {0, 0, 0, 0, 0};
        float fraction = 0;
        bool dropFrame = false;
        BtParseTimecode(text.cStr(), parts, &fraction, &dropFrame, true);
        return false;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int scanner = data[0] % kScannerCount;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    // A value is text: it ends at the first NUL byte.
    const size_t length = strnlen(bytes, size - 1 < kMaxTextBytes ? size - 1 : kMaxTextBytes);
    BtStr text(bytes, static_cast<int>(length));
    BtExceptionHandler handler;
    for (int n = 0; n < kMaxScansPerInput && text.length() > 0; ++n) {
        const int before = text.length();
        const bool ok = scanOnce(scanner, text, handler);
        // Scanning only ever takes text away.
        if (text.length() > before) {
            std::abort();
        }
        if (!ok) {
            break;
        }
    }
    handler.clear();
    BtGlobalExceptionHandler.clear();
    return 0;
}
