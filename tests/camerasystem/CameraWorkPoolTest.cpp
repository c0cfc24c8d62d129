// Tests of the work pool: every index of a run is taken once, by the pool's threads, and a run
// returns only when all its calls have.
#include "camerasystem/CameraWorkPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(CameraWorkPoolTest, EveryIndexOfEveryRunIsTakenOnce) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE("helpers " + std::to_string(helpers));
        CameraWorkPool pool(helpers);
        EXPECT_EQ(helpers, pool.helperCount());
        std::vector<int> calls(64, 0);
        std::mutex seenLock;
        std::set<std::thread::id> threads;
        // Many short runs in a row: a helper that wakes late for one must not miss or repeat the next.
        for (int run = 0; run < 2000; ++run) {
            const int count = run % 65;
            pool.run(count, [&](int i) {
                ++calls[static_cast<size_t>(i)];
                std::lock_guard<std::mutex> guard(seenLock);
                threads.insert(std::this_thread::get_id());
            });
            // All calls of the run are done and visible when it returns.
            for (int i = 0; i < 64; ++i) {
                const int runsWithIndex = i < count ? 1 : 0;
                ASSERT_EQ(runsWithIndex, calls[static_cast<size_t>(i)]) << "run " << run << ", index " << i;
                calls[static_cast<size_t>(i)] = 0;
            }
        }
        EXPECT_LE(threads.size(), static_cast<size_t>(helpers + 1));
        if (helpers == 0) {
            EXPECT_EQ(1u, threads.count(std::this_thread::get_id()));
        }
    }
}

TEST(CameraWorkPoolTest, AThrownExceptionReachesTheCallerAfterTheOtherCalls) {
    for (int helpers : {0, 2}) {
        SCOPED_TRACE("helpers " + std::to_string(helpers));
        CameraWorkPool pool(helpers);
        std::atomic<int> done{0};
        EXPECT_THROW(pool.run(40,
                              [&](int i) {
                                  if (i % 10 == 3) {
                                      throw std::runtime_error("camera failed");
                                  }
                                  ++done;
                              }),
                     std::runtime_error);
        EXPECT_EQ(36, done.load());
        // The pool runs on afterwards.
        done = 0;
        pool.run(5, [&](int) { ++done; });
        EXPECT_EQ(5, done.load());
    }
}

}  // namespace
