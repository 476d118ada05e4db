#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace media {

// Runs blocking work on Qt's worker pool and resumes the awaiting coroutine on its own thread
// with the result, or rethrows the work's exception there unchanged.
//
// GCC 12 destroys a lambda temporary twice when it sits in the same full-expression as a co_await
// that ends in an exception. Build the task in its own statement, then await it:
//     auto work = media::runOnWorker([path] { ... });
//     auto result = co_await std::move(work);
template <typename Fn, typename T = std::invoke_result_t<Fn>>
QCoro::Task<T> runOnWorker(Fn fn) {
    struct Outcome {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
    };
    auto work = [fn = std::move(fn)]() mutable {
        Outcome result;
        try {
            if constexpr (std::is_void_v<T>) {
                fn();
                result.value = true;
            } else {
                result.value.emplace(fn());
            }
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    };
    Outcome outcome = co_await QtConcurrent::run(std::move(work));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome.value);
}

} // namespace media
