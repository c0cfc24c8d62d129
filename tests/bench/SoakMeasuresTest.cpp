// The figures the soak programs judge a run by, over made-up series of samples and shown frames.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "bench/SoakMeasures.h"

namespace {

// Feeds the soak figures with made-up series whose right answers can be worked out by hand. For
// the display, stretches of ticks are built against hosts that send kRate frames a second, and
// both the frames fallen behind and the largest lag are checked. For memory, samples ten seconds
// apart go to soakJudgeMemory, which must tell lasting growth from the first rise and from a
// single peak.
constexpr int kRate = 60;
constexpr double kTickSeconds = 0.01;
constexpr long kToleranceKb = 4096;

// One stretch of scan-mode ticks every tickSeconds from from to to (seconds), each showing the
// frame shownAt gives for its time.
void addStretch(std::vector<SoakShownFrame>& shown, double from, double to, const std::function<int(double)>& shownAt,
                double tickSeconds = kTickSeconds) {
    // Each time is computed from k instead of summed up, so rounding errors do not pile up over a
    // long stretch. The end itself is left out.
    for (int k = 0; from + k * tickSeconds < to; ++k) {
        const double t = from + k * tickSeconds;
        // The flag marks the first tick of a stretch. Without it, the jump from frame 299 to frame
        // 600 across a pause from 5 s to 10 s would look like lost frames.
        shown.push_back({t, shownAt(t), k == 0});
    }
}

// The frame the hosts sent last by then.
int sentBy(double seconds) { return static_cast<int>(std::floor(seconds * kRate)); }

}  // namespace

// The expected count is the frames sent less the different frames shown. In 10 s the hosts send
// 600: at half speed 300 are shown, so 300 are behind. Ticks 50 ms apart show every third frame,
// so 400 are missed although the lag stays 0.
TEST(SoakMeasuresTest, FramesFallenBehindCountABacklogAsTheDisplayLagShowsIt) {
    struct Case {
        const char* label;
        std::function<void(std::vector<SoakShownFrame>&)> run;
        long behind;
        double lagMax;
    } cases[] = {
        {"every frame shown as it comes", [](auto& s) { addStretch(s, 0, 10, sentBy); }, 0, 0},
        {"a backlog that grows: one frame shown of every two sent",
         [](auto& s) { addStretch(s, 0, 10, [](double t) { return sentBy(t / 2); }); }, 300, 300},
        {"the backlog passed over at once, halfway",
         [](auto& s) { addStretch(s, 0, 10, [](double t) { return t < 5 ? sentBy(t / 2) : sentBy(t); }); }, 150, 150},
        {"in step, but a tick only every 50 ms",
         [](auto& s) { addStretch(s, 0, 10, sentBy, 0.05); }, 400, 0},
        {"two stretches in step, another mode between them",
         [](auto& s) {
             addStretch(s, 0, 5, sentBy);
             addStretch(s, 10, 15, sentBy);
         },
         0, 0},
        {"a backlog in the second stretch only",
         [](auto& s) {
             addStretch(s, 0, 5, sentBy);
             // At 20 s this shows frame 900 while 1200 were sent, a lag of 300 that comes from
             // this stretch alone.
             addStretch(s, 10, 20, [](double t) { return sentBy(10 + (t - 10) / 2); });
         },
         300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<SoakShownFrame> shown;
        c.run(shown);
        // The margin of 2 takes up the rounding down to whole frames and the last tick falling
        // short of the end.
        EXPECT_NEAR(c.behind, soakFramesFallenBehind(shown, kRate), 2);
        const std::vector<double> lags = soakLagsBehindNewest(shown, kRate);
        EXPECT_NEAR(c.lagMax, *std::max_element(lags.begin(), lags.end()), 2);
    }
}

TEST(SoakMeasuresTest, OnlyMemoryThatGrowsAfterTheWarmUpFailsTheRun) {
    const auto every10s = [](std::vector<long> kb) {
        std::vector<SoakMemorySample> samples;
        for (size_t i = 0; i < kb.size(); ++i)
            samples.push_back({10.0 * i, kb[i]});
        return samples;
    };
    std::vector<long> longRunFlat = {100000};
    std::vector<long> longRunGrowing = {100000};
    // The flat series swings by 600 kB, well within the tolerance of 4096. The growing one climbs
    // from 180100 to 186000, which is 5900 kB and exceeds it. Both end with a sample at 600 s.
    for (int i = 1; i <= 60; ++i) {
        longRunFlat.push_back(180000 + (i % 3) * 300);
        longRunGrowing.push_back(180000 + i * 100);
    }
    // The last sample is 10000 kB above the rest, more than the tolerance, yet the run must pass:
    // the verdict may not rest on one sample.
    std::vector<long> oneLastPeak = {100000, 180000, 180000, 180000, 180000, 180000, 190000};
    struct Case {
        const char* label;
        double seconds;
        std::vector<SoakMemorySample> samples;
        bool grew;
    } cases[] = {
        {"30 s, flat from 10 s, a sample landing at 30 s", 30, every10s({100000, 180000, 180500, 180200}), false},
        {"30 s, flat from 10 s, no sample at 30 s", 30, every10s({100000, 180000, 180500}), false},
        {"30 s, growing from 10 s on", 30, every10s({100000, 180000, 190000, 200000}), true},
        {"600 s, flat after the warm-up", 600, every10s(longRunFlat), false},
        {"600 s, growing slowly all along", 600, every10s(longRunGrowing), true},
        {"60 s, one passing peak in the last sample", 60, every10s(oneLastPeak), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SoakMemoryJudgement judged = soakJudgeMemory(c.samples, c.seconds, 60.0, 3, kToleranceKb);
        EXPECT_EQ(c.grew, judged.grew) << "warm-up high " << judged.warmUpHigh << " kB, end " << judged.endLeast
                                       << " kB of " << judged.endSamples << " samples";
    }
}
