/*
 * Checks how an event pool delivers events to the handlers subscribed to an id, either at once
 * through FireNow or from Update after Fire has queued them. A dispatched record goes back to the
 * reference pool, so firing hands it over for good. Listeners write to a shared journal whose
 * order shows who was called and when, and some change subscriptions in the middle of a dispatch.
 * Further tests cover the mode flags and their error messages, handler equality, and the hub
 * component that offers the same calls.
 */
#include "framework/event/EventPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event/EventComponent.h"

namespace framework {
namespace {

// Clear sets a flag instead of only wiping data, so a test that kept the pointer can see that the
// record was released.
class TestEventArgs : public GameEventArgs {
public:
    static constexpr int kId = 7;
    int Id() const override { return kId; }
    void Clear() override {
        cleared = true;
        payload = nullptr;
    }
    static TestEventArgs* Create(const char* text) {
        // Acquire may hand back a recycled record that still carries the state left by Clear, so
        // both fields are set again.
        auto* e = ReferencePool::Acquire<TestEventArgs>();
        e->cleared = false;
        e->payload = text;
        return e;
    }
    bool cleared = false;
    // Borrowed, not copied. The tests pass string literals, which outlive the record.
    const char* payload = nullptr;
};

class OtherEventArgs : public GameEventArgs {
public:
    int Id() const override { return 8; }
    void Clear() override {}
};

using Handler = EventHandler<GameEventArgs>;

// A listener whose handlers can reach into the pool while it dispatches.
struct Listener {
    std::string name;
    std::vector<std::string>* journal = nullptr;
    // Used only when unsubscribeSelf or victim is set, and may be null otherwise.
    EventPool<GameEventArgs>* pool = nullptr;
    Listener* victim = nullptr;  // unsubscribed by OnUnsubscribeVictim
    bool unsubscribeSelf = false;

    void OnEvent(void* sender, GameEventArgs& e) {
        // The cast is unchecked, so this handler may only receive TestEventArgs. One test also
        // subscribes it to id 8, but fires nothing under that id.
        journal->push_back(name + ":" + static_cast<TestEventArgs&>(e).payload);
        if (unsubscribeSelf) {
            pool->Unsubscribe(e.Id(), Handler::Create<&Listener::OnEvent>(this));
        }
        // victim stays set, so a second event would try to unsubscribe it again. The test that
        // uses it fires a single event.
        if (victim != nullptr) {
            pool->Unsubscribe(e.Id(), Handler::Create<&Listener::OnEvent>(victim));
        }
    }
    void OnOther(void*, GameEventArgs&) { journal->push_back(name + ":other"); }
};

class EventPoolTest : public ::testing::Test {
protected:
    // AllowMultiHandler lets a, b and c share one id, and AllowNoHandler lets an event pass when
    // nobody listens.
    EventPool<GameEventArgs> pool{EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler};
    std::vector<std::string> journal;
    Listener a{"a", &journal, &pool};
    Listener b{"b", &journal, &pool};
    Listener c{"c", &journal, &pool};

    void SubscribeAll() {
        for (Listener* l : {&a, &b, &c}) {
            pool.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(l));
        }
    }
};

TEST_F(EventPoolTest, HandlersRunInSubscriptionOrderAndRecordsGoBackToThePool) {
    SubscribeAll();
    auto* e = TestEventArgs::Create("x");
    pool.FireNow(nullptr, e);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:x", "b:x", "c:x"}));
    // FireNow has already released the record. The reference pool keeps the object allocated, so
    // its flag can still be read.
    EXPECT_TRUE(e->cleared);
    EXPECT_FALSE(ReferencePool::IsInUse(e));
    // The next record of that type is the same object, reused.
    EXPECT_EQ(TestEventArgs::Create("y"), e);
    // The second Create took the same object out of the pool again without firing it, so the test
    // has to give it back itself.
    ReferencePool::Release(e);
}

TEST_F(EventPoolTest, UnsubscribingTheNextHandlerDuringDispatchSkipsIt) {
    SubscribeAll();
    // b is next in line when a removes it. A dispatch working from a list copied beforehand would
    // still call b and record b:x.
    a.victim = &b;
    pool.FireNow(nullptr, TestEventArgs::Create("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:x", "c:x"}));
    EXPECT_EQ(pool.Count(TestEventArgs::kId), 2);
}

TEST_F(EventPoolTest, UnsubscribingItselfDoesNotDisturbTheRest) {
    SubscribeAll();
    // b still handles x, the event during which it leaves, and is gone for y. c receives both, so
    // removing the running handler does not lose the one after it.
    b.unsubscribeSelf = true;
    pool.FireNow(nullptr, TestEventArgs::Create("x"));
    pool.FireNow(nullptr, TestEventArgs::Create("y"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:x", "b:x", "c:x", "a:y", "c:y"}));
}

TEST_F(EventPoolTest, RemovingTheSameMethodFromAnotherIdDoesNotSkipItHere) {
    struct Remover {
        EventPool<GameEventArgs>* pool;
        Listener* target;
        void OnEvent(void*, GameEventArgs&) {
            // This handler equals the one waiting under id 7, so a dispatch that compared handlers
            // without their ids would wrongly skip b.
            pool->Unsubscribe(8, Handler::Create<&Listener::OnEvent>(target));
        }
    } remover{&pool, &b};
    // While id 7 dispatches, b is its next handler; b's subscription to id 8 goes away.
    pool.Subscribe(TestEventArgs::kId, Handler::Create<&Remover::OnEvent>(&remover));
    pool.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&b));
    pool.Subscribe(8, Handler::Create<&Listener::OnEvent>(&b));
    pool.FireNow(nullptr, TestEventArgs::Create("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:x"}));
    EXPECT_EQ(pool.Count(8), 0);
}

TEST_F(EventPoolTest, AResubscribedHandlerOnRecycledMemoryIsCalledOnceAndOnlyWhereItIsNow) {
    // Unsubscribing frees the handler's entry for reuse; the next subscriptions, here and on
    // another pool, take recycled entries and must not bring the old one back.
    EventPool<GameEventArgs> other{EventPoolMode::AllowNoHandler |
                                   EventPoolMode::AllowMultiHandler};
    Listener elsewhere{"elsewhere", &journal, &other};
    SubscribeAll();
    for (Listener* l : {&a, &b}) {
        pool.Unsubscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(l));
    }
    other.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&elsewhere));
    pool.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&a));

    pool.FireNow(nullptr, TestEventArgs::Create("x"));
    other.FireNow(nullptr, TestEventArgs::Create("y"));

    // Subscribing again puts a at the end, so c now runs before it. The event fired on the other
    // pool reaches only its own listener.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:x", "a:x", "elsewhere:y"}));
    EXPECT_EQ(pool.Count(TestEventArgs::kId), 2);
    EXPECT_EQ(other.Count(TestEventArgs::kId), 1);
}

TEST_F(EventPoolTest, QueuedEventsWaitForUpdateAndArriveInFiringOrder) {
    SubscribeAll();
    pool.Fire(nullptr, TestEventArgs::Create("1"));
    pool.Fire(nullptr, TestEventArgs::Create("2"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(pool.EventCount(), 2);
    // One Update drains the whole queue, and event 1 reaches all three listeners before event 2
    // reaches the first.
    pool.Update(0.0f, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "c:1", "a:2", "b:2", "c:2"}));
    EXPECT_EQ(pool.EventCount(), 0);
}

TEST_F(EventPoolTest, EventsFiredByHandlersDuringUpdateAreDeliveredInTheSameUpdate) {
    struct Refirer {
        EventPool<GameEventArgs>* pool;
        int calls = 0;
        void OnEvent(void*, GameEventArgs&) {
            // Fires again on the first call only. An event queued on every call would be delivered
            // in the same Update too, so the queue would never run empty.
            if (++calls == 1) {
                pool->Fire(nullptr, TestEventArgs::Create("again"));
            }
        }
    } refirer{&pool};
    pool.Subscribe(TestEventArgs::kId, Handler::Create<&Refirer::OnEvent>(&refirer));
    pool.Fire(nullptr, TestEventArgs::Create("first"));
    pool.Update(0.0f, 0.0f);
    // The first call handles "first" and queues "again", which the same Update delivers as the
    // second call.
    EXPECT_EQ(refirer.calls, 2);
}

TEST_F(EventPoolTest, ClearDropsTheQueueAndShutdownDropsHandlers) {
    SubscribeAll();
    pool.Fire(nullptr, TestEventArgs::Create("dropped"));
    pool.Clear();
    // With the event still queued, this would write three journal entries, so an empty journal
    // shows that Clear removed it.
    pool.Update(0.0f, 0.0f);
    EXPECT_TRUE(journal.empty());
    pool.Shutdown();
    EXPECT_EQ(pool.Count(TestEventArgs::kId), 0);
    EXPECT_EQ(pool.EventHandlerCount(), 0);
}

TEST(EventPoolRulesTest, ModesAndMessages) {
    std::vector<std::string> journal;
    struct Case {
        EventPoolMode mode;
        bool second;     // subscribe a second, different handler
        bool duplicate;  // subscribe the first handler again
        // Expected message, compared in full. Empty means that no exception may be thrown.
        std::string error;
    };
    // Default refuses a second, different handler. AllowMultiHandler accepts one but still refuses
    // the same handler twice, unless AllowDuplicateHandler is added.
    const Case cases[] = {
        {EventPoolMode::Default, true, false, "Event '7' not allow multi handler."},
        {EventPoolMode::AllowMultiHandler, false, true, "Event '7' not allow duplicate handler."},
        {EventPoolMode::AllowMultiHandler | EventPoolMode::AllowDuplicateHandler, false, true, ""},
        {EventPoolMode::AllowMultiHandler, true, false, ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own pool, so subscriptions made under one mode cannot affect the
        // next.
        EventPool<GameEventArgs> pool(c.mode);
        Listener first{"f", &journal, &pool};
        Listener second{"s", &journal, &pool};
        pool.Subscribe(7, Handler::Create<&Listener::OnEvent>(&first));
        std::string error;
        try {
            if (c.second)
                pool.Subscribe(7, Handler::Create<&Listener::OnEvent>(&second));
            if (c.duplicate)
                pool.Subscribe(7, Handler::Create<&Listener::OnEvent>(&first));
        } catch (const GameFrameworkException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(EventPoolRulesTest, InvalidHandlersMissingHandlersAndEventsWithoutHandlers) {
    EventPool<GameEventArgs> pool(EventPoolMode::Default);
    std::vector<std::string> journal;
    Listener l{"l", &journal, &pool};
    EXPECT_THROW(
        {
            try {
                pool.Subscribe(7, Handler());
            } catch (const GameFrameworkException& e) {
                // Checks the message, then rethrows so that the surrounding EXPECT_THROW still
                // sees the exception.
                EXPECT_STREQ(e.what(), "Event handler is invalid.");
                throw;
            }
        },
        GameFrameworkException);
    EXPECT_THROW(pool.Check(7, Handler()), GameFrameworkException);
    try {
        pool.Unsubscribe(7, Handler::Create<&Listener::OnEvent>(&l));
        // Reached only if no exception was thrown. Without it the test would pass silently.
        ADD_FAILURE();
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Event '7' not exists specified handler.");
    }
    // No handler in a strict pool: the record is released first, then the error is raised.
    auto* e = TestEventArgs::Create("lost");
    try {
        pool.FireNow(nullptr, e);
        ADD_FAILURE();
    } catch (const GameFrameworkException& ex) {
        EXPECT_STREQ(ex.what(), "Event '7' not allow no handler.");
    }
    // The caller must not release the record after a failed FireNow, because it is already back in
    // the pool.
    EXPECT_FALSE(ReferencePool::IsInUse(e));
}

TEST(EventPoolRulesTest, DefaultHandlerTakesEventsWithoutHandlers) {
    EventPool<GameEventArgs> pool(EventPoolMode::Default);
    // Static so that the lambda can change it without a capture, and zeroed on each run because
    // the value survives when the test is repeated in one process.
    static int defaults = 0;
    defaults = 0;
    pool.SetDefaultHandler(Handler::FromFunction([](void*, GameEventArgs&) { ++defaults; }));
    // Nobody subscribed to id 8. A Default pool would raise an error here, but the default handler
    // takes the event instead.
    pool.FireNow(nullptr, ReferencePool::Acquire<OtherEventArgs>());
    EXPECT_EQ(defaults, 1);
}

TEST(EventPoolRulesTest, HandlersCompareByReceiverAndMethod) {
    std::vector<std::string> journal;
    Listener one{"1", &journal, nullptr};
    Listener two{"2", &journal, nullptr};
    // Two handlers built separately are equal, which is why Unsubscribe can be given a freshly
    // created one instead of the original.
    EXPECT_EQ(Handler::Create<&Listener::OnEvent>(&one), Handler::Create<&Listener::OnEvent>(&one));
    EXPECT_FALSE(Handler::Create<&Listener::OnEvent>(&one) ==
                 Handler::Create<&Listener::OnEvent>(&two));
    EXPECT_FALSE(Handler::Create<&Listener::OnEvent>(&one) ==
                 Handler::Create<&Listener::OnOther>(&one));
}

TEST(EventComponentTest, HubAcceptsSeveralOrNoHandlersAndDispatchesOncePerUpdate) {
    EventComponent hub;
    std::vector<std::string> journal;
    // These listeners never unsubscribe from inside a handler, so they need no pool.
    EventPool<GameEventArgs>* none = nullptr;
    Listener a{"a", &journal, none};
    Listener b{"b", &journal, none};
    hub.Fire(nullptr, TestEventArgs::Create("nobody"));
    // Without handlers the hub drops the event quietly. It is used up here, so a and b, subscribed
    // later, do not receive it.
    hub.Update(0.0f, 0.0f);
    hub.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&a));
    hub.Subscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&b));
    hub.Fire(nullptr, TestEventArgs::Create("q"));
    EXPECT_TRUE(journal.empty());
    hub.Update(0.0f, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:q", "b:q"}));
    hub.Unsubscribe(TestEventArgs::kId, Handler::Create<&Listener::OnEvent>(&a));
    // FireNow needs no Update, and with a unsubscribed only b adds an entry.
    hub.FireNow(nullptr, TestEventArgs::Create("now"));
    EXPECT_EQ(journal.back(), "b:now");
}

}  // namespace
}  // namespace framework
