// SoakMeasures: the clock, the memory reading and the figures the soak programs judge a run by.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

/// Seconds of the monotonic clock.
inline double soakSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The resident memory in kB (VmRSS) of this process, or of the process whose status file is
/// given; -1 when it cannot be read.
inline long soakResidentKb(const std::string& statusFile = "/proc/self/status") {
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

/// The resident memory read at seconds into a run.
struct SoakMemorySample {
    double seconds;
    long kb;
};

/// What a run's memory samples say.
struct SoakMemoryJudgement {
    /// The highest sample of the warm-up; -1 without samples.
    long warmUpHigh = -1;
    /// The least of the samples the end is judged by (-1 when none), and how many there were.
    long endLeast = -1;
    int endSamples = 0;
    /// The end lies more than the tolerance above the warm-up's high.
    bool grew = false;
};

/// The samples of a run's warm-up give the high that the end is held against. The warm-up lasts
/// warmUpSeconds, at most a quarter of the run, and takes in at least the first two samples: the
/// one at the start comes before any frame is drawn, so alone it is no measure of a running
/// program. The end is the least of the last endSamples samples after the warm-up, so that one
/// passing peak is not taken for growth; fewer than two such samples are not judged (grew false).
inline SoakMemoryJudgement soakJudgeMemory(const std::vector<SoakMemorySample>& samples, double runSeconds,
                                           double warmUpSeconds, size_t endSamples, long toleranceKb) {
    SoakMemoryJudgement judgement;
    const double warmUpEnd = std::min(warmUpSeconds, runSeconds / 4.0);
    size_t warmUp = 0;
    while (warmUp < samples.size() && (warmUp < 2 || samples[warmUp].seconds <= warmUpEnd)) {
        judgement.warmUpHigh = std::max(judgement.warmUpHigh, samples[warmUp].kb);
        ++warmUp;
    }
    const size_t after = samples.size() - warmUp;
    if (after < 2)
        return judgement;
    const size_t first = samples.size() - std::min(after, endSamples);
    judgement.endLeast = samples[first].kb;
    for (size_t i = first; i < samples.size(); ++i)
        judgement.endLeast = std::min(judgement.endLeast, samples[i].kb);
    judgement.endSamples = static_cast<int>(samples.size() - first);
    judgement.grew = judgement.endLeast > judgement.warmUpHigh + toleranceKb;
    return judgement;
}

/// The frame number of the timecode a tick showed, and when (soak seconds). A tick that shows a
/// frame after one that showed none (the first of a connection, or the first back in the mode
/// shown) begins a stretch.
struct SoakShownFrame {
    double seconds;
    int frame;
    bool beginsStretch;
};

/// How many frames the shown timecode trails the newest frame sent, at each shown frame from from
/// on. The hosts number their frames on the monotonic clock at framesPerSecond from a start the
/// soak does not know; no frame is shown before it is sent, so the tick that shows the freshest
/// frame of the series fixes that start, and each lag counts from it (understated by that tick's
/// own lag, which is below a frame or two while a stream is fresh).
inline std::vector<double> soakLagsBehindNewest(const std::vector<SoakShownFrame>& shown, int framesPerSecond,
                                                size_t from = 0) {
    double start = -1e300;
    for (const SoakShownFrame& s : shown)
        start = std::max(start, s.frame - s.seconds * framesPerSecond);
    std::vector<double> lags;
    for (size_t i = from; i < shown.size(); ++i)
        lags.push_back(shown[i].seconds * framesPerSecond + start - shown[i].frame);
    return lags;
}

/// The frames the shown timecode fell behind on: within a stretch, every frame the hosts sent from
/// its first tick to its last that no tick showed as its new frame, whether it was passed over or
/// still waits in a backlog at the stretch's end. So a backlog that grows counts as it grows, and
/// the frames passed over to catch up with it are not counted again. Summed over the stretches and
/// rounded to whole frames; a stretch's first and last tick each see their frame up to a frame or
/// two late, which evens out over the stretches.
inline long soakFramesFallenBehind(const std::vector<SoakShownFrame>& shown, int framesPerSecond) {
    double total = 0;
    size_t began = 0;
    long newFrames = 0;
    for (size_t i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || shown[i].beginsStretch) {
            if (i > began)
                total += (shown[i - 1].seconds - shown[began].seconds) * framesPerSecond - newFrames;
            began = i;
            newFrames = 0;
        } else if (i > 0 && shown[i].frame != shown[i - 1].frame) {
            ++newFrames;
        }
    }
    return total > 0 ? std::lround(total) : 0;
}
