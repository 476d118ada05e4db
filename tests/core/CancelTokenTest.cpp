#include "CancelToken.h"

#include "StrelError.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

// A waiter blocked on a condition wakes when a copy of its token is cancelled from another thread,
// without polling; the original then reads as cancelled too.
TEST(CancelToken, ACancelFromAnotherThreadWakesAWaiterAndReachesEveryCopy) {
    CancelToken token;
    EXPECT_NO_THROW(token.throwIfCancelled());
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
    const CancelToken::Subscription subscription = token.onCancel([&] {
        std::lock_guard lock(mutex);
        woken = true;
        changed.notify_all();
    });
    std::thread canceller([copy = token]() mutable { copy.cancel(); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return woken; });
    }
    canceller.join();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

TEST(CancelToken, EachSubscriptionIsToldOnceWhileItLives) {
    struct Case {
        const char* name;
        bool cancelFirst; // subscribed to a token already cancelled
        bool dropFirst;   // the subscription gone before the cancel
        int calls;        // then, after a second cancel
    };
    for (const Case& c :
         {Case{"before", false, false, 1}, Case{"after", true, false, 1}, Case{"dropped", false, true, 0}}) {
        CancelToken token;
        if (c.cancelFirst)
            token.cancel();
        int calls = 0;
        std::optional<CancelToken::Subscription> subscription = token.onCancel([&] { ++calls; });
        if (c.dropFirst)
            subscription.reset();
        token.cancel();
        token.cancel();
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    // Tokens made apart share nothing.
    CancelToken one;
    const CancelToken other;
    one.cancel();
    EXPECT_FALSE(other.isCancelled());
}
