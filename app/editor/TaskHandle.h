#pragma once

#include <memory>

// The handle of one of the editor's tasks: a cancellation flag shared with the running coroutine,
// which tests it right after each of its waits. Cancelling never interrupts a wait; the task ends at
// its next test without touching anything. GUI thread only.
class TaskHandle {
public:
    TaskHandle()
        : m_cancelled(std::make_shared<bool>(false)) {}

    void cancel() const { *m_cancelled = true; }
    bool isCancelled() const { return *m_cancelled; }

private:
    std::shared_ptr<bool> m_cancelled;
};
