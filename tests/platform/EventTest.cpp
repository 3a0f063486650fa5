/*
 * Pins down the order of calls in Event<int>, and what a raise does when a handler unsubscribes,
 * subscribes or raises again in the middle of it. The tests hook Listener members to a local
 * event, raise it and check the log. The listeners of a test write to one log, so its order is the
 * call order across objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"

namespace cauldron {
namespace {

// The test owns the log. RemoveSelf, AddLate and RaiseInner dereference event, so a listener built
// without one may subscribe only OnValue or Other.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    Event<int>* event = nullptr;

    void OnValue(int v) { calls->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { calls->push_back(name + "-other:" + std::to_string(v)); }
    void RemoveSelf(int v) {
        calls->push_back(name + "-once:" + std::to_string(v));
        event->Unsubscribe<&Listener::RemoveSelf>(this);
    }
    void AddLate(int) { event->Subscribe<&Listener::OnValue>(this); }
    void RaiseInner(int v) {
        calls->push_back(name + "-outer:" + std::to_string(v));
        // Only 1 raises again, so the nesting stops after the inner raise of 2.
        if (v == 1)
            event->Raise(2);
    }
};

TEST(Event, CallsInSubscriptionOrderAndUnsubscribeRemovesTheLastEqual) {
    std::vector<std::string> calls;
    Event<int> e;
    Listener a{&calls, "a"}, b{&calls, "b"};
    e.Subscribe<&Listener::OnValue>(&a);
    e.Subscribe<&Listener::OnValue>(&b);
    e.Subscribe<&Listener::OnValue>(&a);
    e.Subscribe<&Listener::Other>(&a);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1", "a-other:1"}));

    // Same object, other member: not equal. Same object and member: the last one goes.
    calls.clear();
    // OnValue of a stands first and third; dropping the first instead would give b:2, a:2,
    // a-other:2.
    e.Unsubscribe<&Listener::OnValue>(&a);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2", "a-other:2"}));

    calls.clear();
    e.Unsubscribe<&Listener::OnValue>(&b);
    e.Unsubscribe<&Listener::OnValue>(&b);  // nothing left to remove: no effect
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "a-other:3"}));
}

TEST(Event, RaiseUsesTheListAsItStoodWhenItBegan) {
    std::vector<std::string> calls;
    Event<int> e;
    Listener once{&calls, "x", &e}, adder{&calls, "add", &e}, after{&calls, "after", &e};
    e.Subscribe<&Listener::RemoveSelf>(&once);
    e.Subscribe<&Listener::AddLate>(&adder);
    e.Subscribe<&Listener::OnValue>(&after);
    e.Raise(1);
    // The self-removal and the late subscription take effect from the next raise only.
    EXPECT_EQ(calls, (std::vector<std::string>{"x-once:1", "after:1"}));
    calls.clear();
    // The list is now AddLate, after, add; AddLate logs nothing and appends one more OnValue,
    // which this raise skips.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"after:2", "add:2"}));
}

TEST(Event, RaisesNest) {
    std::vector<std::string> calls;
    Event<int> e;
    Listener outer{&calls, "o", &e}, plain{&calls, "p", &e};
    e.Subscribe<&Listener::RaiseInner>(&outer);
    e.Subscribe<&Listener::OnValue>(&plain);
    e.Raise(1);
    // The inner raise runs through the whole list before the outer one reaches p, so p sees 2
    // before 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"o-outer:1", "o-outer:2", "p:2", "p:1"}));
}

TEST(Event, CopyingAnEventGivesAnEmptyOne) {
    std::vector<std::string> calls;
    Event<int> e;
    Listener a{&calls, "a"};
    e.Subscribe<&Listener::OnValue>(&a);
    Event<int> copy = e;
    copy.Raise(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
}  // namespace cauldron
