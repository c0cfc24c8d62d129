// BtTimecodeSampleMap: fractional timecodes of the samples of a sampled signal, and its start.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"

/// A packed timecode and the fraction of a frame past it (0 <= fraction < 1).
struct BtFractionalTimecode {
    int packed;
    float fraction;
};

/// An observation: the packed timecode was current at the sample index.
struct BtTimecodeSample {
    int packed;
    int sample;
};

/// Timecode at every sample: start is current at startSample, and timecode advances by
/// timecodeRate / sampleRate frames per sample. The start's packed timecode carries the frame
/// rate (at least 1) at which frames are counted.
struct BtTimecodeSampleMap {
    BtTimecodeSampleMap(const BtFractionalTimecode& start, int startSample, float timecodeRate,
                        float sampleRate);

    /// The timecode current at sample, counted exactly in units of 1/1001 frame so that the
    /// 1000/1001 rates (23.976, 29.97, 47.952, 59.94) lose nothing; sampleRate must give at least
    /// one such unit.
    BtFractionalTimecode timecodeAt(int sample) const;

    float timecodeRate;
    float sampleRate;
    BtFractionalTimecode start;
    int startSample;
};

/// The packed timecode at sample when the start text (read without reports; its own fraction and
/// drop-frame mark are ignored; the parts read before a fault are used, and a text that leaves a
/// part out of its range counts as 00:00:00:00) was current at startSample, counted at the rate
/// floor(timecodeRate + 0.5) (at least 1) with or without drop frame; *fraction (when given)
/// receives the fraction of a frame past it.
int BtTimecodeAtSample(const char* start, bool dropFrame, int startSample, int sample,
                       float* fraction, float timecodeRate, float sampleRate);
/// The number of observations whose timecode differs from map.timecodeAt (its sample), rates
/// left out of the comparison.
int BtCountTimecodeMismatches(const BtArray<BtTimecodeSample>& observations,
                              const BtTimecodeSampleMap& map);
/// For every observation, the timecode current at sample 1 if that observation were exact (its
/// fraction rounded up to hundredths); each distinct pair once, ascending by packed timecode and
/// then fraction.
BtDArray<BtFractionalTimecode> BtTimecodeStartCandidates(
    const BtArray<BtTimecodeSample>& observations, float timecodeRate, float sampleRate);
/// The start candidate (as current at sample 1) with the fewest mismatches over the
/// observations; of equal counts the greater candidate. No observations give {0, 0.0}.
BtFractionalTimecode BtFindTimecodeStart(const BtArray<BtTimecodeSample>& observations,
                                         float timecodeRate, float sampleRate);
