// BtStr: conversion of the whole text to numbers and truth values.
#include "toolkit/BtStr.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Whole-text strtol: true when at least one character was converted, none is left over and
// the value fits a long. An out-of-range text gives the saturated value strtol returns.
bool wholeLong(const char* text, int base, long* out) {
    char* end = nullptr;
    errno = 0;
    *out = std::strtol(text, &end, base);
    return end != text && *end == '\0' && errno != ERANGE;
}

// Narrows to int; a value beyond the int range fails and gives the nearest int.
bool narrowToInt(bool converted, long value, int* out) {
    if (value > INT_MAX) {
        *out = INT_MAX;
        return false;
    }
    if (value < INT_MIN) {
        *out = INT_MIN;
        return false;
    }
    *out = static_cast<int>(value);
    return converted;
}

}  // namespace

bool BtStr::toDouble(double* out, bool allowNonFinite) const {
    const char* text = cStr();
    char* end = nullptr;
    errno = 0;
    *out = std::strtod(text, &end);
    if (end == text || *end != '\0')
        return false;
    // A text beyond the double range is refused even when infinities are allowed; only a
    // written infinity ("inf") is one. Underflow to a tiny or zero value is accepted.
    if (errno == ERANGE && std::isinf(*out))
        return false;
    return allowNonFinite || std::isfinite(*out);
}

bool BtStr::toFloat(float* out, bool allowNonFinite) const {
    double value = 0;
    const bool converted = toDouble(&value, allowNonFinite);
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        *out = value > 0 ? HUGE_VALF : -HUGE_VALF;
        return false;
    }
    *out = static_cast<float>(value);
    return converted;
}

bool BtStr::toLong(long* out) const { return wholeLong(cStr(), 10, out); }

bool BtStr::toInt(int* out) const {
    long value = 0;
    const bool converted = wholeLong(cStr(), 10, &value);
    return narrowToInt(converted, value, out);
}

bool BtStr::toHexInt(int* out) const {
    long value = 0;
    const bool converted = wholeLong(cStr(), 16, &value);
    return narrowToInt(converted, value, out);
}

bool BtStr::toBool(bool* out) const {
    if (*this == "1" || compareNoCase("TRUE") == 0 || compareNoCase("ON") == 0 ||
        compareNoCase("YES") == 0) {
        *out = true;
        return true;
    }
    if (*this == "0" || compareNoCase("FALSE") == 0 || compareNoCase("OFF") == 0 ||
        compareNoCase("NO") == 0) {
        *out = false;
        return true;
    }
    return false;
}
