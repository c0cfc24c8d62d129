// CameraWorkPool: helper threads that wait for runs and take indexes from a shared counter.
#include "camerasystem/CameraWorkPool.h"

#include <system_error>

CameraWorkPool::CameraWorkPool(int helperCount) {
    for (int i = 0; i < helperCount; ++i) {
        try {
            helpers.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // The runs make do with the threads there are.
            break;
        }
    }
}

CameraWorkPool::~CameraWorkPool() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    runStarted.notify_all();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

void CameraWorkPool::run(int newCount, const std::function<void(int)>& newJob) {
    if (newCount <= 0) {
        return;
    }
    // A single call needs no helper; without helpers this thread takes every index alone.
    const bool helped = !helpers.empty() && newCount > 1;
    {
        std::lock_guard<std::mutex> guard(lock);
        job = &newJob;
        count = newCount;
        nextIndex.store(0);
        failure = nullptr;
        helpersBusy = helped ? helperCount() : 0;
        if (helped) {
            ++runNumber;
        }
    }
    if (helped) {
        runStarted.notify_all();
    }
    takeIndexes();
    std::unique_lock<std::mutex> guard(lock);
    // Every helper must have finished with the job before it goes out of scope, even one that
    // woke too late to find an index.
    helpersDone.wait(guard, [this] { return helpersBusy == 0; });
    job = nullptr;
    if (failure) {
        std::exception_ptr thrown = failure;
        failure = nullptr;
        std::rethrow_exception(thrown);
    }
}

void CameraWorkPool::serve() {
    unsigned long lastRun = 0;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        runStarted.wait(guard, [&] { return ending || runNumber != lastRun; });
        if (ending) {
            return;
        }
        lastRun = runNumber;
        guard.unlock();
        takeIndexes();
        guard.lock();
        if (--helpersBusy == 0) {
            helpersDone.notify_one();
        }
    }
}

void CameraWorkPool::takeIndexes() {
    for (int i = nextIndex.fetch_add(1); i < count; i = nextIndex.fetch_add(1)) {
        try {
            (*job)(i);
        } catch (...) {
            std::lock_guard<std::mutex> guard(lock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
}
