#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads for one track's stretch. Across the whole process at most one job per processor
// core runs at once, whatever the number of pools: exports saved side by side share the cores instead
// of each running a stretcher per core. Jobs run in the order they were submitted.
//
// The threads start with the pool and so take the scheduling priority of the thread that made it (a
// window's exports render at a lower priority, and so then does their stretching); they end with it.
// A job must not wait for another job.
class StretchPool {
public:
    explicit StretchPool(int threads);
    ~StretchPool(); // runs the jobs still queued, then joins the threads
    StretchPool(const StretchPool&) = delete;
    StretchPool& operator=(const StretchPool&) = delete;

    // Queues a job; any thread may call it. A job must not throw.
    void submit(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads; // last: they start once everything above exists
};
