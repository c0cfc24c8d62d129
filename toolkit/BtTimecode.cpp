// BtTimecode: a video timecode (hour, minute, second, frame at a rate) as a record and packed int.
#include "toolkit/BtTimecode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Frames take 157 values and rates 158 in the packed form; 9420 = 60 x 157, 565200 = 60 x 9420.
constexpr int kPackedRates = 158;
constexpr int kPackedFrames = 157;
constexpr int kPackedMinute = 9420;
// The largest packed value, 23:59:59 frame 156 at rate 157, is 24 x 565200 x 158 - 1 = 2143238399,
// which still fits a 32-bit int. Larger radices would soon overflow it.
constexpr int kPackedHour = 565200;

constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;
constexpr int kMaxSecond = 59;
constexpr int kMaxFrameWithoutRate = 156;

[[noreturn]] void invalidPart() {
    std::fputs("Invalid timecode part.\n", stderr);
    std::abort();
}

}  // namespace

int BtTimecode::pack() const { return BtPackTimecode(hour, minute, second, frame, rate); }

int BtTimecodePartIndex(BtTimecodePart part) {
    if (part < BtTimecodeHour || part > BtTimecodeFrame) {
        std::abort();
    }
    return part - BtTimecodeHour;
}

BtTimecodePart BtTimecodePartFromIndex(int index) {
    if (index < 0 || index > 3) {
        std::abort();
    }
    return static_cast<BtTimecodePart>(index + BtTimecodeHour);
}

int BtTimecodePartMax(BtTimecodePart part, int rate) {
    switch (part) {
    case BtTimecodePartNone:
        invalidPart();
    case BtTimecodeHour:
        return kMaxHour;
    case BtTimecodeMinute:
        return kMaxMinute;
    case BtTimecodeSecond:
        return kMaxSecond;
    case BtTimecodeFrame:
        // Without a rate the limit is the highest frame the packed form can hold; at rate 25 it is
        // 24.
        return rate == 0 ? kMaxFrameWithoutRate : rate - 1;
    }
    return 0;
}

const char* BtTimecodePartName(BtTimecodePart part) {
    // Eight bytes suffice because the longest names, "minute" and "second", need seven with the
    // terminator. A longer name needs a larger buffer, as strcpy does not check.
    static char name[8];
    const char* text = "";
    switch (part) {
    case BtTimecodePartNone:
        invalidPart();
    case BtTimecodeHour:
        text = "hour";
        break;
    case BtTimecodeMinute:
        text = "minute";
        break;
    case BtTimecodeSecond:
        text = "second";
        break;
    case BtTimecodeFrame:
        text = "frame";
        break;
    }
    std::strcpy(name, text);
    return name;
}

int* BtTimecodePartField(BtTimecode& parts, BtTimecodePart part) {
    switch (part) {
    case BtTimecodeHour:
        return &parts.hour;
    case BtTimecodeMinute:
        return &parts.minute;
    case BtTimecodeSecond:
        return &parts.second;
    case BtTimecodeFrame:
        return &parts.frame;
    default:
        return nullptr;
    }
}

const int* BtTimecodePartField(const BtTimecode& parts, BtTimecodePart part) {
    // Casting const away is harmless here: the other overload only picks an address, and the
    // result becomes const again on return.
    return BtTimecodePartField(const_cast<BtTimecode&>(parts), part);
}

bool BtTimecodePartValid(const BtTimecode& parts, BtTimecodePart part) {
    const int* value = BtTimecodePartField(parts, part);
    // The null test must come first: for part 0 it ends the expression before BtTimecodePartMax,
    // which would abort the process.
    return value != nullptr && *value >= 0 && *value <= BtTimecodePartMax(part, parts.rate);
}

bool BtTimecodeValid(const BtTimecode& parts) {
    return BtTimecodePartValid(parts, BtTimecodeHour) &&
           BtTimecodePartValid(parts, BtTimecodeMinute) &&
           BtTimecodePartValid(parts, BtTimecodeSecond) &&
           BtTimecodePartValid(parts, BtTimecodeFrame);
}

// A mixed-radix number with the hour as the highest digit and the rate as the lowest. 1:02:03
// frame 4 at rate 25 gives 565200 + 18840 + 471 + 4 = 584515, then 584515 x 158 + 25 = 92353395. A
// part outside its range would spill into the next higher one.
int BtPackTimecode(int hour, int minute, int second, int frame, int rate) {
    return (hour * kPackedHour + minute * kPackedMinute + second * kPackedFrames + frame) *
               kPackedRates +
           rate;
}

void BtUnpackTimecode(int packed, BtTimecode& out) {
    // Digits come off in the reverse order of packing: 92353395 leaves rate 25 and rest 584515,
    // which splits into hour 1, minute 2, second 3 and frame 4.
    out.rate = packed % kPackedRates;
    int rest = packed / kPackedRates;
    out.hour = rest / kPackedHour;
    rest -= out.hour * kPackedHour;
    out.minute = rest / kPackedMinute;
    rest -= out.minute * kPackedMinute;
    out.second = rest / kPackedFrames;
    out.frame = rest % kPackedFrames;
}

int BtPackedTimecodeRate(int packed) { return packed % kPackedRates; }

void BtSetPackedTimecodeRate(int& packed, int rate) {
    // Only the lowest digit changes, so the new rate must lie in 0..157. The frame number is kept,
    // not rescaled to the new rate.
    packed = packed - packed % kPackedRates + rate;
}

// Each return means that no carry is left. At rate 25, 23:59:59 frame 24 carries through all four
// parts to 0:00:00 frame 0. The rate argument is what counts; parts.rate is neither read nor
// changed.
void BtTimecodeIncrement(BtTimecode& parts, int rate) {
    if (++parts.frame < rate) {
        return;
    }
    parts.frame = 0;
    if (++parts.second <= kMaxSecond) {
        return;
    }
    parts.second = 0;
    if (++parts.minute <= kMaxMinute) {
        return;
    }
    parts.minute = 0;
    if (++parts.hour > kMaxHour) {
        parts.hour = 0;
    }
}

// Mirrors BtTimecodeIncrement with borrows: 0:00:00 frame 0 at rate 25 becomes 23:59:59 frame 24.
void BtTimecodeDecrement(BtTimecode& parts, int rate) {
    if (--parts.frame >= 0) {
        return;
    }
    parts.frame = rate - 1;
    if (--parts.second >= 0) {
        return;
    }
    parts.second = kMaxSecond;
    if (--parts.minute >= 0) {
        return;
    }
    parts.minute = kMaxMinute;
    if (--parts.hour < 0) {
        parts.hour = kMaxHour;
    }
}

void BtNormaliseTimecode(BtTimecode& parts, int rate) {
    // Lowest part first, since each carry must reach the next higher part before that part is
    // tested.
    int* fields[4] = {&parts.frame, &parts.second, &parts.minute, &parts.hour};
    const int maxima[4] = {rate - 1, kMaxSecond, kMaxMinute, kMaxHour};
    int carry = 0;
    for (int i = 0; i < 4; ++i) {
        *fields[i] += carry;
        carry = 0;
        // One subtraction is enough for the sum of two valid timecodes: seconds reach at most 59 +
        // 59 + 1 = 119, which leaves 59. At rate 25, 0:59:59 frame 30 becomes 1:00:00 frame 5.
        // Negative values are not borrowed for.
        if (*fields[i] > maxima[i]) {
            *fields[i] -= maxima[i] + 1;
            carry = 1;
        }
    }
}
