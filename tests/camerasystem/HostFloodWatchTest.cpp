// Tests of the rule that names hosts sending more frames than the scan ticks take in, and says
// whether the picture falls behind them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/HostFloodWatch.h"
#include "tests/support/StatusText.h"

namespace {

constexpr int kWindow = HostFloodWatch::kWindowTicks;

// How one host behaves in a window: in how many of its ticks, spread evenly, it has input left
// after the tick, has many frames dropped, and has its catch-up run out of time.
struct Host {
    const char* name;
    bool watched;
    int leftTicks;
    int droppedTicks;
    int outOfTimeTicks;
};

// Whether tick (of any window) is one of n ticks spread evenly over a window.
bool oneOf(int tick, int n) {
    const int t = tick % kWindow;
    return (t + 1) * n / kWindow > t * n / kWindow;
}

// Ticks the hosts for ticks ticks; what the watch reported.
std::string watch(const std::vector<Host>& hosts, int ticks, HostFloodWatch& flood) {
    BtExceptionHandler status;
    BtDArray<HostFloodWatch::HostTick> tick;
    tick.resize(int(hosts.size()));
    for (int t = 0; t < ticks; ++t) {
        for (size_t h = 0; h < hosts.size(); ++h) {
            HostFloodWatch::HostTick& of = tick[int(h)];
            of.name = hosts[h].name;
            of.watched = hosts[h].watched;
            of.inputLeft = oneOf(t, hosts[h].leftTicks);
            of.dropped = oneOf(t, hosts[h].droppedTicks) ? HostFloodWatch::kFloodFramesPerTick : 1;
            of.outOfTime = oneOf(t, hosts[h].outOfTimeTicks);
        }
        flood.noteTick(tick, status);
    }
    return StatusText(status);
}

}  // namespace

TEST(HostFloodWatchTest, AHostBehindInMostOfAWindowIsNamedOnceWithWhatBecomesOfThePicture) {
    const Host normal = {"a:4000", true, 0, 0, 0};
    const std::string passedOver = "W:Host b:4000 sends more frames than a camera makes: the extra frames are passed over.\n";
    const std::string fallsBehind = "W:Host b:4000 sends frames faster than they can be read: the picture falls behind.\n";
    struct Case {
        const char* label;
        std::vector<Host> hosts;
        std::string reported;
    };
    const Case cases[] = {
        {"input left after every tick, caught up", {normal, {"b:4000", true, kWindow, 0, 0}}, passedOver},
        {"many dropped in every tick, caught up", {{"b:4000", true, 0, kWindow, 0}, normal}, passedOver},
        {"out of time in every tick", {normal, {"b:4000", true, kWindow, 0, kWindow}}, fallsBehind},
        {"out of time in most ticks", {normal, {"b:4000", true, kWindow, 0, kWindow / 2 + 1}}, fallsBehind},
        {"out of time in half the ticks", {normal, {"b:4000", true, kWindow, 0, kWindow / 2}}, passedOver},
        {"behind in most ticks but far from all", {normal, {"b:4000", true, kWindow / 2 + 1, 0, 0}}, passedOver},
        {"behind in most ticks, input left or many dropped", {normal, {"b:4000", true, 30, 40, 0}}, passedOver},
        {"behind in half the ticks", {normal, {"b:4000", true, kWindow / 2, 0, 0}}, ""},
        {"a placeholder among flooding hosts",
         {{"2#", false, kWindow, kWindow, kWindow}, {"b:4000", true, kWindow, 0, 0}}, passedOver},
        {"a placeholder beside a normal host", {normal, {"2#", false, kWindow, kWindow, kWindow}}, ""},
        {"two passed over, one falling behind",
         {{"a:4000", true, kWindow, 0, 0}, {"b:4000", true, 0, kWindow, 0}, {"c:4000", true, kWindow, 0, kWindow}},
         "W:Hosts a:4000, b:4000 send more frames than a camera makes: the extra frames are passed over.\n"
         "Host c:4000 sends frames faster than they can be read: the picture falls behind.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostFloodWatch flood;
        EXPECT_EQ("", watch(c.hosts, kWindow - 1, flood)) << "before the window is over";
        HostFloodWatch whole;
        const std::string reported = watch(c.hosts, kWindow, whole);
        EXPECT_EQ(c.reported, reported);
        EXPECT_EQ("", watch(c.hosts, 3 * kWindow, whole)) << "once per stream";
        whole.restart();
        EXPECT_EQ(reported, watch(c.hosts, kWindow, whole)) << "a new stream";
    }
}

TEST(HostFloodWatchTest, ATickThatDoesNotCountStartsTheWindowAgain) {
    const std::vector<Host> hosts = {{"a:4000", true, 0, 0, 0}, {"b:4000", true, kWindow, 0, 0}};
    HostFloodWatch flood;
    EXPECT_EQ("", watch(hosts, kWindow - 1, flood));
    flood.skipTick();
    EXPECT_EQ("", watch(hosts, kWindow - 1, flood)) << "the window started again";
    EXPECT_NE("", watch(hosts, 1, flood));
}
