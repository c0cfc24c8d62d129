// BtTimecode text: timecodes formatted as HH:MM:SS:FF and parsed back.
#include "toolkit/BtTimecodeText.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtExceptionHandler.h"

namespace {

// Turns timecode records into text and reads them back. The formatting functions all end in
// BtFormatTimecode, the packed ones after unpacking, and the parsing functions all end in
// BtParseTimecode. The parser takes the rate off the end first, then walks the four parts from
// left to right and finishes with the fraction. Each refusal goes through fail, which reports only
// on request. Parts are stored while reading, so a caller that wants nothing changed on failure
// needs the packed variants, which assign packed only at the end.
constexpr int kMaxTimecodeRate = 157;

// Pushes the message onto the process-wide handler when reporting; always false.
bool fail(bool report, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool fail(bool report, const char* format, ...) {
    if (report) {
        va_list args;
        va_start(args, format);
        BtGlobalExceptionHandler.addErrorV(format, args);
        va_end(args);
    }
    return false;
}

// True when the whole of text is a long as strtol reads it in base 10.
bool readWholeLong(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    // An empty text fails because end stays at text. A number too large for a long comes back as
    // the nearest limit, which the caller's range checks on the rate refuse.
    return end != text && *end == '\0';
}

// True when the whole of text is a finite number that fits a float.
bool readWholeFloat(const char* text, float& value) {
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    // Infinity and NaN are refused, and the size is checked before the cast because a double
    // beyond the float range must not be narrowed.
    if (end == text || *end != '\0' || !std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

}  // namespace

BtStr BtFormatTimecode(const BtTimecode& parts, bool dropFrame, bool withRate, float fraction) {
    BtStr text("");
    text.format("%02d:%02d:%02d%c%02d", parts.hour, parts.minute, parts.second,
                dropFrame ? ';' : ':', parts.frame);
    // -1.0 is also what the parser leaves for a text without a fraction, so a parsed value can be
    // passed straight back here.
    if (fraction != -1.0f) {
        // The largest float has 39 digits before the point, so sign, point and four decimals fit.
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.4f", fraction);
        const char* point = std::strchr(digits, '.');
        // Infinity and NaN print without a point and append nothing.
        if (point != nullptr) {
            text.append(point);
        }
    }
    if (withRate && parts.rate > 0) {
        text.appendFormat("/%d", parts.rate);
    }
    return text;
}

BtStr BtFormatPackedTimecode(int packed, bool dropFrame, bool withRate, float fraction) {
    BtTimecode parts;
    BtUnpackTimecode(packed, parts);
    return BtFormatTimecode(parts, dropFrame, withRate, fraction);
}

BtStr BtFormatTimecodeRate(const BtTimecode& parts, bool withRate) {
    return BtFormatTimecode(parts, false, withRate, -1.0f);
}

BtStr BtFormatPackedTimecodeRate(int packed, bool withRate) {
    BtTimecode parts;
    BtUnpackTimecode(packed, parts);
    return BtFormatTimecodeRate(parts, withRate);
}

// For "01:02:03;04.5/30" the rate is 30, the body is "01:02:03;04.5", the parts are 1, 2, 3 and 4,
// the semicolon sets *dropFrame and "0.5" gives the fraction.
bool BtParseTimecode(const char* text, BtTimecode& parts, float* fraction, bool* dropFrame,
                     bool report) {
    if (fraction != nullptr) {
        *fraction = -1.0f;
    }
    if (dropFrame != nullptr) {
        *dropFrame = false;
    }
    int rate = 0;
    // The rate stands last but is read first, because the largest allowed frame number depends on
    // it. A second slash stays in the rate text and makes it invalid.
    const char* slash = std::strchr(text, '/');
    if (slash != nullptr) {
        const char* rateText = slash + 1;
        if (*rateText == '\0') {
            return fail(report, "No value given for timecode frame rate.");
        }
        long value = 0;
        if (!readWholeLong(rateText, value) || value <= 0) {
            return fail(report, "Invalid value \"%s\" given for timecode frame rate.", rateText);
        }
        if (value > kMaxTimecodeRate) {
            return fail(report, "The timecode frame rate cannot be greater than %d.",
                        kMaxTimecodeRate);
        }
        rate = static_cast<int>(value);
    }
    // The copy ends where the slash was, so the end of the string marks the end of the timecode in
    // the checks below.
    const BtStr body(text, static_cast<int>(slash != nullptr ? slash - text : std::strlen(text)));
    const char* p = body.cStr();

    static const BtTimecodePart kParts[4] = {BtTimecodeHour, BtTimecodeMinute, BtTimecodeSecond,
                                             BtTimecodeFrame};
    for (BtTimecodePart part : kParts) {
        const char* name = BtTimecodePartName(part);
        if (*p == '\0') {
            return fail(report, "No value given for %s.", name);
        }
        // strtol would skip leading blanks silently, so they are refused before it runs.
        if (std::isspace(static_cast<unsigned char>(*p))) {
            return fail(report, "Invalid character ' ' in timecode.");
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            // Tells an empty part, as in "01::03:04", from one that holds something other than a
            // number, which is quoted up to the next colon.
            const size_t cut = std::strcspn(p, ":");
            if (cut == 0) {
                return fail(report, "No value given for %s.", name);
            }
            return fail(report, "Invalid value (%.*s) for %s.", static_cast<int>(cut), p, name);
        }
        // A long can be wider than an int, so both the overflow of strtol and the int limits are
        // checked.
        const bool fitsInt = errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
        // Stored before the range check, so a refused value such as minute 75 remains in parts.
        // BtTimecodeAtSample relies on BtTimecodeValid to catch this.
        if (fitsInt) {
            *BtTimecodePartField(parts, part) = static_cast<int>(value);
        }
        const int maximum = BtTimecodePartMax(part, rate);
        if (!fitsInt || value < 0 || value > maximum) {
            return fail(report, "Invalid value (%ld) for %s.  Valid range of value is 0-%d.", value,
                        name, maximum);
        }
        p = end;
        // A text that ends early passes here, and the next turn of the loop reports the missing
        // part.
        if (part != BtTimecodeFrame && *p != '\0') {
            // A semicolon counts as a separator only between second and frame; elsewhere it is
            // refused.
            if (*p == ';' && part == BtTimecodeSecond) {
                if (dropFrame != nullptr) {
                    *dropFrame = true;
                }
            } else if (*p != ':') {
                return fail(report, "Expecting separator character '%c' after %s.", *p, name);
            }
            ++p;
        }
    }
    if (*p == '.') {
        // The leading zero turns ".5" into "0.5" for the number reader.
        const BtStr number = BtStr("0") + p;
        float value = 0.0f;
        if (!readWholeFloat(number.cStr(), value)) {
            return fail(report, "Invalid value \"%s\" for timecode fraction.", p);
        }
        if (fraction != nullptr) {
            *fraction = value;
        }
        // The number reader accepted everything up to the end, so nothing is left for the check
        // below.
        p += std::strlen(p);
    }
    if (*p != '\0') {
        return fail(report, "Unexpected extra characters \"%s\" in timecode.", p);
    }
    // Without a slash this sets the rate to 0, replacing whatever the record held.
    parts.rate = rate;
    return true;
}

bool BtParseTimecodeParts(const char* text, BtTimecode& parts, bool report) {
    return BtParseTimecode(text, parts, nullptr, nullptr, report);
}

bool BtParseTimecodeFull(const char* text, int& packed, float* fraction, bool* dropFrame,
                         bool report) {
    // Zeroed so that no field is packed uninitialised.
    BtTimecode parts = {0, 0, 0, 0, 0};
    if (!BtParseTimecode(text, parts, fraction, dropFrame, report)) {
        return false;
    }
    packed = parts.pack();
    return true;
}

bool BtParseTimecodePacked(const char* text, int& packed, bool report) {
    return BtParseTimecodeFull(text, packed, nullptr, nullptr, report);
}
