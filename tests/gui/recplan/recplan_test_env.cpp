/*
 * Implements the recording plan fixture. SetUp chains to the base GUI test, logs in the
 * administrator and registers m_oMain with RegisterPopInfo. AddRecorder creates a group and a
 * simulated recorder, then polls the simulator until both channels show up as group members.
 * AnswerHoliday queues an answer for the next modal holiday dialog. Button and PopTexts find a
 * push button by its text and flatten the collected pop-up messages into their texts.
 */
#include "recplan_test_env.h"

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "gui/recplan/add_holiday_dlg.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QThreadPool>

#include <gtest/gtest.h>

void RecPlanTest::SetUp()
{
    GuiTest::SetUp();
    // A fatal failure in the base SetUp leaves nothing to log into, so the fixture stops before
    // the login assertion.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(LoginAdmin(), 0);
    // Registered before any test step runs; the tests read pop-ups back through PopMessages and
    // PopTexts.
    RegisterPopInfo(&m_oMain);
}

QList<unsigned long long> RecPlanTest::AddRecorder(int recorderType)
{
    // The ids are discarded; -1 only gives the references a starting value.
    int groupId = -1;
    int recorderId = -1;
    return AddRecorder(recorderType, groupId, recorderId);
}

QList<unsigned long long> RecPlanTest::AddRecorder(int recorderType, int& groupId, int& recorderId)
{
    CGroupBean group;
    // The group is passed in with m_nDevId -1; GroupAddElement fills m_nGroupId, which is read on
    // the next line.
    group.m_nDevId = -1;
    group.m_strName = "Hall";
    EXPECT_EQ(Service()->GroupAddElement(group), 0);
    groupId = group.m_nGroupId;
    CDeviceBean recorder = SimDevice("nvr", "127.0.30.1", recorderType);
    EXPECT_EQ(Service()->DevAddElement(recorder, group.m_nGroupId), 0);
    recorderId = recorder.m_nDevId;
    QList<unsigned long long> cameras;
    // Polls with a bound of 10000. Each round first advances the simulator by 100, then rebuilds
    // cameras from scratch. A round fails as soon as channel 1 or 2 has no id, so a partial list
    // is never kept.
    const bool arrived = WaitUntil(
        [&] {
            VSIM_Advance(100);
            cameras.clear();
            for (const int channel : {1, 2}) {
                const int id = GroupChannelId(group.m_nGroupId, recorder.m_nDevId, channel, true);
                if (id < 0)
                    return false;
                cameras.append(CCommonUtil::MakeCameraId(group.m_nGroupId, id));
            }
            return true;
        },
        10000);
    EXPECT_TRUE(arrived) << "the recorder's channels did not arrive";
    // Lets queued global pool jobs finish, so later steps do not overlap work started by adding
    // the device.
    WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    // On a timeout the failure has already been reported and an empty list is returned; callers
    // catch it with their size assertion.
    return arrived ? cameras : QList<unsigned long long>();
}

void RecPlanTest::AnswerHoliday(const QDate& date)
{
    // The date is captured by value because the lambda only runs later, when the next modal dialog
    // opens.
    AnswerNextModal([date](QWidget* dialog) {
        auto* holiday = qobject_cast<AddHolidayDlg*>(dialog);
        ASSERT_NE(holiday, nullptr);
        // An invalid date skips the calendar entirely, so OK accepts the dialog's own selection.
        if (date.isValid()) {
            holiday->findChild<QCalendarWidget*>()->setSelectedDate(date);
            holiday->setDate_slot();
        }
        holiday->on_okBtn_clicked();
    });
}

QPushButton* RecPlanTest::Button(QWidget* parent, const char* text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    // Reported as a non-fatal failure, so the test keeps running and the caller receives nullptr.
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

QStringList RecPlanTest::PopTexts()
{
    QStringList texts;
    for (const PopMsg& msg : PopMessages())
        texts << msg.text;
    return texts;
}
