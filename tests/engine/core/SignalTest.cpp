/*
 * Raises signals and checks who hears them as connections come and go. The Connection that connect
 * returns owns the subscription: letting it go out of scope or disconnecting it removes the
 * handler, and it may outlive its signal.
 */
#include <gtest/gtest.h>

#include "engine/core/Signal.h"

TEST(Signal, NoSubscriberIsANoOpAndDestroyedSubscribersAreGone) {
    engine::Signal<bool> door;
    door.raise(true);
    std::vector<bool> heard;
    {
        engine::Connection c = door.connect([&](bool open) { heard.push_back(open); });
        door.raise(true);
        EXPECT_EQ(door.handlerCount(), 1u);
    }
    door.raise(false);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(door.handlerCount(), 0u);
}

TEST(Signal, HandlersMayDisconnectAndConnectWhileRaised) {
    engine::Signal<int> s;
    int a = 0, b = 0;
    engine::Connection second;
    engine::Connection first = s.connect([&](int v) {
        a += v;
        // The handler removes itself while it is running, so raise(10) no longer reaches it and a
        // stays at 1.
        first.disconnect();
        second = s.connect([&](int w) { b += w; });
    });
    s.raise(1);
    s.raise(10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 10) << "a handler added during a raise hears the next one";
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
    engine::Connection c;
    {
        engine::Signal<> s;
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}
