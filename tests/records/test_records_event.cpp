/*
 * Tests CEventBean: its defaults of -1 for type and object id with zero parameters, the
 * five-argument constructor's order, and assignment.
 */
#include "records/api_data.h"

#include <gtest/gtest.h>

TEST(EventBean, DefaultsConstructorOrderAndCopy)
{
    const CEventBean blank;
    EXPECT_EQ(blank.m_nType, -1);
    EXPECT_EQ(blank.m_llObjectId, -1);
    EXPECT_EQ(blank.m_llParam1, 0);
    EXPECT_EQ(blank.m_llParam2, 0);
    EXPECT_EQ(blank.m_llParam3, 0);

    const CEventBean event(17, 5, 0, -1, -1);  // the object id is the second argument
    EXPECT_EQ(event.m_nType, 17);
    EXPECT_EQ(event.m_llObjectId, 5);
    EXPECT_EQ(event.m_llParam1, 0);
    EXPECT_EQ(event.m_llParam2, -1);
    EXPECT_EQ(event.m_llParam3, -1);

    // Assignment must replace the default -1 type and object id with the source's values.
    CEventBean copy;
    copy = event;
    EXPECT_EQ(copy.m_nType, 17);
    EXPECT_EQ(copy.m_llObjectId, 5);
    EXPECT_EQ(copy.m_llParam2, -1);
}
