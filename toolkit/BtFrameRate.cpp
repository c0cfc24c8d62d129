// BtFrameRate: the table of standard video frame rates, found by name or by value.
#include "toolkit/BtFrameRate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Rates are rows of one constant table, and a BtFrameRate is simply a row number. Values never
// decrease down the table, and both searches by value rely on this: the last row below a rate is
// the nearest below, and the first row above it the nearest above. The value 30 / 1.001 stands in
// two rows, so these searches take the drop-frame flag to decide which one may match.
struct FrameRateEntry {
    const char* name;
    float value;
};

const FrameRateEntry kFrameRates[BtFrameRateCount] = {
    {"23.976", static_cast<float>(24.0 / 1.001)},
    {"24", 24.0f},
    {"25", 25.0f},
    {"29.97", static_cast<float>(30.0 / 1.001)},
    {"29.97df", static_cast<float>(30.0 / 1.001)},
    {"30", 30.0f},
    {"47.952", static_cast<float>(48.0 / 1.001)},
    {"48", 48.0f},
    {"59.94", static_cast<float>(60.0 / 1.001)},
    {"60", 60.0f},
};

// Wide enough for the usual short decimals: 59.94 is about 0.00006 away from 60 / 1.001 and
// matches, while 23.98 is about 0.004 away from 24 / 1.001 and does not.
constexpr float kExactTolerance = 1e-4f;

// BtFrameRateNone is 11 rather than 10, so the result of a failed search can be passed on to the
// name and value functions without reaching the abort.
bool inTable(BtFrameRate index) {
    if (index == BtFrameRateCount) {
        std::abort();
    }
    return index >= 0 && index < BtFrameRateCount;
}

bool considered(bool dropFrame, BtFrameRate index) {
    return (index == BtFrameRateDropFrame) == dropFrame;
}

}  // namespace

BtStr BtFrameRateName(BtFrameRate index) {
    return inTable(index) ? BtStr(kFrameRates[index].name) : BtStr();
}

float BtFrameRateValue(BtFrameRate index) {
    return inTable(index) ? kFrameRates[index].value : 0.0f;
}

void BtFrameRateInfo(float* value, bool* dropFrame, BtFrameRate index) {
    *value = BtFrameRateValue(index);
    *dropFrame = index == BtFrameRateDropFrame;
}

BtFrameRate BtFrameRateFromName(const char* name) {
    if (name == nullptr) {
        return BtFrameRateNone;
    }
    for (BtFrameRate i = 0; i < BtFrameRateCount; ++i) {
        if (std::strcmp(kFrameRates[i].name, name) == 0) {
            return i;
        }
    }
    return BtFrameRateNone;
}

BtFrameRate BtFindFrameRate(bool dropFrame, bool exactOnly, float rate) {
    for (BtFrameRate i = 0; i < BtFrameRateCount; ++i) {
        if (considered(dropFrame, i) && std::fabs(kFrameRates[i].value - rate) <= kExactTolerance) {
            return i;
        }
    }
    if (exactOnly) {
        return BtFrameRateNone;
    }
    // Later matches overwrite earlier ones, so the highest lower row remains. For 26 without drop
    // frame, rows 0 to 2 qualify and the result is 2, the rate 25.
    BtFrameRate below = BtFrameRateNone;
    for (BtFrameRate i = 0; i < BtFrameRateCount; ++i) {
        if (considered(dropFrame, i) && kFrameRates[i].value < rate) {
            below = i;
        }
    }
    return below;
}

float BtSnapFrameRate(bool dropFrame, float rate) {
    if (BtFindFrameRate(dropFrame, true, rate) != BtFrameRateNone) {
        // The caller's own number is kept, so 29.97 stays 29.97 and does not become 30 / 1.001.
        return rate;
    }
    if (dropFrame) {
        return kFrameRates[BtFrameRateDropFrame].value;
    }
    const float highest = kFrameRates[BtFrameRateCount - 1].value;
    if (rate > highest) {
        return highest;
    }
    if (rate < kFrameRates[0].value) {
        return kFrameRates[0].value;
    }
    // This rounds upwards, whereas the inexact search of BtFindFrameRate rounds downwards: 26
    // becomes 30 / 1.001 here but index 2, the rate 25, there.
    for (BtFrameRate i = 0; i < BtFrameRateCount; ++i) {
        if (i != BtFrameRateDropFrame && kFrameRates[i].value > rate) {
            return kFrameRates[i].value;
        }
    }
    // Only a NaN rate is neither above, below nor between the listed rates.
    return highest;
}
