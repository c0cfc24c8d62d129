// CameraWorkPool: spreads work that is independent per camera over a few threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// The calling thread and a few helper threads that together call a job once for every index of a
/// range; a run returns when every call has returned, so that the caller sees all their effects.
/// The calls of one run must touch disjoint state. Between runs the helpers sleep.
class CameraWorkPool {
public:
    /// Starts up to helpers threads (fewer when the system cannot start more; none for 0).
    explicit CameraWorkPool(int helpers);
    /// Waits for the helpers to end.
    ~CameraWorkPool();
    CameraWorkPool(const CameraWorkPool&) = delete;
    CameraWorkPool& operator=(const CameraWorkPool&) = delete;

    /// Calls job(i) once for every i from 0 to count - 1, each call on one of the threads, and
    /// returns when all have returned. When calls throw, the first exception caught is thrown
    /// again here, once every call has ended.
    void run(int count, const std::function<void(int)>& job);
    /// The helper threads running.
    int helperCount() const { return static_cast<int>(helpers.size()); }

private:
    // A helper: waits for runs and takes part in each until told to end.
    void serve();
    // Calls the job for the indexes left until none is.
    void takeIndexes();

    std::mutex lock;
    // Helpers wait on it for a run (or the end); the caller for the helpers to finish one.
    std::condition_variable runStarted;
    std::condition_variable helpersDone;
    std::vector<std::thread> helpers;
    // The current run: its job and count, the next index to take, its number and the helpers
    // that have not finished it.
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> nextIndex{0};
    unsigned long runNumber = 0;
    int helpersBusy = 0;
    bool ending = false;
    std::exception_ptr failure;
};
