#pragma once

#include <functional>
#include <memory>
#include <stop_token>

// One way to stop a long job: the window's tasks, the pass over the sound, an export, a batch of
// them. Copies share one state, so a copy handed to a worker sees the cancel of the original. Every
// member may be called from any thread; once cancelled, a token stays cancelled.
//
// A job checks it between steps (isCancelled, throwIfCancelled), and a job that blocks on a queue or
// a condition asks to be told instead (onCancel), so that it wakes at once without polling. FFmpeg's
// blocking reads and writes poll it through media::Interrupter.
class CancelToken {
public:
    // Keeps a callback registered while it lives. Its destruction waits for the callback if it is
    // running on another thread, so what the callback touches may be destroyed right after it.
    class Subscription {
    public:
        Subscription() = default;

    private:
        friend class CancelToken;
        explicit Subscription(const std::stop_source& source, std::function<void()> callback)
            : m_callback(std::make_unique<std::stop_callback<std::function<void()>>>(source.get_token(),
                                                                                     std::move(callback))) {}
        std::unique_ptr<std::stop_callback<std::function<void()>>> m_callback;
    };

    // A new token, not cancelled, sharing with no other.
    CancelToken() = default;

    // Cancels every copy. The callbacks run on the calling thread, before this returns, each once.
    void cancel() noexcept { m_source.request_stop(); }
    bool isCancelled() const noexcept { return m_source.stop_requested(); }
    // Throws CancelledError once cancelled.
    void throwIfCancelled() const;

    // Calls `callback` once when the token is cancelled, on the thread that cancels it; at once, on
    // this thread, when it already is. Not called once the subscription is gone. The callback must
    // not throw and should be short: it runs inside cancel().
    [[nodiscard]] Subscription onCancel(std::function<void()> callback) const {
        return Subscription(m_source, std::move(callback));
    }

private:
    std::stop_source m_source;
};
