// The batch-task id pool and the batch-task operations on ids that hold no download.

#include "test_facade_env.h"

#include <gtest/gtest.h>

namespace {

using BatchFacadeTest = FacadeTest;

TEST_F(BatchFacadeTest, IdsAreTakenLowestFirstAndReturn)
{
    for (unsigned expected = 0; expected < 1024; ++expected) {
        unsigned id = 9999;
        ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
        ASSERT_EQ(id, expected);
    }
    unsigned id = 4242;
    EXPECT_EQ(Service()->GetBatchTaskId(id), 8);
    EXPECT_EQ(id, 4242U);

    EXPECT_EQ(Service()->FreeBatchTaskId(1024), 0);
    EXPECT_EQ(Service()->FreeBatchTaskId(0xFFFFFFFFU), 0);
    EXPECT_EQ(Service()->GetBatchTaskId(id), 8);

    EXPECT_EQ(Service()->FreeBatchTaskId(700), 0);
    EXPECT_EQ(Service()->FreeBatchTaskId(5), 0);
    EXPECT_EQ(Service()->FreeBatchTaskId(5), 0);  // not taken any more: nothing changes
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 5U);
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 700U);
    EXPECT_EQ(Service()->GetBatchTaskId(id), 8);

    // A full pool refuses a download before anything is written.
    EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), static_cast<int>(kDayOne),
                                               static_cast<int>(kDayOne + 60), 0),
              8);
}

TEST_F(BatchFacadeTest, OperationsOnIdsWithoutDownloadChangeNothing)
{
    unsigned id = 0;
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    int status = 77;
    for (const int stopped : {static_cast<int>(id), 3, -1, 5000}) {
        EXPECT_EQ(Service()->BatchTaskStop(stopped), 0) << stopped;
    }
    EXPECT_EQ(Service()->BatchTaskGetRate(), 0);
    EXPECT_EQ(Service()->BatchTaskGetStatus(static_cast<int>(id), &status), 0);
    EXPECT_EQ(Service()->BatchTaskGetStatus(-4, nullptr), 0);
    EXPECT_EQ(status, 77);
    // The stop of an id that is no download leaves it taken.
    unsigned next = 0;
    ASSERT_EQ(Service()->GetBatchTaskId(next), 0);
    EXPECT_EQ(next, id + 1);
}

TEST_F(BatchFacadeTest, ACleanupReturnsEveryId)
{
    unsigned id = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    }
    StopService();
    StartService();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 0U);
}

}  // namespace
