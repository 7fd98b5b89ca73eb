// The plan copy dialog: which cameras each filter offers, rights, OK without a choice, and the
// selection in tree order with each device once.

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/recplan/rec_plan_copy_to.h"
#include "recplan_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CopyToTest : public RecPlanTest
{
protected:
    // The nvr as a type-48 recorder (channels Gate and Yard, type 49) and the single camera "cam"
    // imported as a type-0 device's channel (type 112) into the same group.
    void SetUp() override
    {
        RecPlanTest::SetUp();
        if (HasFatalFailure())
            return;
        m_oRecorded = AddRecorder(48, m_nGroup, m_nRecorder);
        ASSERT_EQ(m_oRecorded.size(), 2);
        CDeviceBean single = SimDevice("cam", "127.0.30.2", 0);
        ASSERT_EQ(Service()->DevAddElement(single, m_nGroup), 0);
        const bool arrived = WaitUntil(
            [&] {
                VSIM_Advance(100);
                m_nSingle = GroupChannelId(m_nGroup, single.m_nDevId, 1, true);
                return m_nSingle >= 0;
            },
            10000);
        ASSERT_TRUE(arrived) << "the single camera's channel did not arrive";
    }

    QList<unsigned long long> Offered(const QList<int>& sources, bool server)
    {
        RecPlanCopyTo dialog(sources);
        dialog.SetServerMode(server);
        std::list<unsigned long long> all;
        dialog.GetGroupPanel()->GetAllCameras(all);
        return QList<unsigned long long>(all.begin(), all.end());
    }

    int Device(int index) const { return static_cast<int>(m_oRecorded.at(index) & 0xFFFFFFFF); }

    int m_nGroup = -1;
    int m_nRecorder = -1;
    int m_nSingle = -1;
    QList<unsigned long long> m_oRecorded;
};

TEST_F(CopyToTest, EachFilterOffersItsCameras)
{
    const unsigned long long single = CCommonUtil::MakeCameraId(m_nGroup, m_nSingle);
    // A server plan goes to online single cameras only.
    EXPECT_EQ(Offered({}, true), QList<unsigned long long>{single});
    // A local plan goes to the online channels of the source's recorder, the source among them.
    EXPECT_EQ(Offered({Device(0)}, false), m_oRecorded);
    EXPECT_EQ(Offered({m_nSingle}, false), QList<unsigned long long>{single});
    // No source, two sources, or a source that cannot be read: nothing.
    EXPECT_TRUE(Offered({}, false).isEmpty());
    EXPECT_TRUE(Offered({Device(0), Device(1)}, false).isEmpty());
    EXPECT_TRUE(Offered({987654}, false).isEmpty());
}

TEST_F(CopyToTest, NothingWithoutTheRecordingScheduleRight)
{
    ASSERT_EQ(AddOperator("planner", "Secret-9x", {100, 200}), 0);
    ASSERT_EQ(LoginAs("planner", "Secret-9x"), 0);
    EXPECT_TRUE(Offered({}, true).isEmpty());
    EXPECT_TRUE(Offered({Device(0)}, false).isEmpty());
}

TEST_F(CopyToTest, OkNeedsACameraAndTheSelectionKeepsTreeOrderOnce)
{
    RecPlanCopyTo dialog({Device(0)});
    dialog.SetServerMode(false);
    const int before = PopMessages().size();
    Button(&dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Please select a record."));

    // The same channel also in a second group: copied once, as its first camera in tree order.
    CGroupBean second;
    second.m_nDevId = -1;
    second.m_strName = "Yard side";
    ASSERT_EQ(Service()->GroupAddElement(second), 0);
    CDeviceBean yard;
    ASSERT_EQ(Service()->DevGetElement(Device(1), yard), 0);
    CCameraInfo info;
    info.m_strCode = yard.m_strDevCode;
    info.m_strName = "Yard";
    info.m_nOnline = 1;
    std::list<CCameraInfo> cameras{info};
    ASSERT_EQ(Service()->GroupImportCamera(second.m_nGroupId, cameras), 0);
    RecPlanCopyTo again({Device(0)});
    again.SetServerMode(false);
    const unsigned long long yardAgain = CCommonUtil::MakeCameraId(second.m_nGroupId, Device(1));
    again.GetGroupPanel()->SetCheckedCameras({yardAgain, m_oRecorded.at(1), m_oRecorded.at(0)});
    Button(&again, "OK")->click();
    EXPECT_EQ(again.result(), 1);
    QList<unsigned long long> selected;
    again.GetSelectedCameras(selected);
    EXPECT_EQ(selected, m_oRecorded);
}

}  // namespace
