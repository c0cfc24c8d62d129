// BtTimecode: a video timecode (hour, minute, second, frame at a rate) as a record and packed int.
#pragma once

/// The parts of a timecode; 0 is no part.
enum BtTimecodePart {
    BtTimecodePartNone = 0,
    BtTimecodeHour = 1,
    BtTimecodeMinute = 2,
    BtTimecodeSecond = 3,
    BtTimecodeFrame = 4
};

/// A timecode: hour 0..23, minute 0..59, second 0..59, frame 0..rate - 1 (0..156 without a rate),
/// rate 0..157 frames per second (0 when none is given). Arrays of four ints holding a timecode
/// use the same order, indexed through BtTimecodePartIndex.
struct BtTimecode {
    /// The packed form of the record (BtPackTimecode).
    int pack() const;

    int hour;
    int minute;
    int second;
    int frame;
    int rate;
};

/// hour 0, minute 1, second 2, frame 3; any other part aborts the process.
int BtTimecodePartIndex(BtTimecodePart part);
/// The part at index 0..3; any other index aborts the process.
BtTimecodePart BtTimecodePartFromIndex(int index);
/// The largest value of the part: hour 23, minute 59, second 59, frame rate - 1 (156 when rate is
/// 0). Part 0 writes "Invalid timecode part.\n" to the error stream and aborts; any other value
/// gives 0.
int BtTimecodePartMax(BtTimecodePart part, int rate);
/// "hour", "minute", "second" or "frame", in one buffer owned by the function that every call
/// overwrites; part 0 writes "Invalid timecode part.\n" to the error stream and aborts; any other
/// value gives "".
const char* BtTimecodePartName(BtTimecodePart part);
/// The record's field of the part; null for a value of part that names no part.
int* BtTimecodePartField(BtTimecode& parts, BtTimecodePart part);
/// The record's field of the part; null for a value of part that names no part.
const int* BtTimecodePartField(const BtTimecode& parts, BtTimecodePart part);
/// True when the part's value lies in 0..BtTimecodePartMax (part, the record's rate); false for
/// a value of part that names no part.
bool BtTimecodePartValid(const BtTimecode& parts, BtTimecodePart part);
/// True when hour, minute, second and frame are all valid.
bool BtTimecodeValid(const BtTimecode& parts);

/// ((hour x 565200 + minute x 9420 + second x 157 + frame) x 158 + rate), for values in range.
int BtPackTimecode(int hour, int minute, int second, int frame, int rate);
/// The record of a packed timecode.
void BtUnpackTimecode(int packed, BtTimecode& out);
/// The rate of a packed timecode.
int BtPackedTimecodeRate(int packed);
/// Replaces the rate of a packed timecode.
void BtSetPackedTimecodeRate(int& packed, int rate);

/// The next frame at rate: the frame wraps to 0 at the rate, seconds and minutes at 60, and hour
/// 23 goes to 0.
void BtTimecodeIncrement(BtTimecode& parts, int rate);
/// The previous frame at rate: a frame below 0 becomes rate - 1, seconds and minutes below 0
/// become 59, and hour 0 goes to 23.
void BtTimecodeDecrement(BtTimecode& parts, int rate);
/// For frame, second, minute and hour in turn: the carry is added, and a value above the part's
/// maximum (rate - 1 for frames, even at rate 0) loses maximum + 1 once and carries 1 into the
/// next part; the carry out of the hours is dropped.
void BtNormaliseTimecode(BtTimecode& parts, int rate);
