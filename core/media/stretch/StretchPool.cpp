/*
 * Runs stretch jobs on each pool's own worker threads, while one process-wide gate, RunningJobs,
 * limits how many jobs from all pools execute at the same moment. A worker takes the oldest job
 * from its pool's deque under the pool mutex, releases that mutex, then waits at the gate in
 * ticket order, runs the job and hands its slot back.
 */
#include "media/stretch/StretchPool.h"

#include "Cores.h"

#include <algorithm>
#include <sched.h>

namespace {

// The process's allowance of jobs running at once, one per core, handed out first come, first served.
class RunningJobs {
public:
    static RunningJobs& shared() {
        static RunningJobs jobs(usableCores());
        return jobs;
    }

    void enter() {
        std::unique_lock lock(m_mutex);
        const std::uint64_t ticket = m_nextTicket++;
        // Only the next ticket may proceed, and only while a slot is free, so callers pass in
        // arrival order; the notify_all after advancing wakes the holder of the following ticket.
        m_turn.wait(lock, [&] { return ticket == m_serving && m_free > 0; });
        --m_free;
        ++m_serving;
        m_turn.notify_all();
    }

    void leave() {
        {
            std::lock_guard lock(m_mutex);
            ++m_free;
        }
        m_turn.notify_all();
    }

private:
    explicit RunningJobs(int count)
        : m_free(count) {}

    std::mutex m_mutex;
    std::condition_variable m_turn;
    int m_free;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
};

} // namespace

StretchPool::StretchPool(int threads) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        m_threads.emplace_back([this] { run(); });
}

StretchPool::~StretchPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void StretchPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StretchPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        RunningJobs::shared().enter();
        job();
        RunningJobs::shared().leave();
    }
}
