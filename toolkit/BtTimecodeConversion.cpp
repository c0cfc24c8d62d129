// BtTimecode conversions: seconds, frame counts (with drop frame), differences and comparison.
#include "toolkit/BtTimecodeConversion.h"

#include <cmath>

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr double kHalfDay = 43200.0;
// Drop-frame counting at 30 frames per second: 1800 nominal frames a minute, 18000 every ten
// minutes; 1798 and 17982 real frames.
constexpr int kNominalMinute = 1800;
constexpr int kNominalTenMinutes = 18000;
constexpr int kDropMinute = 1798;
constexpr int kDropTenMinutes = 17982;
constexpr int kDroppedPerMinute = 2;
// Two numbers are skipped in nine of every ten minutes, hence 18 = 18000 - 17982.
constexpr int kDroppedPerTenMinutes = 18;

int compareValues(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Takes the difference of two times of day across midnight when that is shorter: 23:59:50 minus
// 0:00:10 is 86380 seconds and becomes -20. One correction suffices for times within a day, and
// exactly half a day keeps its sign.
double shorterWay(double difference) {
    if (difference > kHalfDay) {
        return difference - kSecondsPerDay;
    }
    if (difference < -kHalfDay) {
        return difference + kSecondsPerDay;
    }
    return difference;
}

}  // namespace

double BtTimecodeSeconds(const BtTimecode& parts, int rate) {
    const double whole = parts.hour * 3600.0 + parts.minute * 60.0 + parts.second;
    // Without a rate (a timecode read from a text without "/rate") frames have no duration.
    return rate < 1 ? whole : whole + static_cast<double>(parts.frame) / rate;
}

int BtTimecodeToFrames(const BtTimecode& parts, int rate, bool dropFrame) {
    int frames = rate * (parts.hour * 3600 + parts.minute * 60 + parts.second) + parts.frame;
    if (dropFrame) {
        // Subtracts two for each minute begun except every tenth: 0:01:00 frame 2 is nominal 1802
        // and gives 1800, and 0:10:00 frame 0 gives 18000 - 2 x (10 - 1) = 17982.
        frames -= kDroppedPerMinute * (frames / kNominalMinute - frames / kNominalTenMinutes);
    }
    return frames;
}

void BtFramesToTimecode(BtTimecode& out, int frames, int rate, bool dropFrame) {
    // The rate must be at least 1, as it divides below. A day is added or removed only once, so
    // the count may not be more than about a day outside the range.
    const int day = rate * kSecondsPerDay;
    if (frames < 0) {
        frames += day;
    }
    if (frames >= day) {
        frames -= day;
    }
    if (dropFrame) {
        // Puts the skipped numbers back. The 2 is taken off because the first minute of each ten
        // has 1800 real frames: 1799 stays as it is, while 1800 becomes 1802, that is 0:01:00
        // frame 2. At 17982 the term (0 - 2) / 1798 truncates to 0, leaving 18000.
        frames += kDroppedPerTenMinutes * (frames / kDropTenMinutes) +
                  kDroppedPerMinute * ((frames % kDropTenMinutes - 2) / kDropMinute);
    }
    out.rate = rate;
    out.frame = frames % rate;
    const int seconds = frames / rate;
    out.hour = seconds / 3600;
    out.minute = (seconds % 3600) / 60;
    out.second = seconds % 60;
}

void BtSecondsToTimecode(BtTimecode& out, int rate, double seconds) {
    // floor keeps a time inside the frame already begun, also below zero: -0.5 seconds at rate 25
    // gives -13, which wraps to 23:59:59 frame 12.
    BtFramesToTimecode(out, static_cast<int>(std::floor(seconds * rate)), rate, false);
}

int BtAddFramesToPacked(int packed, int n) {
    BtTimecode parts;
    BtUnpackTimecode(packed, parts);
    const int rate = parts.rate;
    // A timecode without a rate is returned unchanged, since frames could not be carried into
    // seconds.
    if (rate < 1) {
        return packed;
    }
    BtFramesToTimecode(parts, BtTimecodeToFrames(parts, rate, false) + n, rate, false);
    return parts.pack();
}

// Both frame numbers are read at the given rate, whatever rates the packed values hold.
double BtTimecodeDifference(int packedA, int packedB, int rate) {
    BtTimecode a;
    BtTimecode b;
    BtUnpackTimecode(packedA, a);
    BtUnpackTimecode(packedB, b);
    return shorterWay(BtTimecodeSeconds(a, rate) - BtTimecodeSeconds(b, rate));
}

double BtTimecodeDifferenceOwnRates(int packedA, int packedB) {
    BtTimecode a;
    BtTimecode b;
    BtUnpackTimecode(packedA, a);
    BtUnpackTimecode(packedB, b);
    // Each frame number is scaled by its own rate, so frame 12 at 24 and frame 15 at 30 are both
    // 0.5 seconds and cancel out.
    return shorterWay(BtTimecodeSeconds(a, a.rate) - BtTimecodeSeconds(b, b.rate));
}

// Compares part by part instead of comparing the packed values, whose lowest digit would let the
// rate decide between equal times.
int BtCompareTimecodes(int packedA, int packedB) {
    BtTimecode a;
    BtTimecode b;
    BtUnpackTimecode(packedA, a);
    BtUnpackTimecode(packedB, b);
    if (a.hour != b.hour) {
        return compareValues(a.hour, b.hour);
    }
    if (a.minute != b.minute) {
        return compareValues(a.minute, b.minute);
    }
    if (a.second != b.second) {
        return compareValues(a.second, b.second);
    }
    return compareValues(a.frame, b.frame);
}

void BtInterpolateTimecode(int& packedOut, float& fractionOut, int packedA, int packedB, float fa,
                           float fb, float t) {
    // Different timecodes are treated as neighbours, B one unit after A, hence fb + 1. With both
    // fractions 0.5, t = 0.25 gives 0.75, still in A, and t = 0.5 gives 1.0, which is B with
    // fraction 0.
    const float v =
        packedA == packedB ? fa * (1.0f - t) + fb * t : fa * (1.0f - t) + (fb + 1.0f) * t;
    if (v >= 1.0f) {
        packedOut = packedB;
        fractionOut = v - 1.0f;
    } else {
        packedOut = packedA;
        fractionOut = v;
    }
}
