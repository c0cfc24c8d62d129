// BtTimecode conversions: seconds, frame counts (with drop frame), differences and comparison.
#pragma once

#include "toolkit/BtTimecode.h"

// Wherever frames are divided by a rate the rate must be at least 1.

/// hour x 3600 + minute x 60 + second + frame / rate; the frame counts for nothing when rate is
/// below 1.
double BtTimecodeSeconds(const BtTimecode& parts, int rate);
/// rate x (hour x 3600 + minute x 60 + second) + frame; with dropFrame (used at the nominal rate
/// 30) two frame numbers are dropped at the start of every minute except every tenth.
int BtTimecodeToFrames(const BtTimecode& parts, int rate, bool dropFrame);
/// The timecode of a frame count at rate, the inverse of BtTimecodeToFrames: a negative count
/// gets one day added and a count of a day or more loses one. out's rate becomes rate.
void BtFramesToTimecode(BtTimecode& out, int frames, int rate, bool dropFrame);
/// BtFramesToTimecode of floor(seconds x rate) frames, without drop frame.
void BtSecondsToTimecode(BtTimecode& out, int rate, double seconds);
/// The packed timecode n frames after packed, counted at its own rate (no drop frame); a timecode
/// without a rate (as parsed from a text without "/rate") is returned unchanged.
int BtAddFramesToPacked(int packed, int n);
/// Seconds of a minus seconds of b at rate, taken the shorter way across midnight (the result
/// lies in [-43200, 43200]).
double BtTimecodeDifference(int packedA, int packedB, int rate);
/// BtTimecodeDifference with each timecode at its own rate (frames of a timecode without a rate
/// count for nothing).
double BtTimecodeDifferenceOwnRates(int packedA, int packedB);
/// -1, 0 or 1 by hour, then minute, second and frame; the rates are not compared.
int BtCompareTimecodes(int packedA, int packedB);
/// Interpolates between a and b, where b is a or the frame after it, at t: v = fa (1 - t) + fb t
/// when a equals b, else fa (1 - t) + (fb + 1) t; v >= 1 gives (b, v - 1), else (a, v).
void BtInterpolateTimecode(int& packedOut, float& fractionOut, int packedA, int packedB, float fa,
                           float fb, float t);
