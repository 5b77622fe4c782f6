/*
 * Runs the event record classes named in AllRecords through one shared set of typed tests of their
 * life cycle: taken from ReferencePool by Create, fired, delivered and given back. Sample tells
 * the tests how a class is filled and what it must hold before and after release, while Receiver
 * notes a record's state in the middle of a dispatch. The pool is reached through static calls and
 * outlasts a single test, so its counters are compared with values read earlier in the same test.
 * Two plain tests at the end cover ids across classes and the order of queued events.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <type_traits>
#include <vector>

#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventPool.h"
#include "game/events/AccelerationAreaEvents.h"
#include "game/events/FormEvents.h"
#include "game/events/GameEventRecords.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/events/OnGameFocusChangedEventArgs.h"
#include "game/events/OnLevelEvaluationCompleteEventArgs.h"
#include "game/events/OnLevelRaceStartedEventArgs.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/OnQualityLevelChangedEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/events/PlayerTouchEvents.h"

namespace game {
namespace {

using framework::EventComponent;
using framework::EventPool;
using framework::EventPoolMode;
using framework::GameEventArgs;
using framework::ReferencePool;

// Distinct addresses standing in for the objects records point at; never dereferenced.
template <typename T>
T* Fake(int slot) {
    // Being a template, the function has separate storage for each T, so equal slots of two types
    // still give two addresses. Slots run from 0 to 3 and lie 16 bytes apart, so slot 3 is 48
    // bytes in.
    alignas(std::max_align_t) static unsigned char storage[4][16];
    return reinterpret_cast<T*>(&storage[slot]);
}

// How each record is filled for the tests, and what it must hold before (cleared = false) and
// after its release: references go, values stay. Records without fields use the primary.
template <typename T>
struct Sample {
    // Create gets no arguments here, so a record whose Create requires some does not compile until
    // it has a specialisation.
    static T* Create() { return T::Create(); }
    // Nothing is compared in either state. A record with fields that falls through to this primary
    // would pass unchecked, so it needs a Sample of its own.
    static void Expect(const T&, bool cleared) {}
};

// The constraint makes this more specialised than the primary, so a record deriving from
// PlayerTouchEventArgs of itself is matched here without a specialisation per class.
template <typename T>
requires std::is_base_of_v<PlayerTouchEventArgs<T>, T>
struct Sample<T> {
    static T* Create() { return T::Create(Fake<engine::PointerEventData>(0), {320.0f, 180.0f}); }
    static void Expect(const T& e, bool cleared) {
        EXPECT_EQ(e.PointerEventData(), cleared ? nullptr : Fake<engine::PointerEventData>(0));
        // Width and height differ, so swapped components would show. The size is a value and is
        // compared whether or not the record was released.
        EXPECT_EQ(e.ControlPanelSize(), engine::Vector2(320.0f, 180.0f));
    }
};

template <>
struct Sample<OnPlayerReachFinishLineEventArgs> {
    static auto* Create() {
        return OnPlayerReachFinishLineEventArgs::Create(Fake<PlayerCarEntity>(1));
    }
    static void Expect(const OnPlayerReachFinishLineEventArgs& e, bool cleared) {
        EXPECT_EQ(e.PlayerCarEntity(), cleared ? nullptr : Fake<PlayerCarEntity>(1));
    }
};

template <>
struct Sample<OnEnemyCarCrashedEventArgs> {
    static auto* Create() { return OnEnemyCarCrashedEventArgs::Create(Fake<EnemyCarEntity>(2)); }
    static void Expect(const OnEnemyCarCrashedEventArgs& e, bool cleared) {
        EXPECT_EQ(e.EnemyCarEntity(), cleared ? nullptr : Fake<EnemyCarEntity>(2));
    }
};

template <>
struct Sample<OnEnemyCarCrashedDetailEventArgs> {
    static auto* Create() {
        return OnEnemyCarCrashedDetailEventArgs::Create(Fake<EnemyCarEntity>(2), true);
    }
    // The flag is created as true and must still be true after release; a Clear that reset it to
    // false would fail here.
    static void Expect(const OnEnemyCarCrashedDetailEventArgs& e, bool cleared) {
        EXPECT_EQ(e.EnemyCarEntity(), cleared ? nullptr : Fake<EnemyCarEntity>(2));
        EXPECT_TRUE(e.IsLastEnemyCar());
    }
};

template <>
struct Sample<OnCoinCountChangedEventArgs> {
    static auto* Create() { return OnCoinCountChangedEventArgs::Create(1250); }
    static void Expect(const OnCoinCountChangedEventArgs& e, bool) { EXPECT_EQ(e.Count(), 1250); }
};

template <>
struct Sample<OnLevelEvaluationCompleteEventArgs> {
    static auto* Create() {
        return OnLevelEvaluationCompleteEventArgs::Create(2, true, 41.5f, 51, 173);
    }
    // The five values differ from one another, so two integers passed or stored in the wrong order
    // (51 and 173, say) would be caught. None is a reference, so the bool is ignored.
    static void Expect(const OnLevelEvaluationCompleteEventArgs& e, bool) {
        EXPECT_EQ(e.Level(), 2);
        EXPECT_TRUE(e.IsChaseLevel());
        EXPECT_FLOAT_EQ(e.LevelPassTime(), 41.5f);
        EXPECT_EQ(e.RewardCoin(), 51);
        EXPECT_EQ(e.CoinCount(), 173);
    }
};

template <>
struct Sample<OnFormOpenedEventArgs> {
    static auto* Create() { return OnFormOpenedEventArgs::Create(Fake<GameUIFormLogic>(3), 7); }
    static void Expect(const OnFormOpenedEventArgs& e, bool cleared) {
        EXPECT_EQ(e.OpenedForm(), cleared ? nullptr : Fake<GameUIFormLogic>(3));
        EXPECT_EQ(e.OpenedFormType(), 7);
    }
};

template <>
struct Sample<OnFormClosedEventArgs> {
    static auto* Create() { return OnFormClosedEventArgs::Create(9); }
    static void Expect(const OnFormClosedEventArgs& e, bool) { EXPECT_EQ(e.ClosedFormType(), 9); }
};

template <>
struct Sample<OnGameFocusChangedEventArgs> {
    static auto* Create() { return OnGameFocusChangedEventArgs::Create(true); }
    static void Expect(const OnGameFocusChangedEventArgs& e, bool) { EXPECT_TRUE(e.IsFocus()); }
};

template <>
struct Sample<OnQualityLevelChangedEventArgs> {
    static auto* Create() {
        return OnQualityLevelChangedEventArgs::Create(2, Fake<QualityConfig>(0));
    }
    // Mixed record: the level must survive the release while the config pointer must become null.
    static void Expect(const OnQualityLevelChangedEventArgs& e, bool cleared) {
        EXPECT_EQ(e.QualityLevel(), 2);
        EXPECT_EQ(e.QualityConfig(), cleared ? nullptr : Fake<QualityConfig>(0));
    }
};

template <>
struct Sample<OnObstacleCollideInnerEventArgs> {
    static auto* Create() {
        return OnObstacleCollideInnerEventArgs::Create(Fake<CarStaticObstacleCollideDetector>(1));
    }
    static void Expect(const OnObstacleCollideInnerEventArgs& e, bool cleared) {
        EXPECT_EQ(e.ObstacleCollideDetector(),
                  cleared ? nullptr : Fake<CarStaticObstacleCollideDetector>(1));
    }
};

template <>
struct Sample<OnPlayerCollideOtherCarInnerEventArgs> {
    static auto* Create() {
        return OnPlayerCollideOtherCarInnerEventArgs::Create(
            Fake<PlayerCarCollideOtherCarHandle>(2));
    }
    static void Expect(const OnPlayerCollideOtherCarInnerEventArgs& e, bool cleared) {
        EXPECT_EQ(e.CollideOtherCarHandle(),
                  cleared ? nullptr : Fake<PlayerCarCollideOtherCarHandle>(2));
    }
};

template <>
struct Sample<OnCollideByPlayerCarInnerEventArgs> {
    static auto* Create() {
        return OnCollideByPlayerCarInnerEventArgs::Create(Fake<PlayerCarEntity>(1),
                                                          {1.0f, 2.0f, 3.0f});
    }
    static void Expect(const OnCollideByPlayerCarInnerEventArgs& e, bool cleared) {
        EXPECT_EQ(e.PlayerCarEntity(), cleared ? nullptr : Fake<PlayerCarEntity>(1));
        EXPECT_EQ(e.CollidePoint(), engine::Vector3(1.0f, 2.0f, 3.0f));
    }
};

template <>
struct Sample<OnEnemyCarCollideOtherCarInnerEventArgs> {
    static auto* Create() {
        return OnEnemyCarCollideOtherCarInnerEventArgs::Create(Fake<CarBaseEntity>(3));
    }
    static void Expect(const OnEnemyCarCollideOtherCarInnerEventArgs& e, bool cleared) {
        EXPECT_EQ(e.CollideCar(), cleared ? nullptr : Fake<CarBaseEntity>(3));
    }
};

// Holds the class list once, so the typed suite, the id set and the count cannot drift apart. A
// class added to AllRecords joins every typed test.
template <typename... Ts>
struct RecordList {
    using Types = ::testing::Types<Ts...>;
    // Equal ids collapse in the set, so a clash makes it smaller than kCount.
    static std::set<int> Ids() { return {Ts::UniqueId()...}; }
    static constexpr std::size_t kCount = sizeof...(Ts);
};

using AllRecords =
    RecordList<OnPlayerTouchDownEventArgs, OnPlayerTouchUpEventArgs, OnPlayerDraggingEventArgs,
               OnLevelRaceStartedEventArgs, OnPlayerReachFinishLineEventArgs,
               OnEnemyCarCrashedEventArgs, OnEnemyCarCrashedDetailEventArgs,
               OnCoinCountChangedEventArgs, OnCollideAccelerationAreaGlobalEventArgs,
               OnFormOpenedEventArgs, OnFormClosedEventArgs, OnGameFocusChangedEventArgs,
               OnQualityLevelChangedEventArgs, OnObstacleCollideInnerEventArgs,
               OnPlayerCollideOtherCarInnerEventArgs, OnCollideByPlayerCarInnerEventArgs,
               OnCollideRoadObstacleInnerEventArgs, OnCollideAccelerationAreaInnerEventArgs,
               OnEnemyCarCollideOtherCarInnerEventArgs, OnLevelEvaluationCompleteEventArgs>;

// Notes what a handler saw while the record was still being dispatched.
struct Receiver {
    // id and inUse are copied during the call because the record goes back to the pool after the
    // dispatch. The pointer is kept for comparing addresses.
    struct Seen {
        GameEventArgs* record;
        int id;
        bool inUse;
    };
    std::vector<Seen> seen;

    void OnEvent(void* sender, GameEventArgs& e) {
        seen.push_back({&e, e.Id(), ReferencePool::IsInUse(&e)});
    }
    // The handler is bound to this object's address, so the receiver must stay in place while the
    // hub can still dispatch to it.
    EventComponent::Handler Handler() {
        return EventComponent::Handler::Create<&Receiver::OnEvent>(this);
    }
};

template <typename T>
class EventRecordTest : public ::testing::Test {};
TYPED_TEST_SUITE(EventRecordTest, AllRecords::Types);

TYPED_TEST(EventRecordTest, IdIsTheClassWideUniqueId) {
    TypeParam* e = Sample<TypeParam>::Create();
    // Read through the base type, which is how a handler receives the record.
    const GameEventArgs& base = *e;
    EXPECT_EQ(base.Id(), TypeParam::UniqueId());
    // Asking twice shows that the id is fixed for the class and not drawn anew on each call.
    EXPECT_EQ(TypeParam::UniqueId(), TypeParam::UniqueId());
    ReferencePool::Release(e);
}

TYPED_TEST(EventRecordTest, CreateFillsTheFieldsAndReleaseDropsOnlyReferences) {
    TypeParam* e = Sample<TypeParam>::Create();
    Sample<TypeParam>::Expect(*e, false);
    ReferencePool::Release(e);
    // The pool keeps the released record alive, so its state after Clear() can be read.
    Sample<TypeParam>::Expect(*e, true);
}

TYPED_TEST(EventRecordTest, HubReleasesTheRecordAfterDispatchAndCreateReusesIt) {
    EventComponent hub;
    Receiver receiver;
    hub.Subscribe(TypeParam::UniqueId(), receiver.Handler());
    const framework::ReferenceCollection& pool = ReferencePool::Collection<TypeParam>();

    TypeParam* e = Sample<TypeParam>::Create();
    // Both counters are read after Create, which may itself have made a record or taken an idle
    // one. From here the release must raise the unused count by exactly one, and reuse must leave
    // the add count alone.
    const int added = pool.AddCount();
    const int unused = pool.UnusedCount();
    hub.Fire(nullptr, e);
    EXPECT_TRUE(receiver.seen.empty());  // queued until the hub's dispatch
    hub.Update(0.0f, 0.0f);

    ASSERT_EQ(receiver.seen.size(), 1u);
    EXPECT_EQ(receiver.seen[0].record, e);
    EXPECT_EQ(receiver.seen[0].id, TypeParam::UniqueId());
    // The record is in use inside the handler and idle again once Update returns, so a handler
    // that needs a field later has to copy it.
    EXPECT_TRUE(receiver.seen[0].inUse);
    EXPECT_FALSE(ReferencePool::IsInUse(e));
    EXPECT_EQ(pool.UnusedCount(), unused + 1);

    TypeParam* again = Sample<TypeParam>::Create();
    // The record released last comes back first, even if earlier tests left other idle records of
    // this class.
    EXPECT_EQ(again, e);
    EXPECT_EQ(pool.AddCount(), added);
    ReferencePool::Release(again);
}

// FireNow skips the queue. With AllowNoHandler a missing subscriber is no error, yet the record
// must still go back to the pool, or each unheard event would leak one.
TYPED_TEST(EventRecordTest, EntityChannelReleasesAnEventWithoutSubscribers) {
    EventPool<GameEventArgs> channel(EventPoolMode::AllowNoHandler |
                                     EventPoolMode::AllowMultiHandler);
    TypeParam* e = Sample<TypeParam>::Create();
    EXPECT_NO_THROW(channel.FireNow(nullptr, e));
    EXPECT_FALSE(ReferencePool::IsInUse(e));
}

TYPED_TEST(EventRecordTest, AReservedRecordIsMadeAtStartUpAndStillDeliversItsFields) {
    ReserveGameEventRecords();
    const framework::ReferenceCollection& pool = ReferencePool::Collection<TypeParam>();
    const int added = pool.AddCount();
    // At least, not exactly: earlier tests may have left idle records of this class in the pool.
    ASSERT_GE(pool.UnusedCount(), kReadyRecordsPerEventType);

    struct FieldReceiver {
        int calls = 0;
        void OnEvent(void*, GameEventArgs& e) {
            ++calls;
            // Checked inside the handler because the release after the dispatch clears the
            // references. The cast holds since the hub delivers by the class's own id.
            Sample<TypeParam>::Expect(static_cast<const TypeParam&>(e), false);
        }
    } receiver;
    EventComponent hub;
    hub.Subscribe(TypeParam::UniqueId(),
                  EventComponent::Handler::Create<&FieldReceiver::OnEvent>(&receiver));
    // The whole batch is queued before the one Update, so as many records are out at once as were
    // reserved. Updating after each fire would reuse a single record and prove nothing about the
    // reserve.
    for (int i = 0; i < kReadyRecordsPerEventType; ++i) {
        hub.Fire(nullptr, Sample<TypeParam>::Create());
    }
    hub.Update(0.0f, 0.0f);

    // Guards the checks inside the handler, which would pass silently if it were not called.
    EXPECT_EQ(receiver.calls, kReadyRecordsPerEventType);
    EXPECT_EQ(pool.AddCount(), added);
}

TEST(EventRecordsTest, IdsAreDistinctAcrossAllRecords) {
    // The hub routes by id, so two classes sharing one would reach each other's handlers and break
    // their static_casts.
    EXPECT_EQ(AllRecords::Ids().size(), AllRecords::kCount);
}

TEST(EventRecordsTest, TwoFiresOfOneClassInAFrameDeliverTwoRecordsInFiringOrder) {
    EventComponent hub;
    std::vector<int> counts;
    struct CoinReceiver {
        std::vector<int>* counts;
        std::vector<const GameEventArgs*> records;
        void OnCoins(void*, GameEventArgs& e) {
            // The count is copied out at once, while the pointer below is kept for its address
            // alone.
            counts->push_back(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
            records.push_back(&e);
        }
    } receiver{&counts, {}};
    hub.Subscribe(OnCoinCountChangedEventArgs::UniqueId(),
                  EventComponent::Handler::Create<&CoinReceiver::OnCoins>(&receiver));

    hub.Fire(nullptr, OnCoinCountChangedEventArgs::Create(100));
    hub.Fire(nullptr, OnCoinCountChangedEventArgs::Create(150));
    // Both events wait in the queue; the second neither replaces nor merges with the first.
    EXPECT_EQ(hub.EventCount(), 2);
    hub.Update(0.0f, 0.0f);

    EXPECT_EQ(counts, (std::vector<int>{100, 150}));
    ASSERT_EQ(receiver.records.size(), 2u);
    // Both records were taken before either was released, so the pool could not hand out the same
    // one twice.
    EXPECT_NE(receiver.records[0], receiver.records[1]);
    EXPECT_EQ(hub.EventCount(), 0);
}

}  // namespace
}  // namespace game
