// BtTimecodeSampleMap: fractional timecodes of the samples of a sampled signal, and its start.
#include "toolkit/BtTimecodeSampleMap.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "toolkit/BtTimecode.h"
#include "toolkit/BtTimecodeConversion.h"
#include "toolkit/BtTimecodeText.h"

namespace {

// Rates times 1001 are whole numbers for both the integer and the 1000/1001 rates.
constexpr float kRateScale = 1001.0f;

// Works on its own copy of the packed value, so the caller's timecode keeps its rate.
int withoutRate(int packed) {
    BtSetPackedTimecodeRate(packed, 0);
    return packed;
}

// Equal pairs count as one element of the set, so observations that agree on the start leave a
// single candidate.
struct CandidateOrder {
    bool operator()(const BtFractionalTimecode& a, const BtFractionalTimecode& b) const {
        if (a.packed != b.packed) {
            return a.packed < b.packed;
        }
        return a.fraction < b.fraction;
    }
};

}  // namespace

BtTimecodeSampleMap::BtTimecodeSampleMap(const BtFractionalTimecode& start, int startSample,
                                         float timecodeRate, float sampleRate)
    : timecodeRate(timecodeRate), sampleRate(sampleRate), start(start), startSample(startSample) {}

BtFractionalTimecode BtTimecodeSampleMap::timecodeAt(int sample) const {
    // Rounding recovers the whole number behind an inexact float: 29.97 x 1001 is about 29999.97
    // and becomes 30000, while 24 gives 24024.
    const int64_t b =
        static_cast<int64_t>(std::floor(static_cast<double>(timecodeRate * kRateScale) + 0.5));
    const int64_t d =
        static_cast<int64_t>(std::floor(static_cast<double>(sampleRate * kRateScale) + 0.5));
    // f / d is the distance from start.packed in frames. At 24 frames and 60 samples per second b
    // is 24024 and d is 60060, so 3 samples past a start without fraction give f = 72072, that is
    // q = 1 and r = 12012, or 1.2 frames. The 64-bit cast comes before the subtraction so that
    // distant samples cannot overflow an int.
    const int64_t f = (static_cast<int64_t>(sample) - startSample) * b +
                      static_cast<int64_t>(std::trunc(start.fraction * static_cast<float>(d)));
    int64_t q = f / d;
    int64_t r = f % d;
    // Integer division rounds toward zero, but the fraction must not be negative. One sample
    // before the start in the same example gives q = 0 and r = -24024, which becomes q = -1 and r
    // = 36036: one frame back plus 0.6.
    if (r < 0) {
        r += d;
        q -= 1;
    }
    return BtFractionalTimecode{BtAddFramesToPacked(start.packed, static_cast<int>(q)),
                                static_cast<float>(static_cast<double>(r) / d)};
}

// Unlike timecodeAt this works in float and can count with drop frame, which BtAddFramesToPacked
// cannot.
int BtTimecodeAtSample(const char* start, bool dropFrame, int startSample, int sample,
                       float* fraction, float timecodeRate, float sampleRate) {
    const float elapsed =
        timecodeRate / sampleRate * static_cast<float>(static_cast<int64_t>(sample) - startSample);
    // Zeroed first because the parser stores parts one by one; those after a fault stay 0.
    BtTimecode parts = {0, 0, 0, 0, 0};
    // A refused text may leave any int in a part, too large to count in frames.
    if (!BtParseTimecode(start, parts, nullptr, nullptr, false) && !BtTimecodeValid(parts)) {
        parts = BtTimecode{0, 0, 0, 0, 0};
    }
    // 29.97 gives 30, the nominal rate that drop-frame counting needs. A rate written in the start
    // text is not used for counting.
    const int rate = static_cast<int>(std::floor(timecodeRate + 0.5));
    // Floor keeps the fraction non-negative before the start sample too: -2.5 frames become -3 and
    // 0.5.
    const double whole = std::floor(elapsed);
    const int frames = BtTimecodeToFrames(parts, rate, dropFrame) + static_cast<int>(whole);
    BtFramesToTimecode(parts, frames, rate, dropFrame);
    if (fraction != nullptr) {
        *fraction = static_cast<float>(elapsed - whole);
    }
    return parts.pack();
}

int BtCountTimecodeMismatches(const BtArray<BtTimecodeSample>& observations,
                              const BtTimecodeSampleMap& map) {
    int mismatches = 0;
    for (int i = 0; i < observations.size; ++i) {
        const BtTimecodeSample& observation = observations[i];
        // Only the whole frame is compared; the map's fraction is ignored.
        if (withoutRate(map.timecodeAt(observation.sample).packed) !=
            withoutRate(observation.packed)) {
            ++mismatches;
        }
    }
    return mismatches;
}

BtDArray<BtFractionalTimecode> BtTimecodeStartCandidates(
    const BtArray<BtTimecodeSample>& observations, float timecodeRate, float sampleRate) {
    const int rate = static_cast<int>(std::floor(timecodeRate + 0.5));
    std::set<BtFractionalTimecode, CandidateOrder> candidates;
    for (int i = 0; i < observations.size; ++i) {
        int packed = observations[i].packed;
        // An observation may carry another rate or none, and without one timecodeAt could not move
        // the timecode by any frames.
        BtSetPackedTimecodeRate(packed, rate);
        const BtTimecodeSampleMap map(BtFractionalTimecode{packed, 0.0f}, observations[i].sample,
                                      timecodeRate, sampleRate);
        // Runs the map from the observation back or forward to sample 1. At rates 24 and 60, frame
        // 1 seen at sample 3 gives frame 0 with fraction 0.2.
        BtFractionalTimecode candidate = map.timecodeAt(1);
        candidate.fraction = std::ceil(100.0f * candidate.fraction) / 100.0f;
        candidates.insert(candidate);
    }
    BtDArray<BtFractionalTimecode> result;
    result.setSize(static_cast<int>(candidates.size()));
    int n = 0;
    for (const BtFractionalTimecode& candidate : candidates) {
        result[n++] = candidate;
    }
    return result;
}

// Tries each candidate against all observations, so the work grows with candidates times
// observations.
BtFractionalTimecode BtFindTimecodeStart(const BtArray<BtTimecodeSample>& observations,
                                         float timecodeRate, float sampleRate) {
    const BtDArray<BtFractionalTimecode> candidates =
        BtTimecodeStartCandidates(observations, timecodeRate, sampleRate);
    BtFractionalTimecode best = {0, 0.0f};
    int fewest = -1;
    for (int i = 0; i < candidates.size; ++i) {
        // Anchored at sample 1 because that is where the candidates were computed.
        const BtTimecodeSampleMap map(candidates[i], 1, timecodeRate, sampleRate);
        const int mismatches = BtCountTimecodeMismatches(observations, map);
        // Later candidates are greater, so they win ties.
        if (fewest < 0 || mismatches <= fewest) {
            fewest = mismatches;
            best = candidates[i];
        }
    }
    return best;
}
