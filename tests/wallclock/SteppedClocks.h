// SteppedClocks: the wall and monotonic clocks of a test program, stepped and moved on by the test.
//
// The program that links SteppedClocks.cpp reads its clocks through it: gettimeofday, time and
// clock_gettime of this process (the product's code included) see the system's clocks moved by
// what the test asked for. Child processes, such as the simulated host, keep the system's clocks.
#pragma once

namespace clocktest {

/// The wall clock steps by seconds (back when negative), as when the machine's time is set; the
/// monotonic clock does not move.
void StepWallClock(double seconds);
/// Both clocks move on by seconds at once, as if that much time had passed.
void PassTime(double seconds);
/// The wall clock is the system's again; the monotonic clock keeps the time passed, so that it
/// never runs back.
void ResetWallClock();

}  // namespace clocktest
