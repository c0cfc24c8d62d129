// BtTimecode text: timecodes formatted as HH:MM:SS:FF and parsed back.
#pragma once

#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// "%02d:%02d:%02d%c%02d" of hour, minute, second, the separator (';' with dropFrame, else ':')
/// and frame; unless fraction is -1.0 the fraction printed with "%.4f" from its decimal point on
/// (0.25 appends ".2500"); with withRate and a rate above 0, "/" and the rate.
BtStr BtFormatTimecode(const BtTimecode& parts, bool dropFrame, bool withRate, float fraction);
/// BtFormatTimecode of the unpacked timecode.
BtStr BtFormatPackedTimecode(int packed, bool dropFrame, bool withRate, float fraction);
/// BtFormatTimecode without drop-frame separator and fraction.
BtStr BtFormatTimecodeRate(const BtTimecode& parts, bool withRate);
/// BtFormatTimecodeRate of the unpacked timecode.
BtStr BtFormatPackedTimecodeRate(int packed, bool withRate);

/// Parses HH:MM:SS:FF (each part one or more digits), with ";" in place of the last ":" for drop
/// frame, an optional fraction (a point and digits) after the frames and an optional "/" and rate
/// 1..157 at the end. *fraction starts at -1.0 and *dropFrame at false (either may be null).
/// Hour, minute, second and frame are stored as they are read, the rate only on success. On
/// failure the result is false and, when report is true, the reason is pushed onto the
/// process-wide handler; numbers too large for an int are refused as out of range.
bool BtParseTimecode(const char* text, BtTimecode& parts, float* fraction, bool* dropFrame,
                     bool report);
/// BtParseTimecode with the fraction and the drop-frame mark discarded.
bool BtParseTimecodeParts(const char* text, BtTimecode& parts, bool report);
/// BtParseTimecode into a zeroed record; on success packed is the packed timecode.
bool BtParseTimecodeFull(const char* text, int& packed, float* fraction, bool* dropFrame,
                         bool report);
/// BtParseTimecodeFull with the fraction and the drop-frame mark discarded.
bool BtParseTimecodePacked(const char* text, int& packed, bool report);
