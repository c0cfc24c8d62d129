// BhDovraNumbers: checked conversions of the numbers a peer sends into the protocol's int and float fields.
#include "hostclient/BhDovraNumbers.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace BhDovraProtocol {

namespace {

// Integral values only: INT_MIN and INT_MAX are exact doubles.
bool integralFitsInt(double value) { return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX); }

}  // namespace

bool isFinite(double value) { return std::isfinite(value); }

bool truncatedInt(double value, int& out) {
    if (!std::isfinite(value))
        return false;
    const double whole = std::trunc(value);
    if (!integralFitsInt(whole))
        return false;
    out = static_cast<int>(whole);
    return true;
}

bool roundedInt(double value, int& out) {
    const double whole = std::floor(value + 0.5);
    if (!std::isfinite(whole) || !integralFitsInt(whole))
        return false;
    out = static_cast<int>(whole);
    return true;
}

bool finiteFloat(double value, float& out) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX))
        return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace BhDovraProtocol
