// libFuzzer target for the value scanners: the first byte picks a scanner, the rest is the text it
// takes apart, scanned again and again until it fails or the text is used up. Every number scanned
// is checked against what the C library's reader makes of the same text.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What the C library's reader makes of the front of a text: whether it took a number, the value
// and the text after it.
template <class T>
struct Reference {
    bool read = false;
    T value = 0;
    std::string rest;
};

template <class T, class Read>
Reference<T> referenceOf(const std::string& text, Read read) {
    Reference<T> reference;
    char* end = nullptr;
    errno = 0;
    reference.value = read(text.c_str(), &end);
    reference.read = end != text.c_str() && errno != ERANGE;
    reference.rest = end;
    return reference;
}

Reference<long> strtolOf(const std::string& text) {
    return referenceOf<long>(text, [](const char* p, char** end) { return std::strtol(p, end, 10); });
}

Reference<unsigned long> strtoulOf(const std::string& text) {
    Reference<unsigned long> reference =
        referenceOf<unsigned long>(text, [](const char* p, char** end) { return std::strtoul(p, end, 0); });
    // strtoul negates a number after "-"; a scanner of unsigned values takes no negative one.
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first != std::string::npos && text[first] == '-' && reference.value != 0) {
        reference.read = false;
    }
    return reference;
}

// Underflow to a denormal or zero is a value like any other; only what is not finite is refused.
Reference<double> strtodOf(const std::string& text) {
    Reference<double> reference;
    char* end = nullptr;
    reference.value = std::strtod(text.c_str(), &end);
    reference.read = end != text.c_str() && std::isfinite(reference.value);
    reference.rest = end;
    return reference;
}

// A scanner's number and the C library's agree: where the library takes a number the scanner
// fits, the scanner takes it too, with the same value and the same rest of the text; where the
// scanner takes one, so does the library.
template <class T, class R>
void agree(bool scanned, T value, const BtStr& text, const Reference<R>& reference, bool fits) {
    check(scanned == (reference.read && fits));
    if (scanned) {
        check(static_cast<R>(value) == reference.value);
        check(std::signbit(static_cast<double>(value)) == std::signbit(static_cast<double>(reference.value)));
        check(reference.rest == text.cStr());
    }
}

// A number scan checked against the C library's reader; false when the scanner failed.
bool scanNumber(int scanner, BtStr& text, BtExceptionHandler& handler) {
    const std::string before(text.cStr(), static_cast<size_t>(text.length()));
    switch (scanner) {
    case 4: {
        long l = 0;
        const bool ok = BtScanLong(text, l, handler);
        agree(ok, l, text, strtolOf(before), true);
        return ok;
    }
    case 5: {
        int i = 0;
        const bool ok = BtScanInt(text, i, handler);
        const Reference<long> reference = strtolOf(before);
        agree(ok, i, text, reference, reference.value >= INT_MIN && reference.value <= INT_MAX);
        return ok;
    }
    case 6: {
        unsigned long ul = 0;
        const bool ok = BtScanUnsignedLong(text, &ul);
        agree(ok, ul, text, strtoulOf(before), true);
        return ok;
    }
    case 7: {
        unsigned u = 0;
        const bool ok = BtScanUnsigned(text, u);
        const Reference<unsigned long> reference = strtoulOf(before);
        agree(ok, u, text, reference, reference.value <= UINT_MAX);
        return ok;
    }
    case 10: {
        double d = 0;
        const bool ok = BtScanDouble(text, d, true, handler);
        agree(ok, d, text, strtodOf(before), true);
        return ok;
    }
    default: {
        float f = 0;
        const bool ok = BtScanFloat(text, f, handler);
        Reference<double> reference = strtodOf(before);
        const bool fits = std::fabs(reference.value) <= FLT_MAX;
        // The value the scanner gives is the library's rounded to a float.
        if (fits) {
            reference.value = static_cast<float>(reference.value);
        }
        agree(ok, static_cast<double>(f), text, reference, fits);
        return ok;
    }
    }
}

// One scan of the chosen kind; false when the scanner failed.
bool scanOnce(int scanner, BtStr& text, BtExceptionHandler& handler) {
    BtStr word;
    int i = 0;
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
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return scanNumber(scanner, text, handler);
    case 8:
        return BtScanColor(text, i);
    case 9:
        return BtScanBool(text, i, handler);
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
