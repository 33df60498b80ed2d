/*
 * Tests the listener rules of EventDispatcher: duplicate registrations, listener identity, run
 * order, changes made during a dispatch, owner lifetime, re-dispatching one event object, refused
 * registrations and the static enter-frame broadcast. Recorder writes into a vector owned by the
 * test, so one log shows which handler ran for which type and in what order. AppEvent adds data to
 * an Event, so tests can check that a listener gets the same object that was dispatched.
 * Dispatchers and owners are held in shared_ptr, so a test can drop one with reset() and then
 * check what is still heard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"

using kit::Event;
using kit::EventDispatcher;

namespace {

// Records every call of its handlers, by name.
struct Recorder : kit::Object {
    // Not owned: the vector lives in the test body and must outlive the recorder and every
    // dispatch that can reach it.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    // Entries look like "A:x", so a log tells both which handler ran and for which event type.
    void onA(Event& e) { log->push_back("A:" + e.type()); }
    void onB(Event& e) { log->push_back("B:" + e.type()); }
};

// Lets tests cast a received Event back to check its params, and gives a class that a typed
// handler accepts while a plain Event is refused.
struct AppEvent : Event {
    std::vector<int> params;
    AppEvent(std::string type, std::vector<int> p) : Event(std::move(type)), params(std::move(p)) {}
};

}  // namespace

// The same owner and method registered twice make two listeners; each removal takes one away, and
// removing something absent or under another type changes nothing.
TEST(Listeners, RepeatedRegistrationCountsAndOneRemovalTakesOne) {
    std::vector<std::string> log;
    auto r = std::make_shared<Recorder>(&log);
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("x", r.get(), &Recorder::onA);
    d->addEventListener("x", r.get(), &Recorder::onA);
    Event e("x");
    d->dispatchEvent(e);
    // Two entries show the duplicate was not merged into the first registration.
    EXPECT_EQ(log.size(), 2u);

    d->removeEventListener("x", r.get(), &Recorder::onA);
    log.clear();
    d->dispatchEvent(e);
    EXPECT_EQ(log.size(), 1u);
    // One of the two registrations is left, so the type still counts.
    EXPECT_TRUE(d->hasEventListener("x"));

    d->removeEventListener("x", r.get(), &Recorder::onA);
    d->removeEventListener("x", r.get(), &Recorder::onA);  // absent: no effect
    // Type "y" never had this listener; removing it there must not touch "x".
    d->removeEventListener("y", r.get(), &Recorder::onA);
    EXPECT_FALSE(d->hasEventListener("x"));
}

// A listener is identified by its owner together with its member function: the same method on
// another owner, or another method on the same owner, is a different listener.
TEST(Listeners, IdentityIsOwnerAndMemberFunction) {
    std::vector<std::string> log;
    auto r1 = std::make_shared<Recorder>(&log);
    auto r2 = std::make_shared<Recorder>(&log);
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("x", r1.get(), &Recorder::onA);
    d->addEventListener("x", r1.get(), &Recorder::onB);
    d->addEventListener("x", r2.get(), &Recorder::onA);
    // Removing r2's onA leaves r1's handlers alone; removing onB of r2 (never added) is a no-op.
    d->removeEventListener("x", r2.get(), &Recorder::onA);
    d->removeEventListener("x", r2.get(), &Recorder::onB);
    Event e("x");
    d->dispatchEvent(e);
    // r1's handlers run in registration order, and r2 logged nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x"}));
}

// Lambdas are identified by the token addEventListener returns, and removal goes through that
// token.
TEST(Listeners, RunInRegistrationOrderAndHasListenerIsPerType) {
    std::vector<std::string> log;
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("x", [&](Event&) { log.push_back("1"); });
    auto t = d->addEventListener("x", [&](Event&) { log.push_back("2"); });
    d->addEventListener("x", [&](Event&) { log.push_back("3"); });
    EXPECT_TRUE(d->hasEventListener("x"));
    // hasEventListener answers per type: "y" is false although "x" has three listeners.
    EXPECT_FALSE(d->hasEventListener("y"));
    d->removeEventListener("x", t);
    Event e("x");
    d->dispatchEvent(e);
    // Removing "2" leaves "1" and "3" in their order.
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
}

TEST(Listeners, ChangesDuringDispatch) {
    std::vector<std::string> log;
    auto d = std::make_shared<EventDispatcher>();
    // Captured by reference, so the handler sees the value given to second below, which is set
    // before dispatchEvent runs.
    kit::ListenerToken second = 0, self = 0;
    self = d->addEventListener("x", [&](Event&) {
        log.push_back("self");
        d->removeEventListener("x", self);                                 // removes itself
        d->removeEventListener("x", second);                               // not run yet: skipped
        d->addEventListener("x", [&](Event&) { log.push_back("late"); });  // waits
    });
    second = d->addEventListener("x", [&](Event&) { log.push_back("second"); });
    Event e("x");
    d->dispatchEvent(e);
    // second was removed before its turn, and late was added during this dispatch, so neither
    // runs.
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    log.clear();
    d->dispatchEvent(e);
    // On the next dispatch self and second are gone, and the listener added earlier now runs.
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(Listeners, OwnerThatIsGoneNeverRuns) {
    std::vector<std::string> log;
    auto d = std::make_shared<EventDispatcher>();
    auto r = std::make_shared<Recorder>(&log);
    d->addEventListener("x", [&](Event&) { r.reset(); });  // drops the owner mid-dispatch
    // This listener comes after the one that resets r, so by its turn the owner is destroyed and
    // the dispatcher must not call it.
    d->addEventListener("x", r.get(), &Recorder::onA);
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_TRUE(log.empty());
}

// Registration made inside the owner's constructor, before make_shared has returned, is still
// heard at dispatch.
TEST(Listeners, OwnerRegisteredFromItsConstructorIsHeard) {
    struct SelfRegistering : kit::Object {
        int calls = 0;
        explicit SelfRegistering(EventDispatcher& d) {
            // Here `this` is the object still being built; no shared_ptr from make_shared holds it
            // yet.
            d.addEventListener("x", this, &SelfRegistering::on);
        }
        void on(Event&) { ++calls; }
    };
    auto d = std::make_shared<EventDispatcher>();
    auto s = std::make_shared<SelfRegistering>(*d);
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(s->calls, 1);
}

// One Event object is dispatched by a second dispatcher from inside the first one's listener. The
// inner listener sees inner as target, outer's target is restored once the inner dispatch returns,
// and params pass through untouched.
TEST(Listeners, SameEventObjectRedispatchedInsideItsDispatch) {
    auto outer = std::make_shared<EventDispatcher>();
    auto inner = std::make_shared<EventDispatcher>();
    std::vector<int> seenParams;
    EventDispatcher* targetAfter = nullptr;
    inner->addEventListener("go", [&](Event& e) {
        // The static_cast holds because the only object dispatched is the AppEvent made below.
        seenParams = static_cast<AppEvent&>(e).params;
        EXPECT_EQ(e.target(), inner.get());
    });
    outer->addEventListener("go", [&](Event& e) {
        inner->dispatchEvent(e);
        // Read after the inner dispatch returns, so it shows whether the outer target was put
        // back.
        targetAfter = e.target();
        EXPECT_EQ(e.currentTarget(), outer.get());
    });
    AppEvent e("go", {7, 8});
    outer->dispatchEvent(e);
    EXPECT_EQ(seenParams, (std::vector<int>{7, 8}));
    EXPECT_EQ(targetAfter, outer.get());
    // After the whole dispatch the event keeps outer as target rather than being cleared.
    EXPECT_EQ(e.target(), outer.get());
}

// A null owner, a null member pointer or an empty Handler each throw at registration and leave no
// listener; removal with a null owner throws nothing.
TEST(Listeners, MissingOwnerOrHandlerIsRefusedAtRegistration) {
    auto d = std::make_shared<EventDispatcher>();
    // Typed as a member pointer so the owner-and-method overload is chosen.
    void (Recorder::*none)(Event&) = nullptr;
    std::vector<std::string> log;
    Recorder r(&log);
    EXPECT_THROW(d->addEventListener("x", static_cast<Recorder*>(nullptr), &Recorder::onA),
                 kit::RuntimeException);
    EXPECT_THROW(d->addEventListener("x", &r, none), kit::RuntimeException);
    EXPECT_THROW(d->addEventListener("x", EventDispatcher::Handler()), kit::RuntimeException);
    EXPECT_FALSE(d->hasEventListener("x"));
    d->removeEventListener("x", static_cast<Recorder*>(nullptr), &Recorder::onA);  // no-op
}

// A handler taking AppEvent& is accepted at registration; the event's class is checked at
// dispatch, where a plain Event throws and an AppEvent gets through.
TEST(Listeners, TypedHandlerRejectsOtherEventClasses) {
    struct Typed : kit::Object {
        void on(AppEvent&) {}
    };
    auto t = std::make_shared<Typed>();
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("x", t.get(), &Typed::on);
    Event plain("x");
    EXPECT_THROW(d->dispatchEvent(plain), kit::RuntimeException);
    AppEvent typed("x", {});
    EXPECT_NO_THROW(d->dispatchEvent(typed));
}

TEST(EnterFrame, BroadcastReachesEveryRegisteredObjectWithSnapshotRules) {
    std::vector<std::string> log;
    auto a = std::make_shared<EventDispatcher>();
    auto b = std::make_shared<EventDispatcher>();
    // The token is never used; the handler adds a new listener to b on every broadcast.
    kit::ListenerToken bTok = a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log.push_back("a");
        b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("b-late"); });
    });
    (void)bTok;
    kit::ListenerToken bFirst =
        b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("b"); });
    auto c = std::make_shared<EventDispatcher>();
    kit::ListenerToken cTok =
        c->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("c"); });
    // Runs after "b" and removes c's listener before c's turn, which is why "c" is missing from
    // the first log.
    b->addEventListener(Event::ENTER_FRAME,
                        [&](Event&) { c->removeEventListener(Event::ENTER_FRAME, cTok); });

    EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a", "b"}));  // b-late waits, c removed before its turn

    log.clear();
    // With bFirst gone, the second broadcast logs a, then the b-late added during the first
    // broadcast. The b-late that a adds during this broadcast waits, so it does not show twice.
    b->removeEventListener(Event::ENTER_FRAME, bFirst);
    EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-late"}));

    // A destroyed dispatcher is simply gone from the broadcast.
    a.reset();
    b.reset();
    log.clear();
    // c is still alive, but its only listener was removed, so nothing runs.
    EventDispatcher::broadcastEnterFrame();
    EXPECT_TRUE(log.empty());
}

// Listeners of a destroyed owner stop counting for hasEventListener, and this includes
// ENTER_FRAME.
TEST(Listeners, ListenersOfAGoneOwnerNoLongerCount) {
    std::vector<std::string> log;
    auto stage = std::make_shared<EventDispatcher>();
    auto r = std::make_shared<Recorder>(&log);
    stage->addEventListener("mouseMove", r.get(), &Recorder::onA);
    stage->addEventListener(Event::ENTER_FRAME, r.get(), &Recorder::onB);
    EXPECT_TRUE(stage->hasEventListener("mouseMove"));
    r.reset();
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
    EXPECT_FALSE(stage->hasEventListener(Event::ENTER_FRAME));
    // A new listener after the owner died is heard normally, once per broadcast.
    int frames = 0;
    stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    EventDispatcher::broadcastEnterFrame();
    // A single call shows the new listener is reached once per broadcast, and the dead owner's onB
    // is not called.
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(log.empty());
}

// Lambdas registered with an owner can be removed by token, all go when removeEventListeners is
// called for the owner (of every type, the broadcast included), and stop running once the owner is
// destroyed.
TEST(Listeners, OwnedLambdasDieWithTheirOwnerAndLeaveWithIt) {
    std::vector<std::string> log;
    auto d = std::make_shared<EventDispatcher>();
    auto owner = std::make_shared<Recorder>(&log);
    auto other = std::make_shared<Recorder>(&log);
    d->addEventListener("x", owner.get(), [&](Event&) { log.push_back("owned-x"); });
    const auto byToken =
        d->addEventListener("x", owner.get(), [&](Event&) { log.push_back("token"); });
    d->addEventListener("y", owner.get(), &Recorder::onA);
    d->addEventListener(Event::ENTER_FRAME, owner.get(), [&](Event&) { log.push_back("frame"); });
    d->addEventListener("x", other.get(), [&](Event&) { log.push_back("other"); });

    d->removeEventListener("x", byToken);  // a token removes an owned lambda too
    Event x("x");
    d->dispatchEvent(x);
    // The other owned "x" lambda and the other owner's lambda remain.
    EXPECT_EQ(log, (std::vector<std::string>{"owned-x", "other"}));

    // Everything the owner registered goes, of every type, the frame broadcast included.
    d->removeEventListeners(owner.get());
    log.clear();
    d->dispatchEvent(x);
    Event y("y");
    d->dispatchEvent(y);
    // This would log "frame" if the owner's ENTER_FRAME lambda had survived removeEventListeners.
    EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    EXPECT_FALSE(d->hasEventListener("y"));
    EXPECT_FALSE(d->hasEventListener(Event::ENTER_FRAME));

    // A lambda whose owner is gone never runs and no longer counts.
    d->addEventListener("z", owner.get(), [&](Event&) { log.push_back("late"); });
    // Destroys the owner after registering "z", so its lambda must neither run nor count.
    owner.reset();
    log.clear();
    Event z("z");
    d->dispatchEvent(z);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(d->hasEventListener("z"));
}

// removeEventListeners called from one of the owner's handlers stops that owner's later handlers
// in the same dispatch.
TEST(Listeners, AnOwnerRemovingItselfMidDispatchStopsItsLaterHandlers) {
    std::vector<std::string> log;
    auto d = std::make_shared<EventDispatcher>();
    auto owner = std::make_shared<Recorder>(&log);
    d->addEventListener("x", owner.get(), [&](Event&) {
        log.push_back("first");
        d->removeEventListeners(owner.get());
    });
    // This would log "A:x" if it still ran after the owner removed itself.
    d->addEventListener("x", owner.get(), &Recorder::onA);
    Event x("x");
    d->dispatchEvent(x);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // The null const Object* picks the owner-plus-lambda overload, which refuses a missing owner
    // just as the method overload does.
    EXPECT_THROW(d->addEventListener("x", static_cast<const kit::Object*>(nullptr), [](Event&) {}),
                 kit::RuntimeException);
}
