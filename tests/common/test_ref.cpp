#include "common/common_gcthread.h"
#include "common/common_pooljob.h"
#include "common/common_ref.h"
#include "support/vym_test_env.h"

#include <QThreadPool>

#include <atomic>

namespace {

std::atomic<int> g_deleted{0};

class Counted : public CRefObject
{
public:
    ~Counted() override { ++g_deleted; }
};

class RefTest : public ::testing::Test
{
protected:
    void SetUp() override { g_deleted = 0; }
    // Hand-overs are delivered by the loop; deletions run on the pool.
    void Settle()
    {
        DrainEvents();
        WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    }
    CGcThread m_gc;
};

}  // namespace

TEST_F(RefTest, AutoPtrCountsCopiesAndAssignments)
{
    Counted a, b;
    {
        CRefAutoPtr<Counted> holdA(&a);
        CRefAutoPtr<Counted> holdB(&b);
        EXPECT_EQ(a.GetRefCount(), 2);
        {
            CRefAutoPtr<Counted> copy(holdA);  // copy construction takes its own reference
            EXPECT_EQ(a.GetRefCount(), 3);
        }
        EXPECT_EQ(a.GetRefCount(), 2);

        holdB = holdA;
        EXPECT_EQ(a.GetRefCount(), 3);
        EXPECT_EQ(b.GetRefCount(), 1);
        EXPECT_EQ(holdB.Get(), &a);

        auto& self = holdB;
        holdB = self;
        EXPECT_EQ(a.GetRefCount(), 3);
    }
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_EQ(b.GetRefCount(), 1);

    CRefAutoPtr<Counted> none(nullptr);
    EXPECT_EQ(static_cast<void*>(none), nullptr);
    EXPECT_EQ(none.Get(), nullptr);

    a.ReleaseRef();  // reaching 0 deletes nothing by itself
    EXPECT_EQ(a.GetRefCount(), 0);
    EXPECT_EQ(g_deleted.load(), 0);
    a.AddRef();
}

TEST_F(RefTest, UnheldObjectIsCollectedAtItsHandOver)
{
    m_gc.Put(new Counted);
    EXPECT_EQ(g_deleted.load(), 0);  // nothing happens before the loop delivers the hand-over
    Settle();
    EXPECT_EQ(g_deleted.load(), 1);
    EXPECT_EQ(m_gc.Pending(), 0);
}

TEST_F(RefTest, HeldObjectWaitsForTheNextHandOver)
{
    auto* held = new Counted;
    {
        CRefAutoPtr<Counted> holder(held);
        m_gc.Put(held);
        Settle();
        EXPECT_EQ(g_deleted.load(), 0);
        EXPECT_EQ(m_gc.Pending(), 1);
    }
    // Count 0 now, but nothing polls: it goes with the next hand-over.
    Settle();
    EXPECT_EQ(g_deleted.load(), 0);
    m_gc.Put(new Counted);
    Settle();
    EXPECT_EQ(g_deleted.load(), 2);
    EXPECT_EQ(m_gc.Pending(), 0);
}

TEST_F(RefTest, OverReleasedObjectIsNeverDeletedAndNullIsRefused)
{
    Counted broken;  // on the stack: the collector must never delete it
    broken.ReleaseRef();
    m_gc.Put(&broken);  // count -1 after the hand-over
    m_gc.Put(nullptr);
    m_gc.Put(new Counted);
    Settle();
    EXPECT_EQ(g_deleted.load(), 1);
    EXPECT_EQ(m_gc.Pending(), 1);
    EXPECT_EQ(broken.GetRefCount(), -1);
}

TEST_F(RefTest, StopEndsTheThreadEvenBeforeItWaits)
{
    m_gc.StopThread();  // before start: the stop must not be lost
    m_gc.start();
    EXPECT_TRUE(m_gc.wait(ScaledBound(5000)));
}
