/*
 * Tests Listeners, an ordered list of handlers run by Raise, and Subscription, the handle that
 * removes a subscribed handler when it is ended or destroyed. Add registers a handler without a
 * handle, and both kinds run in the order they were registered. The tests cover what an End or a
 * Subscribe during a Raise does, a subscription that outlives its Listeners or is moved, and
 * RaiseOrPutBack, which stops at a throwing handler and runs the put-back before the exception
 * leaves.
 */
#include "values/listeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quilvern {
namespace {

TEST(Listeners, RunInSubscriptionOrderWhetherAddedOrSubscribed) {
    Listeners changed;
    std::string log;
    changed.Add([&] { log += "a"; });
    const Subscription b = changed.Subscribe([&] { log += "b"; });
    changed.Add([&] { log += "c"; });
    changed.Raise();
    EXPECT_EQ(log, "abc");
}

// A view that goes before its model takes its handler along; the others keep their order.
TEST(Listeners, AnEndedSubscriptionNeverRunsAgain) {
    Listeners changed;
    std::string log;
    changed.Add([&] { log += "a"; });
    std::optional<Subscription> view = changed.Subscribe([&] { log += "v"; });
    changed.Add([&] { log += "c"; });
    // Destroying the subscription ends it, so the next Raise runs only "a" and "c".
    view.reset();
    changed.Raise();
    // A later subscription joins at the end, giving "acd" on the second Raise.
    const Subscription later = changed.Subscribe([&] { log += "d"; });
    changed.Raise();
    EXPECT_EQ(log, "acacd");
}

TEST(Listeners, ASubscriptionEndedDuringARaiseIsSkippedInThatRaise) {
    Listeners changed;
    std::string log;
    Subscription second;
    Subscription first = changed.Subscribe([&] {
        log += "1";
        // The first handler ends the second before it can run, then ends itself. The first Raise
        // logs "13", and the second Raise runs only "3", giving "133".
        second.End();
        first.End();  // its own: the handler running now finishes
    });
    second = changed.Subscribe([&] { log += "2"; });
    changed.Add([&] { log += "3"; });
    changed.Raise();
    changed.Raise();
    EXPECT_EQ(log, "133");
}

TEST(Listeners, AHandlerAddedDuringARaiseRunsFromTheNextOne) {
    Listeners changed;
    std::string log;
    std::optional<Subscription> added;
    changed.Add([&] {
        log += "a";
        // The guard subscribes only once. The handler added during the first Raise is skipped
        // there and runs in the second, giving "aan".
        if (!added)
            added = changed.Subscribe([&] { log += "n"; });
    });
    changed.Raise();
    changed.Raise();
    EXPECT_EQ(log, "aan");
}

// A subscriber may outlive what it subscribed to, and a moved subscription is one.
TEST(Listeners, ASubscriptionOutlivesItsNotificationAndMovesWhole) {
    Subscription kept;
    int runs = 0;
    {
        Listeners changed;
        Subscription moved = changed.Subscribe([&] { ++runs; });
        kept = std::move(moved);
        moved.End();  // ends nothing: it was moved from
        // Runs once. The Listeners object then goes at the end of the block, and kept.End()
        // afterwards must not reach it.
        changed.Raise();
    }
    kept.End();
    EXPECT_EQ(runs, 1);
}

TEST(Listeners, AThrowingHandlerStopsTheRaiseAndThePutBackRuns) {
    Listeners changed;
    std::string log;
    changed.Add([&] { log += "a"; });
    changed.Add([] { throw std::runtime_error("refused"); });
    changed.Add([&] { log += "never"; });
    // "a" runs, the throwing handler stops the Raise, the put-back runs, and then the exception
    // propagates; the third handler never runs.
    EXPECT_THROW(changed.RaiseOrPutBack([&] { log += "<put back>"; }), std::runtime_error);
    EXPECT_EQ(log, "a<put back>");
}

}  // namespace
}  // namespace quilvern
