// BtScan* for values: scanners that take numbers, truth values, colours, XYZ triples and frame
// rates off the front of a text.
#include "toolkit/BtScanNumber.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtColor.h"
#include "toolkit/BtFrameRate.h"

namespace {

const char* const kInvalidInteger = "Invalid integer value.";
const char* const kInvalidFloat = "Invalid floating point value.";
const char* const kNoValue = "No value given.";
// Indexed by the loop counter in BtScanXYZ, so the order must stay x, y, z.
const char* const kInvalidComponent[3] = {"Invalid X component", "Invalid Y component",
                                          "Invalid Z component"};
// Characters that end a frame-rate name.
const char* const kRateNameEnd = " \t\n\r";

// A decimal long at the front of text; consumed is the number of characters it takes.
bool readLong(const BtStr& text, long& value, int& consumed) {
    const char* start = text.cStr();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success; an ERANGE left by an earlier
    // call would make a good number fail.
    errno = 0;
    value = std::strtol(start, &end, 10);
    consumed = static_cast<int>(end - start);
    // Trailing characters are no error: "12abc" gives 12 with consumed 2. An end that has not
    // moved means no digits were found.
    return end != start && errno != ERANGE;
}

// Empty is kept apart from Invalid because callers report it with another message and BtScanDouble
// then leaves out alone.
enum class DoubleRead { Read, Empty, Invalid };

// A finite double at the front of text; value is what strtod read (not for an empty text).
DoubleRead readDouble(const BtStr& text, double& value, int& consumed) {
    const char* start = text.cStr();
    if (*start == '\0') {
        // value and consumed are not set on this path, so callers initialise them.
        return DoubleRead::Empty;
    }
    char* end = nullptr;
    value = std::strtod(start, &end);
    consumed = static_cast<int>(end - start);
    // Overflow makes strtod return an infinity, so the finiteness test refuses "1e999" as well as
    // "inf" and "nan" without looking at errno. A number too small for a double is accepted with
    // the tiny or zero value strtod returns.
    return end != start && std::isfinite(value) ? DoubleRead::Read : DoubleRead::Invalid;
}

// BtScanDouble's reading limited to the float range, reporting always.
bool scanFloat(BtStr& text, float& out, BtExceptionHandler& handler) {
    text.trimLeft();
    double value = 0.0;
    int consumed = 0;
    const DoubleRead read = readDouble(text, value, consumed);
    if (read == DoubleRead::Empty) {
        handler.reportError("%s", kNoValue);
        return false;
    }
    // The range is tested on the double, before the cast, because converting a value outside the
    // float range is undefined. "1e39" is a finite double but is refused here.
    if (read == DoubleRead::Invalid || std::fabs(value) > FLT_MAX) {
        handler.reportError("%s", kInvalidFloat);
        return false;
    }
    out = static_cast<float>(value);
    text.remove(0, consumed);
    return true;
}

}  // namespace

bool BtScanLong(BtStr& text, long& out, BtExceptionHandler& handler) {
    text.trimLeft();
    long value = 0;
    int consumed = 0;
    if (!readLong(text, value, consumed)) {
        out = 0;
        handler.reportError("%s", kInvalidInteger);
        return false;
    }
    out = value;
    text.remove(0, consumed);
    return true;
}

bool BtScanLong(BtStr& text, long& out) { return BtScanLong(text, out, BtGlobalExceptionHandler); }

bool BtScanInt(BtStr& text, int& out, BtExceptionHandler& handler) {
    text.trimLeft();
    long value = 0;
    int consumed = 0;
    // Where long is wider than int, 3000000000 is read without error but lies above INT_MAX;
    // without these tests the cast below would change its value.
    if (!readLong(text, value, consumed) || value < INT_MIN || value > INT_MAX) {
        handler.reportError("%s", kInvalidInteger);
        return false;
    }
    out = static_cast<int>(value);
    text.remove(0, consumed);
    return true;
}

bool BtScanInt(BtStr& text, int& out) { return BtScanInt(text, out, BtGlobalExceptionHandler); }

bool BtScanUnsignedLong(BtStr& text, unsigned long* out) {
    text.trimLeft();
    const char* start = text.cStr();
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: "0x1F" gives 31, "010" gives 8 and "10" gives 10.
    const unsigned long value = std::strtoul(start, &end, 0);
    // strtoul negates a number after "-", which would wrap it into range.
    const bool negative = *start == '-' && value != 0;
    // A minus sign is looked for only at the first character, which is enough because trimLeft has
    // removed the white space strtoul would skip. "-0" passes, since its value is 0.
    if (end == start || errno == ERANGE || negative) {
        *out = 0;
        BtGlobalExceptionHandler.reportError("%s", kInvalidInteger);
        return false;
    }
    *out = value;
    text.remove(0, static_cast<int>(end - start));
    return true;
}

bool BtScanUnsignedLong(BtStr& text, unsigned long& out) {
    // The pointer form writes 0 on failure; this local takes that write so that the caller's value
    // survives.
    unsigned long value = 0;
    if (!BtScanUnsignedLong(text, &value)) {
        return false;
    }
    out = value;
    return true;
}

bool BtScanUnsigned(BtStr& text, unsigned& out) {
    text.trimLeft();
    // BtScanUnsignedLong removes the number before the UINT_MAX test can refuse it. Working on a
    // copy keeps a number that is too large in text.
    BtStr rest(text);
    unsigned long value = 0;
    if (!BtScanUnsignedLong(rest, &value)) {
        return false;
    }
    if (value > UINT_MAX) {
        BtGlobalExceptionHandler.reportError("%s", kInvalidInteger);
        return false;
    }
    out = static_cast<unsigned>(value);
    text = rest;
    return true;
}

bool BtScanColor(BtStr& text, int& out) {
    text.trimLeft();
    int value = 0;
    int start = 0;
    int end = 0;
    if (!BtParseColorString(&value, &start, &end, text.cStr())) {
        BtGlobalExceptionHandler.reportError("Invalid color value.");
        return false;
    }
    out = value;
    // Removal starts at position 0 and not at start, so whatever precedes the colour goes with it.
    text.remove(0, end);
    return true;
}

bool BtScanBool(BtStr& text, int& out, BtExceptionHandler& handler) {
    text.trimLeft();
    const char* start = text.cStr();
    int n = 0;
    // The whole run is taken before it is judged, so "yes,no" offers "yes", while "on2" is tested
    // as one word and not as "on" with a rest.
    while (std::isalpha(static_cast<unsigned char>(start[n])) ||
           (start[n] >= '0' && start[n] <= '9')) {
        ++n;
    }
    bool value = false;
    if (!BtStr(start, n).toBool(&value)) {
        handler.reportError("Invalid boolean value.");
        return false;
    }
    out = value ? 1 : 0;
    text.remove(0, n);
    return true;
}

bool BtScanBool(BtStr& text, int& out) { return BtScanBool(text, out, BtGlobalExceptionHandler); }

bool BtScanDouble(BtStr& text, double& out, bool report, BtExceptionHandler& handler) {
    text.trimLeft();
    double value = 0.0;
    int consumed = 0;
    const DoubleRead read = readDouble(text, value, consumed);
    if (read == DoubleRead::Empty) {
        if (report) {
            handler.reportError("%s", kNoValue);
        }
        return false;
    }
    // Assigned before the validity test on purpose of the contract: a refused "1e999" leaves
    // infinity in out, and a text that is no number leaves 0.
    out = value;
    if (read == DoubleRead::Invalid) {
        if (report) {
            handler.reportError("%s", kInvalidFloat);
        }
        return false;
    }
    text.remove(0, consumed);
    return true;
}

bool BtScanDouble(BtStr& text, double& out, bool report) {
    return BtScanDouble(text, out, report, BtGlobalExceptionHandler);
}

bool BtScanFloat(BtStr& text, float& out, BtExceptionHandler& handler) {
    return scanFloat(text, out, handler);
}

bool BtScanFloat(BtStr& text, float& out) { return scanFloat(text, out, BtGlobalExceptionHandler); }

bool BtScanXYZ(BtStr& text, BtXYZ& out, BtExceptionHandler& handler) {
    text.trimLeft();
    // Numbers are consumed from a copy, so a failure at the second or third one does not lose
    // those before it. For "1 2 x" the copy is down to "x" when the loop fails, while text still
    // holds all three items.
    BtStr rest(text);
    float components[3];
    for (int i = 0; i < 3; ++i) {
        if (!scanFloat(rest, components[i], handler)) {
            // This comes in addition to the report scanFloat has already made to handler; in the
            // form without a handler both reach the process-wide one, the general message first.
            BtGlobalExceptionHandler.reportError("%s", kInvalidComponent[i]);
            return false;
        }
    }
    out = BtXYZ{components[0], components[1], components[2]};
    text = rest;
    return true;
}

bool BtScanXYZ(BtStr& text, BtXYZ& out) { return BtScanXYZ(text, out, BtGlobalExceptionHandler); }

bool BtScanXYZList(BtStr& text, BtDoubleLinkedList& list) {
    while (text.length() > 0) {
        BtXYZ value;
        if (!BtScanXYZ(text, value)) {
            return false;
        }
        list.append(new BtXYZ(value));
        // Without this, white space after the last triple would start another round, which would
        // fail with no value to read.
        text.trimLeft();
    }
    return true;
}

bool BtScanTimecodeRate(BtStr& text, int& out, BtExceptionHandler& handler) {
    text.trimLeft();
    // The name is the whole word, so "24 fps" looks up "24" but "24x" is looked up as it stands
    // and not cut to "24".
    const int n = static_cast<int>(std::strcspn(text.cStr(), kRateNameEnd));
    // The temporary BtStr gives the lookup a terminated copy of the word and lives until the full
    // expression ends, so its pointer is valid during the call. An empty word skips the lookup.
    const BtFrameRate rate =
        n > 0 ? BtFrameRateFromName(BtStr(text.cStr(), n).cStr()) : BtFrameRateNone;
    if (rate == BtFrameRateNone) {
        // An empty text leaves out unchanged; only a word that names no rate overwrites it.
        if (n > 0) {
            out = BtFrameRateNone;
        }
        handler.reportError("Unsupported timecode rate.");
        return false;
    }
    out = rate;
    text.remove(0, n);
    return true;
}

bool BtScanTimecodeRate(BtStr& text, int& out) {
    return BtScanTimecodeRate(text, out, BtGlobalExceptionHandler);
}
