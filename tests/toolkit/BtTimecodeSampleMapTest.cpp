// Tests of the mapping from sample indices to fractional timecodes and of the start estimator.
#include "toolkit/BtTimecodeSampleMap.h"

#include <gtest/gtest.h>

#include "toolkit/BtTimecode.h"

namespace {

// Observations are packed with rate 0, so comparing them with a mapped timecode must leave the
// rate out.
BtTimecodeSample observation(int hour, int minute, int second, int frame, int sample) {
    return BtTimecodeSample{BtPackTimecode(hour, minute, second, frame, 0), sample};
}

BtDArray<BtTimecodeSample> observations(std::initializer_list<BtTimecodeSample> list) {
    BtDArray<BtTimecodeSample> array;
    for (const BtTimecodeSample& o : list) {
        array.append(o);
    }
    return array;
}

}  // namespace

// One sample is 30000 / 1001 / 120 = 0.24975 frames. The packed start carries the whole rate 30,
// by which frames are numbered, while the exact rate sets the speed.
TEST(BtTimecodeSampleMapTest, NtscTimecodeAdvancesOneFrameEvery4004Samples) {
    const int start = BtPackTimecode(1, 0, 0, 0, 30);
    const BtTimecodeSampleMap map({start, 0.0f}, 100, 30000.0f / 1001, 120);
    BtFractionalTimecode t = map.timecodeAt(101);
    EXPECT_EQ(start, t.packed);
    EXPECT_NEAR(0.24975f, t.fraction, 1e-6f);

    // 1001 samples are exactly 250 frames.
    t = map.timecodeAt(100 + 1001);
    // 250 frames at 30 a second are 8 seconds and 10 frames. The fraction has to be exactly 0
    // here: a small rounding error downwards would give frame 9 with a fraction near 1.
    EXPECT_EQ(BtPackTimecode(1, 0, 8, 10, 30), t.packed);
    EXPECT_FLOAT_EQ(0.0f, t.fraction);

    // Before the start sample the frame is floored towards the past.
    t = map.timecodeAt(99);
    // Sample 99 lies 0.24975 frames before the start, so it falls in the previous frame at 1 -
    // 0.24975 = 0.75025.
    EXPECT_EQ(BtPackTimecode(0, 59, 59, 29, 30), t.packed);
    EXPECT_NEAR(1.0f - 0.24975f, t.fraction, 1e-6f);
}

// Four samples make a frame, so each adds 0.25. From 0.5, sample 1 gives 0.75, and sample 2
// reaches 1.0 and moves to the next frame with fraction 0.
TEST(BtTimecodeSampleMapTest, TheStartFractionCarriesIntoTheFrames) {
    const int start = BtPackTimecode(0, 0, 0, 0, 25);
    const BtTimecodeSampleMap map({start, 0.5f}, 0, 25, 100);
    EXPECT_EQ(start, map.timecodeAt(1).packed);
    EXPECT_FLOAT_EQ(0.75f, map.timecodeAt(1).fraction);
    EXPECT_EQ(BtPackTimecode(0, 0, 0, 1, 25), map.timecodeAt(2).packed);
    EXPECT_FLOAT_EQ(0.0f, map.timecodeAt(2).fraction);
}

TEST(BtTimecodeSampleMapTest, TimecodeAtSampleFromAStartText) {
    // Starts outside the valid fractions, so a call that does not write it is noticed.
    float fraction = -1;
    // Ten samples at 25 / 100 frames each are 2.5 frames: frame 2 and a fraction of 0.5.
    EXPECT_EQ(BtPackTimecode(1, 0, 0, 2, 25),
              BtTimecodeAtSample("01:00:00:00", false, 0, 10, &fraction, 25, 100));
    EXPECT_FLOAT_EQ(0.5f, fraction);

    // Drop frame: the frame after 00:00:59;29 is 00:01:00;02.
    EXPECT_EQ(
        BtPackTimecode(0, 1, 0, 2, 30),
        BtTimecodeAtSample("00:00:59;29", true, 5, 6, &fraction, 30000.0f / 1001, 30000.0f / 1001));
    // The sample rate equals the frame rate, so going from sample 5 to 6 is one whole frame and
    // leaves no fraction.
    EXPECT_FLOAT_EQ(0.0f, fraction);

    // The fraction is optional and may be null. Eight samples at 30 / 120 frames each are 2
    // frames.
    EXPECT_EQ(BtPackTimecode(10, 0, 0, 2, 30),
              BtTimecodeAtSample("10:00:00:00", false, 0, 8, nullptr, 30, 120));
}

// A faulty start does not stop the mapping: the 2.5 frames for ten samples are still added, so
// each case ends at frame 2. "10:00" keeps its hour, but a frame of 999 discards the whole start,
// hour included.
TEST(BtTimecodeSampleMapTest, AStartTextThatIsNoTimecode) {
    struct Case {
        const char* label;
        const char* start;
        int expected;
    };
    const Case cases[] = {
        {"parts before the fault are used", "10:00", BtPackTimecode(10, 0, 0, 2, 25)},
        {"an hour beyond the int range of frames", "2000000000:00:00:00",
         BtPackTimecode(0, 0, 0, 2, 25)},
        {"a frame out of range", "10:00:00:999", BtPackTimecode(0, 0, 0, 2, 25)},
        {"no digits", "xyz", BtPackTimecode(0, 0, 0, 2, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, BtTimecodeAtSample(c.start, false, 0, 10, nullptr, 25, 100));
    }
}

TEST(BtTimecodeSampleMapTest, MismatchesCompareWithoutRates) {
    const BtTimecodeSampleMap map({BtPackTimecode(10, 0, 0, 0, 25), 0.0f}, 1, 25, 100);
    const BtDArray<BtTimecodeSample> seen = observations({
        observation(10, 0, 0, 0, 1),
        observation(10, 0, 0, 1, 5),
        observation(10, 0, 0, 1, 6),
        observation(10, 0, 0, 3, 9),
    });
    // Samples 1, 5, 6 and 9 map to frame positions 0, 1, 1.25 and 2, so only the last observation,
    // frame 3, disagrees.
    EXPECT_EQ(1, BtCountTimecodeMismatches(seen, map));
}

TEST(BtTimecodeSampleMapTest, TheStartWithFewestMismatchesWins) {
    // Four samples a frame; at sample 1 the timecode is half a frame past 10:00:00:00.
    const BtDArray<BtTimecodeSample> seen = observations({
        observation(10, 0, 0, 0, 1),
        observation(10, 0, 0, 1, 3),
        observation(10, 0, 0, 2, 7),
        observation(10, 0, 0, 2, 10),
    });
    // Each observation is taken as the exact beginning of its frame and traced back to the first
    // sample. Frame 2 at sample 10 gives 2 - 9 / 4 = -0.25, that is frame 24 of the previous
    // second at 0.75. Samples 3 and 7 both give 0.5, so four observations leave three candidates,
    // in ascending order.
    const BtDArray<BtFractionalTimecode> candidates = BtTimecodeStartCandidates(seen, 25, 100);
    ASSERT_EQ(3, candidates.size);
    EXPECT_EQ(BtPackTimecode(9, 59, 59, 24, 25), candidates[0].packed);
    EXPECT_FLOAT_EQ(0.75f, candidates[0].fraction);
    EXPECT_EQ(BtPackTimecode(10, 0, 0, 0, 25), candidates[1].packed);
    EXPECT_FLOAT_EQ(0.0f, candidates[1].fraction);
    EXPECT_EQ(BtPackTimecode(10, 0, 0, 0, 25), candidates[2].packed);
    EXPECT_FLOAT_EQ(0.5f, candidates[2].fraction);

    // From 0.5 the samples 1, 3, 7 and 10 map to 0.5, 1.0, 2.0 and 2.75, which match all four
    // frames. From 0.0, samples 3 and 7 map to 0.5 and 1.5 and miss.
    const BtFractionalTimecode start = BtFindTimecodeStart(seen, 25, 100);
    EXPECT_EQ(BtPackTimecode(10, 0, 0, 0, 25), start.packed);
    EXPECT_FLOAT_EQ(0.5f, start.fraction);
}

TEST(BtTimecodeSampleMapTest, EqualCountsFavourTheGreaterCandidate) {
    // Frame 0 at samples 1 and 5 cannot both hold at four samples a frame: each candidate
    // misses one observation.
    const BtDArray<BtTimecodeSample> seen = observations({
        observation(10, 0, 0, 0, 1),
        observation(10, 0, 0, 0, 5),
    });
    const BtDArray<BtFractionalTimecode> candidates = BtTimecodeStartCandidates(seen, 25, 100);
    ASSERT_EQ(2, candidates.size);
    EXPECT_EQ(BtPackTimecode(9, 59, 59, 24, 25), candidates[0].packed);
    // The candidates are frame -1 and frame 0, and each matches only the observation it came from.
    // The tie goes to the later start.
    const BtFractionalTimecode start = BtFindTimecodeStart(seen, 25, 100);
    EXPECT_EQ(BtPackTimecode(10, 0, 0, 0, 25), start.packed);
    EXPECT_FLOAT_EQ(0.0f, start.fraction);

    const BtDArray<BtTimecodeSample> none;
    // Without observations there are no candidates to choose from, and the result is a zero
    // timecode without a fraction.
    const BtFractionalTimecode empty = BtFindTimecodeStart(none, 25, 100);
    EXPECT_EQ(0, empty.packed);
    EXPECT_FLOAT_EQ(0.0f, empty.fraction);
}
