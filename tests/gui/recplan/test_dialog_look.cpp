// The dialogs of the recording plan pages and the patrol plan page as an operator sees them, with
// the shipped style sheet and font.

#include "gui/ptz/live_patrol_plan.h"
#include "gui/recplan/add_holiday_dlg.h"
#include "gui/recplan/c_storage_capacity_dlg.h"
#include "gui/recplan/rec_plan_copy_to.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/rec_plan_template_rename.h"
#include "gui/recplan/template_dlg.h"
#include "recplan_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "support/vym_picture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DialogLookTest : public RecPlanTest
{
protected:
    // Shows the widget, waits until it is exposed, and processes pending events so layout and
    // painting settle. It then grabs the widget under the given name and fails if the picture is a
    // single colour; the name also labels each assertion.
    static void Expect(QWidget& widget, const char* name)
    {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget)) << name;
        QApplication::processEvents();
        EXPECT_FALSE(OneColour(GrabShipped(&widget, QString::fromLatin1(name)))) << name;
        widget.hide();
    }
};

TEST_F(DialogLookTest, EveryDialogDrawsWithTheShippedLook)
{
    int group = -1;
    int recorder = -1;
    const QList<unsigned long long> cameras = AddRecorder(0, group, recorder);
    ASSERT_EQ(cameras.size(), 2);
    // The low 32 bits of the camera id are passed as the channel id to the storage dialog and the
    // patrol page.
    const int camera = static_cast<int>(cameras.first() & 0xFFFFFFFF);
    // Switched on before any dialog is built, so each dialog is constructed under the shipped
    // look.
    UseShippedLook();
    {
        TemplateDlg dialog;
        // Triggers the editor's template action 3, so the dialog is grabbed with that action
        // applied rather than in its initial state.
        dialog.GetEditor()->OnActionTriggered(dialog.GetEditor()->TemplateAction(3));
        Expect(dialog, "recplan-template-dialog");
    }
    {
        CStoreSrcBean source;
        CStorageCapacityDlg dialog(camera, nullptr, -1, &source);
        Expect(dialog, "recplan-storage-capacity");
    }
    {
        RecPlanCopyTo dialog({});
        dialog.SetServerMode(true);
        Expect(dialog, "recplan-copy-to");
    }
    {
        AddHolidayDlg dialog;
        Expect(dialog, "recplan-holiday");
    }
    {
        RecPlanTemplateRename dialog;
        dialog.SetName(QStringLiteral("Template 1"));
        Expect(dialog, "recplan-rename");
    }
    {
        LivePatrolPlan page;
        // Item texts in the number[name] form that ResourceOfText parses, here resources 0 and 1.
        page.SetDevice(camera, {QStringLiteral("0[ ]"), QStringLiteral("1[Round]")});
        CPlanBean plan;
        // m_oWeek[2] is grid row 1, since row 0 is Monday (m_oWeek[1]). Row 1 gets one 09:00-17:00
        // section and is selected, so the day editor shows that section.
        plan.m_oWeek[2].m_oSect[0].m_strBegin = "09:00:00";
        plan.m_oWeek[2].m_oSect[0].m_strEnd = "17:00:00";
        plan.m_oWeek[2].m_oSect[0].m_nKind = 1;
        page.GetEditor()->SetPlan(plan);
        page.GetEditor()->SetEditable(true);
        page.GetEditor()->GetGrid()->SelectRow(1);
        page.GetEditor()->GetGrid()->GetEditor()->SetTimeSections(plan.m_oWeek[2].m_oSect);
        Expect(page, "patrol-plan");
    }
}

}  // namespace
