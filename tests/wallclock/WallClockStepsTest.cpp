// Tests of what measures an interval while the machine's wall clock steps: the system clock, the
// deadlines over it and the watch over hosts that fall silent.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "hostclient/BhArrivalDeadline.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/wallclock/SteppedClocks.h"
#include "toolkit/BtSystemClock.h"
#include "toolkit/BtTiming.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

constexpr double kHour = 3600.0;

class WallClockStepsTest : public ::testing::Test {
protected:
    // The step is process-wide, and a failed assertion can leave a test before its own reset, so
    // it is taken back here too. Time added by PassTime stays.
    void TearDown() override { clocktest::ResetWallClock(); }
};

double secondsBetween(const BtWallTime& from, const BtWallTime& to) {
    // Seconds and microseconds are subtracted before they become doubles, so the large counts
    // cancel and the small difference keeps its precision.
    return double(to.seconds - from.seconds) + double(to.microseconds - from.microseconds) / 1e6;
}

}  // namespace

// This checks the stepped clocks themselves. If the toolkit did not read its clocks through them,
// the steps in the other tests would have no effect and prove nothing. The tolerance of 1 second
// covers the real time between two readings.
TEST_F(WallClockStepsTest, TheTestProgramsWallClockStepsAndItsMonotonicClockDoesNot) {
    const BtWallTime wall = BtWallClock();
    const BtWallTime monotonic = BtMonotonicClock();
    clocktest::StepWallClock(kHour);
    EXPECT_NEAR(kHour, secondsBetween(wall, BtWallClock()), 1.0);
    EXPECT_NEAR(0.0, secondsBetween(monotonic, BtMonotonicClock()), 1.0);
}

TEST_F(WallClockStepsTest, IntervalsLeaveOutStepsOfTheWallClock) {
    // Each measure starts an interval and gives a reading of the seconds since.
    struct Measure {
        const char* label;
        // Calling start takes the first reading and returns a function that holds it; calling that
        // function gives the seconds since.
        std::function<std::function<double()>()> start;
    };
    const Measure measures[] = {
        {"the system clock",
         [] {
             const BtWallTime began = BtSystemClock().now();
             return std::function<double()>([began] { return secondsBetween(began, BtSystemClock().now()); });
         }},
        {"microseconds since start",
         [] {
             const unsigned began = static_cast<unsigned>(BtMicrosecondsSinceStart());
             return std::function<double()>([began] {
                 return double(BtElapsedSeconds(began, static_cast<unsigned>(BtMicrosecondsSinceStart())));
             });
         }},
        {"a frame's arrival deadline on the default clock",
         [] {
             // std::function needs a callable that can be copied, and copies must share the one
             // started deadline, hence the shared pointer.
             auto deadline = std::make_shared<BhArrivalDeadline>(10.0f);
             deadline->start();
             // nextWait gives what is left of the 10 seconds, so taking it from 10 gives the time
             // gone by.
             return std::function<double()>([deadline] { return 10.0 - deadline->nextWait(10.0f); });
         }},
    };
    // A measure on the wall clock would read about 3600, 10 or -3600 seconds. The middle step is
    // as long as the deadline, which would then seem just expired.
    const double steps[] = {kHour, 10.0, -kHour};
    for (const Measure& m : measures) {
        for (double step : steps) {
            SCOPED_TRACE(std::string(m.label) + ", wall clock stepped by " + std::to_string(step) + " s");
            const std::function<double()> since = m.start();
            clocktest::StepWallClock(step);
            const double seconds = since();
            // The lower bound catches a backward step that leaked into the measure, the upper one
            // a forward step.
            EXPECT_GE(seconds, 0.0);
            EXPECT_LT(seconds, 1.0);
            // Without this reset the steps would add up from one round to the next.
            clocktest::ResetWallClock();
        }
    }
}

TEST_F(WallClockStepsTest, TheSilenceWatchNeitherDropsALiveHostNorGoesBlindWhenTheWallClockSteps) {
    struct Case {
        const char* label;
        bool scan;
        double wallStep;
        double passed;
        bool lost;
    };
    // The host sends one frame, then nothing; it stays connected. A forward step finds it with
    // nothing waiting but only a moment after its last frame; a step back, and then more than the
    // limit of time passing, finds it silent.
    const Case cases[] = {
        {"scan mode, wall clock 10 s on", true, 10.0, 0.0, false},
        {"scan mode, wall clock an hour back, then the limit passes", true, -kHour,
         CameraSystemBase::kStreamSilenceSeconds + 1.0, true},
        {"live-feature mode, wall clock 10 s on", false, 10.0, 0.0, false},
        {"live-feature mode, wall clock an hour back, then the limit passes", false, -kHour,
         CameraSystemBase::kStreamSilenceSeconds + 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--stall", "1"});
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(c.scan, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
        system.selectCamera(1);
        // The two modes receive frames over different streams, so the hosts to watch depend on the
        // case.
        const BhIPHost& stream = c.scan ? system.realtimeStream().ipHost : system.liveFeatStream().hosts;
        RecordingChanges changes;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] {
            // A frame must have arrived and nothing more be waiting, so that the update after the
            // step has only the time of the last frame to judge by.
            return (c.scan ? system.globFrames : system.liveFrames) >= 1 && !stream.hosts[0].hasInput();
        })) << errorsOf(status);
        // With no messages before the step, whatever is found afterwards comes from the update
        // that follows it.
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);

        clocktest::StepWallClock(c.wallStep);
        // With the 5 seconds named in the message, the limit plus one is 6. After an hour back,
        // the wall clock stands 3594 seconds before the last frame and would show no silence,
        // while the monotonic clock shows the 6 seconds.
        clocktest::PassTime(c.passed);
        system.update(changes, status);
        const std::string silent = "No data from host " + hostText(process, 1) + " for 5 seconds.\n";
        // The one update has to decide: either the exact loss message or no message at all.
        EXPECT_EQ(c.lost ? silent : "", errorsOf(status));
        // Only the wall step is undone. The passed time stays in the clocks, and the next case
        // starts a new host and system, so it measures from there.
        clocktest::ResetWallClock();
    }
}
