// The patrol plan page with its week-plan editor: loading by device kind, and the question before a
// changed plan is saved disabled.

#include "gui/common/message_box.h"
#include "gui/common/txt_err_code.h"
#include "gui/ptz/live_patrol_plan.h"
#include "gui/recplan/plan_sections.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/vy_time_section.h"
#include "ptz_dialog_env.h"
#include "records/api_data_record.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTime>
#include <QLineEdit>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// These are the two route items loaded into every resource combo. SetSection picks them by index:
// 0 is the blank item and 1 is "1[Round]".
const QStringList kRoutes{QStringLiteral("0[ ]"), QStringLiteral("1[Round]")};

class PatrolPlanTest : public PtzDialogTest
{
protected:
    // Runs the action; an expected question is answered through the fixture, any further question
    // box is refused and counted, so that none can stop the test. The number of questions seen.
    int RunAsking(const std::function<void()>& action, int expected, bool yes)
    {
        // Counts every question seen: the expected ones answered by the queued reply and any extra
        // ones the guard refuses.
        int asked = 0;
        // When no question is expected, no reply is queued, so any box that appears is left to the
        // guard.
        if (expected > 0) {
            AnswerNextModal([&asked, yes](QWidget* box) {
                ++asked;
                yes ? static_cast<QDialog*>(box)->accept() : static_cast<QDialog*>(box)->reject();
            });
        }
        // The guard polls every 50 ms for an active MyMessagBox. Once the expected count is
        // reached, it refuses and counts any further box, so an unexpected question shows up as a
        // higher return value instead of blocking. Its timeouts only fire while a nested event
        // loop runs, as inside a modal exec.
        QTimer guard;
        guard.setInterval(50);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            auto* box = qobject_cast<MyMessagBox*>(QApplication::activeModalWidget());
            // While fewer than the expected questions have been seen, the box is left for the
            // queued reply.
            if (box != nullptr && asked >= expected) {
                ++asked;
                box->reject();
            }
        });
        guard.start();
        action();
        return asked;
    }

    void ExpectLoad(int recorderType, int result, bool message);

    // Types the section into the grid's day editor on that row (0 Monday) and picks the route item
    // (-1 none), as the operator does.
    static void SetSection(RecPlanEdit* editor, int row, int sect, QTime begin, QTime end, int route)
    {
        // Selecting the row makes the grid's day editor show that day.
        RecPlanTableViewEx* grid = editor->GetGrid();
        grid->SelectRow(row);
        RecPlanTimeSection* day = grid->GetEditor();
        CPlanBean plan;
        // The day editor is first filled from the current plan's sections for the row, so the
        // other sections of that day survive the edit.
        editor->GetPlan(plan);
        day->SetTimeSections(PlanSections::RowSections(plan, row));
        VyTimeSection* times = day->Section(sect);
        times->StartHour()->setText(begin.toString(QStringLiteral("HH")));
        times->StartMinute()->setText(begin.toString(QStringLiteral("mm")));
        times->EndHour()->setText(end.toString(QStringLiteral("HH")));
        times->EndMinute()->setText(end.toString(QStringLiteral("mm")));
        // OnTimeEdited takes the typed hours and minutes into the section.
        day->OnTimeEdited();
        // The route is chosen in the combo first, then setTimeSectionResource writes it into the
        // section. Index -1 leaves the section without a route.
        day->ResourceCombo(sect)->setCurrentIndex(route);
        grid->setTimeSectionResource(sect);
    }
};

TEST_F(PatrolPlanTest, BuildsTheEditorInPatrolMode)
{
    LivePatrolPlan page;
    // The page has a fixed size of 800 by 440, a close button, and no minimize button.
    EXPECT_EQ(page.size(), QSize(800, 440));
    EXPECT_EQ(page.minimumWidth(), 800);
    EXPECT_TRUE(page.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(page.windowFlags() & Qt::WindowMinimizeButtonHint);
    RecPlanEdit* editor = page.GetEditor();
    EXPECT_EQ(editor->GetEditMode(), RecPlanEdit::ModePatrol);
    // SetDevice fills every day's resource combo with the two route items.
    page.SetDevice(5, kRoutes);
    // One row per weekday.
    EXPECT_EQ(editor->GetModel()->rowCount(), 7);
    EXPECT_EQ(editor->GetGrid()->GetEditor()->ResourceCombo(0)->count(), 2);
    EXPECT_EQ(editor->GetGrid()->GetEditor()->ResourceCombo(3)->itemText(1), QStringLiteral("1[Round]"));
}

// type 49 (a recorder's channel) stays read-only with nothing asked of the camera; type 112 gets
// the camera's own "not supported".
void PatrolPlanTest::ExpectLoad(int recorderType, int result, bool message)
{
    // The channel type decides how LoadPlan answers. In every case the editor must end read-only
    // with Save disabled.
    const int camera = AddPtzChannel(recorderType);
    ASSERT_GE(camera, 0);
    LivePatrolPlan page;
    page.SetDevice(camera, kRoutes);
    const int before = PopMessages().size();
    EXPECT_EQ(page.LoadPlan(), result);
    EXPECT_FALSE(page.GetEditor()->IsEditable());
    EXPECT_FALSE(Button(page.GetEditor(), "Save")->isEnabled());
    // Exactly one new message when a message is expected, none otherwise.
    ASSERT_EQ(PopMessages().size(), before + (message ? 1 : 0));
    if (message) {
        EXPECT_EQ(PopTexts().last(), QStringLiteral("Function not supported."));
        EXPECT_EQ(PopMessages().last().kind, 0);
    }
}

TEST_F(PatrolPlanTest, ARecorderChannelStaysReadOnlyWithoutAMessage)
{
    // Type 48: LoadPlan returns 0 and posts nothing.
    ExpectLoad(48, 0, false);
}

TEST_F(PatrolPlanTest, ACameraAnswersNotSupported)
{
    // Type 0: LoadPlan returns 4 and posts "Function not supported." as a kind-0 message.
    ExpectLoad(0, 4, true);
}

TEST_F(PatrolPlanTest, AChangedEnabledlessPlanAsksOnceBeforeItIsWritten)
{
    const int camera = AddPtzChannel(0);
    ASSERT_GE(camera, 0);
    // A non-empty plan whose week entry 1 has one section from 08:00 to 12:00 with kind 2.
    CPlanBean used;
    used.m_oWeek[1].m_oSect[0].m_strBegin = "08:00:00";
    used.m_oWeek[1].m_oSect[0].m_strEnd = "12:00:00";
    used.m_oWeek[1].m_oSect[0].m_nKind = 2;
    // Each case gives the loaded plan, the enable box state, the edits, the reply, the expected
    // question count and the enable state afterwards. A question comes only for a changed plan
    // with the box off: yes turns the box on, no leaves it off. Clearing the plan to empty asks
    // nothing.
    const struct {
        const char* name;
        CPlanBean loaded;
        bool enabled;
        bool edit;   // Sunday's first section 08:00 to 12:00 with route 1
        bool clear;  // Monday's first section emptied
        bool answer;
        int questions;
        bool enabledAfter;
    } cases[] = {
        {"unchanged", used, false, false, false, true, 0, false},
        {"changed, yes", used, false, true, false, true, 1, true},
        {"changed, no", used, false, true, false, false, 1, false},
        {"changed but enabled", used, true, true, false, true, 0, true},
        {"cleared to empty", used, false, false, true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LivePatrolPlan page;
        page.SetDevice(camera, kRoutes);
        RecPlanEdit* editor = page.GetEditor();
        editor->SetPlan(c.loaded);
        editor->SetEnableChecked(c.enabled);
        if (c.edit)
            SetSection(editor, 6, 0, QTime(8, 0), QTime(12, 0), 1);
        if (c.clear)
            SetSection(editor, 0, 0, QTime(0, 0), QTime(0, 0), -1);
        // closeDlg must not fire, because the write is answered with an error.
        QSignalSpy closed(&page, &LivePatrolPlan::closeDlg);
        bool result = true;
        // The returned count must equal the expected count, so an extra question refused by the
        // guard also fails here.
        EXPECT_EQ(RunAsking([&] { page.OnClickOk(result); }, c.questions, c.answer), c.questions);
        EXPECT_EQ(editor->IsEnableChecked(), c.enabledAfter);
        // The camera answers every plan write with "not supported": reported, not closed.
        EXPECT_FALSE(result);
        EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(4));
        EXPECT_EQ(closed.count(), 0);
        CPlanBean edited;
        editor->GetPlan(edited);
        // Only the cleared case ends with an empty plan.
        EXPECT_EQ(edited.IsEmpty(), c.clear);
    }
}

TEST_F(PatrolPlanTest, ASectionWithoutARouteIsRefusedFirst)
{
    // This is the count of SetDVRConfig calls before OK. It must not rise when the route check
    // refuses.
    const long long writes = VSIM_GetCallCount("SetDVRConfig");
    LivePatrolPlan page;
    page.SetDevice(5, kRoutes);
    RecPlanEdit* editor = page.GetEditor();
    editor->SetPlan(CPlanBean());
    // Row 1 (Tuesday), section 1, from 08:00 to 09:00, with no route chosen.
    SetSection(editor, 1, 1, QTime(8, 0), QTime(9, 0), -1);
    bool result = true;
    EXPECT_EQ(RunAsking([&] { page.OnClickOk(result); }, 0, true), 0);
    EXPECT_FALSE(result);
    // The refusal names the day of row 1.
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Please select related patrol resource for Tuesday."));
    EXPECT_EQ(VSIM_GetCallCount("SetDVRConfig"), writes);
    // With its route chosen the check passes; the section keeps the route's number.
    editor->GetGrid()->GetEditor()->ResourceCombo(1)->setCurrentIndex(1);
    editor->GetGrid()->setTimeSectionResource(1);
    EXPECT_TRUE(editor->CheckResources());
    CPlanBean edited;
    editor->GetPlan(edited);
    // Row 1 appears in the plan as week entry 2.
    EXPECT_EQ(edited.m_oWeek[2].m_oSect[1].m_nKind, 1);
    EXPECT_EQ(edited.m_oWeek[2].m_oSect[1].m_strBegin, "08:00:00");
    EXPECT_EQ(edited.m_oWeek[2].m_oSect[1].m_strEnd, "09:00:00");
}

TEST_F(PatrolPlanTest, SaveButtonAsksTheHost)
{
    // A bare editor in patrol mode has no page to answer it. Save emits click_ok with a result
    // flag for the connected slot to fill.
    RecPlanEdit editor;
    editor.SetEditMode(RecPlanEdit::ModePatrol);
    int asked = 0;
    QObject::connect(&editor, &RecPlanEdit::click_ok, [&](bool& result) {
        ++asked;
        result = true;
    });
    Button(&editor, "Save")->click();
    EXPECT_EQ(asked, 1);
    // Once the editor is not editable, Save emits nothing and the enable check box is disabled.
    editor.SetEditable(false);
    Button(&editor, "Save")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(editor.findChild<QCheckBox*>()->isEnabled());
}

}  // namespace
