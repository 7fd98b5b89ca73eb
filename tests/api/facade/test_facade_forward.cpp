// The forwarding families: recording-plan templates (shared, edited with right 900), views and
// custom split layouts (open).

#include "api/api_service.h"
#include "mc/users/mc_session.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_service_env.h"

#include <algorithm>
#include <functional>
#include <list>
#include <string>

#include <gtest/gtest.h>

namespace {

// Makes user 40 current at the given level; a right of 0 leaves the permission map empty.
void LogIn(int level, int right)
{
    CUserBean user;
    user.m_nUserId = 40;
    user.m_strName = "operator";
    user.m_nLevel = level;
    if (right != 0) {
        CUserPermissionParam granted(right);
        // A level-1 list names exclusions: here one camera (group 1, device 11).
        granted.m_oResourceList.push_back(level == 1 ? (1ULL << 32) | 11 : CSession::ANY_RESOURCE);
        user.m_oPermissionMap[right] = granted;
    }
    CSession::SetCurrentUser(user);
}

class FacadeForwardTest : public ServiceTest
{
protected:
    // TemplateIds: the ids TempQueryElement reports; EXPECT instead of ASSERT because the helper
    // returns a value.
    std::list<int> TemplateIds() const
    {
        std::list<int> ids;
        EXPECT_EQ(Service()->TempQueryElement(ids), 0);
        return ids;
    }
};

}  // namespace

TEST_F(FacadeForwardTest, TemplatesAreEditedOnlyWithThePlanRight)
{
    // The baseline that refused adds must leave unchanged and that each successful round must
    // return to.
    const std::list<int> before = TemplateIds();
    const struct {
        const char* name;
        int level;
        int right;
        int expected;
    } holders[] = {{"no right", 2, 0, 2026},
                   {"another right", 2, 800, 2026},
                   {"plan right", 2, 900, 0},
                   {"level 1, another right", 1, 800, 2026},
                   {"level 1, plan right excluding a camera", 1, 900, 0}};
    for (const auto& h : holders) {
        SCOPED_TRACE(h.name);
        LogIn(h.level, h.right);
        CPlanTemplateBean plan;
        plan.m_strName = std::string("plan ") + h.name;
        EXPECT_EQ(Service()->TempAddElement(plan), h.expected);
        if (h.expected != 0) {
            // A refused add leaves the record's id at its default value.
            EXPECT_EQ(plan.m_nTemplateId, CPlanTemplateBean().m_nTemplateId);
            EXPECT_EQ(TemplateIds(), before);
            // Refused also for a template that exists.
            LogIn(0, 0);
            CPlanTemplateBean kept;
            kept.m_strName = "kept";
            ASSERT_EQ(Service()->TempAddElement(kept), 0);
            LogIn(h.level, h.right);
            kept.m_strName = "renamed";
            EXPECT_EQ(Service()->TempModifyElement(kept), 2026);
            EXPECT_EQ(Service()->TempDelElement(kept.m_nTemplateId), 2026);
            std::list<int> ids{kept.m_nTemplateId};
            EXPECT_EQ(Service()->TempDelElements(ids), 2026);
            CPlanTemplateBean read;
            // Reading back as the refused user shows the refused modify did not rename it.
            ASSERT_EQ(Service()->TempGetElement(kept.m_nTemplateId, read), 0);
            EXPECT_EQ(read.m_strName, "kept");
            LogIn(0, 0);
            // Cleaned up as the level-0 user so the next holder starts from the baseline.
            ASSERT_EQ(Service()->TempDelElement(kept.m_nTemplateId), 0);
            continue;
        }
        CPlanTemplateBean read;
        ASSERT_EQ(Service()->TempGetElement(plan.m_nTemplateId, read), 0);
        EXPECT_EQ(read.m_strName, plan.m_strName);
        plan.m_strName = "renamed";
        EXPECT_EQ(Service()->TempModifyElement(plan), 0);
        ASSERT_EQ(Service()->TempGetElement(plan.m_nTemplateId, read), 0);
        EXPECT_EQ(read.m_strName, "renamed");
        const std::list<int> ids = TemplateIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), plan.m_nTemplateId), ids.end());
        std::list<int> both{plan.m_nTemplateId};
        // Removed through the list form, after which the ids must match the baseline again.
        EXPECT_EQ(Service()->TempDelElements(both), 0);
        EXPECT_EQ(TemplateIds(), before);
    }
}

TEST_F(FacadeForwardTest, AMissingTemplateLeavesTheRecordAsItWas)
{
    CPlanTemplateBean plan;
    plan.m_nTemplateId = 77;
    plan.m_strName = "caller's";
    // An unknown id answers 8, and the caller's record keeps its id and name.
    EXPECT_EQ(Service()->TempGetElement(987654, plan), 8);
    EXPECT_EQ(plan.m_nTemplateId, 77);
    EXPECT_EQ(plan.m_strName, "caller's");
}

TEST_F(FacadeForwardTest, ViewsAreOpenToEveryOperator)
{
    LogIn(2, 0);
    CViewBean view(-1, 0, 4);
    view.m_strName = "Lobby";
    ASSERT_EQ(Service()->ViewAddElement(view), 0);
    // The add replaces the -1 id with the stored view's id.
    ASSERT_NE(view.m_nViewId, -1);
    view.m_strName = "Hall";
    EXPECT_EQ(Service()->ViewModifyElement(view), 0);
    CViewBean read;
    ASSERT_EQ(Service()->ViewGetElement(view.m_nViewId, read), 0);
    EXPECT_EQ(read.m_strName, "Hall");
    std::list<CViewBean> views;
    EXPECT_EQ(Service()->ViewQueryElement(views, 1), 0);
    // Exactly one view with that id: the modify did not add a second.
    EXPECT_EQ(
        std::count_if(views.begin(), views.end(), [&](const CViewBean& v) { return v.m_nViewId == view.m_nViewId; }),
        1);
    std::list<int> ids{view.m_nViewId};
    EXPECT_EQ(Service()->ViewDelElements(ids), 0);
    // After the delete the id can no longer be read.
    EXPECT_NE(Service()->ViewGetElement(view.m_nViewId, read), 0);
}

TEST_F(FacadeForwardTest, CustomSplitsReadAndSaveWithTheirWindows)
{
    LogIn(2, 0);
    std::list<CCustomSplitInfo> splits;
    ASSERT_EQ(Service()->CustomSplitGetTblInfo(splits), 0);
    ASSERT_FALSE(splits.empty());
    CCustomSplitInfo info;
    info.m_nId = splits.front().m_nId;
    std::list<CCustomSplitBean> windows;
    ASSERT_EQ(Service()->CustomSplitGetInfo(info, windows), 0);
    // A split always comes with 64 window records, whatever its row, column and window counts say.
    ASSERT_EQ(windows.size(), 64u);

    info.m_strName = "Mine";
    info.m_nRows = 2;
    info.m_nColumns = 2;
    info.m_nWndCount = 4;
    // All 64 windows are sent back although only 4 are in use.
    EXPECT_EQ(Service()->CustomSplitSaveInfo(info, windows), 0);
    CCustomSplitInfo read;
    read.m_nId = info.m_nId;
    std::list<CCustomSplitBean> readWindows;
    ASSERT_EQ(Service()->CustomSplitGetInfo(read, readWindows), 0);
    EXPECT_EQ(read.m_strName, "Mine");
    EXPECT_EQ(read.m_nWndCount, 4);
    EXPECT_EQ(readWindows.size(), 64u);

    // The manager's checks come back unchanged: a short window list, an unknown split.
    windows.pop_back();
    // With 63 windows the save answers 1.
    EXPECT_EQ(Service()->CustomSplitSaveInfo(info, windows), 1);
    CCustomSplitInfo missing;
    missing.m_nId = 99999;
    std::list<CCustomSplitBean> none;
    // An unknown split answers 8 and adds nothing to the window list.
    EXPECT_EQ(Service()->CustomSplitGetInfo(missing, none), 8);
    EXPECT_TRUE(none.empty());
}
