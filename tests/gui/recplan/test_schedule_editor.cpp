// The schedule editor and its dialogs: the template menu of a new database, the read-only fixed
// templates of the template dialog, holidays, renaming and storing templates.

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/add_holiday_dlg.h"
#include "gui/recplan/plan_sections.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_template_rename.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/template_dlg.h"
#include "recplan_test_env.h"
#include "records/api_data_record.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ScheduleEditorTest : public RecPlanTest
{
protected:
    // Queues the answer to the next modal dialog. That dialog must be the rename dialog; it gets
    // the given name and is closed with OK. The ASSERT in the lambda ends only the lambda, so a
    // wrong dialog is reported as a failure while the test goes on.
    void AnswerRename(const QString& name)
    {
        AnswerNextModal([name](QWidget* dialog) {
            auto* rename = qobject_cast<RecPlanTemplateRename*>(dialog);
            ASSERT_NE(rename, nullptr);
            rename->SetName(name);
            rename->on_oOkBtn_clicked();
        });
    }
    // Lists the holidays of the edited template, not the saved one, as "index:date" in the order
    // the editor keeps them, so a test checks both the numbering and the sort.
    static QStringList Holidays(const RecPlanEdit& editor)
    {
        QStringList dates;
        for (const CExPlanBean& day : editor.GetEditedTemplate().m_oPlan.m_oExPlanList)
            dates << QStringLiteral("%1:%2").arg(day.m_nIndex).arg(QString::fromStdString(day.m_strDate));
        return dates;
    }
};

TEST_F(ScheduleEditorTest, ANewDatabasesTemplateMenu)
{
    RecPlanEdit editor;
    QStringList entries;
    // Ids run from 0 to kTemplateSlots - 1 and ids with no action are skipped. The expected list
    // starts at 1, so id 0 is one of the skipped ids.
    for (int id = 0; id < RecPlanEdit::kTemplateSlots; ++id) {
        if (QAction* action = editor.TemplateAction(id))
            entries << QStringLiteral("%1 %2").arg(id).arg(action->text());
    }
    EXPECT_EQ(entries, (QStringList{"1 All Day", "2 Work Day", "3 Template 1", "4 Template 2", "5 Template 3",
                                    "6 Template 4", "7 Template 5", "8 Template 6", "9 Template 7", "10 Template 8"}));
    // Mode 0: a template loads into both copies and the selector keeps "Select".
    editor.OnActionTriggered(editor.TemplateAction(2));
    EXPECT_EQ(Button(&editor, "Select")->text(), QStringLiteral("Select"));
    CPlanTemplateBean stored;
    // A return of 0 is a successful read. The plan read back from the service is what both copies
    // are compared with below.
    ASSERT_EQ(Service()->TempGetElement(2, stored), 0);
    EXPECT_EQ(editor.GetEditedTemplate().m_oPlan, stored.m_oPlan);
    EXPECT_EQ(editor.GetSavedTemplate().m_oPlan, stored.m_oPlan);
    // Mode 0 has no Save of its own: the page saves.
    EXPECT_FALSE(Button(&editor, "Save")->isVisibleTo(&editor));
    EXPECT_TRUE(Button(&editor, "Edit Template")->isVisibleTo(&editor));
}

TEST_F(ScheduleEditorTest, TheFixedTemplatesAreReadOnlyInTheTemplateDialog)
{
    TemplateDlg dialog;
    RecPlanEdit* editor = dialog.GetEditor();
    // The dialog puts its editor in template mode, unlike the default mode 0 of the test above.
    EXPECT_EQ(editor->GetEditMode(), RecPlanEdit::ModeTemplate);
    // Fixed and editable templates alternate, so each switch turns the Save, Rename and Holiday
    // buttons and the grid from one state to the other and back.
    const struct {
        int id;
        bool editable;
        const char* text;
    } cases[] = {{1, false, "All Day"}, {3, true, "Template 1"}, {2, false, "Work Day"}, {4, true, "Template 2"}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first)
            editor->OnActionTriggered(editor->TemplateAction(c.id));
        first = false;  // the dialog opens on template 1
        EXPECT_EQ(editor->GetCurrentTemplateId(), c.id);
        // The selector button carries the current template's name. It stays enabled on the fixed
        // templates too, so the operator can still switch away.
        EXPECT_EQ(Button(editor, c.text)->isEnabled(), true);
        for (const char* name : {"Save", "Rename", "Holiday"})
            EXPECT_EQ(Button(editor, name)->isEnabled(), c.editable) << c.id << " " << name;
        // Both the grid and its row editor follow the template: on ids 1 and 2 neither takes
        // edits.
        EXPECT_EQ(editor->GetGrid()->isEnabled(), c.editable) << c.id;
        EXPECT_EQ(editor->GetGrid()->IsEditorEnabled(), c.editable) << c.id;
    }
}

TEST_F(ScheduleEditorTest, HolidaysOrderedUniqueAtMostSixteen)
{
    RecPlanEdit editor;
    // Holidays can be added only once the editor is editable, so the Holiday button is checked
    // enabled before the first add.
    editor.SetEditable(true);
    QPushButton* holiday = Button(&editor, "Holiday");
    ASSERT_TRUE(holiday->isEnabled());
    // The later date is added first. The list still comes out sorted by date and numbered from 1,
    // with the earlier date as 1 and the later as 2.
    AnswerHoliday(QDate(2025, 1, 5));
    editor.on_oAddHolidayBtn_clicked();
    AnswerHoliday(QDate(2024, 3, 7));
    editor.on_oAddHolidayBtn_clicked();
    EXPECT_EQ(Holidays(editor), (QStringList{"1:2024-03-07", "2:2025-01-05"}));
    // Rows 0 to 6 are the week days, since seven rows remain once holidays are off below. So row 7
    // is the first holiday.
    EXPECT_EQ(editor.GetModel()->index(7, 0).data().toString(), QStringLiteral("2024-03-07"));
    // A duplicate date posts exactly one message and adds nothing.
    const int before = PopMessages().size();
    AnswerHoliday(QDate(2024, 3, 7));
    editor.on_oAddHolidayBtn_clicked();
    ASSERT_EQ(PopMessages().size(), before + 1);
    EXPECT_EQ(PopTexts().last(), QStringLiteral("The date already exists."));
    EXPECT_EQ(Holidays(editor).size(), 2);
    // The 2 holidays plus 14 more reach 16. The button is checked enabled before each add, and
    // after the sixteenth it is disabled.
    for (int day = 1; day <= 14; ++day) {
        EXPECT_TRUE(holiday->isEnabled()) << day;
        AnswerHoliday(QDate(2026, 2, day));
        editor.on_oAddHolidayBtn_clicked();
    }
    EXPECT_EQ(Holidays(editor).size(), 16);
    EXPECT_FALSE(holiday->isEnabled());
    // Deleting one through the grid renumbers the rest and frees the button.
    editor.GetGrid()->SelectRow(7);
    editor.GetGrid()->GetEditor()->DeleteButton()->click();
    EXPECT_TRUE(holiday->isEnabled());
    EXPECT_EQ(Holidays(editor).first(), QStringLiteral("1:2025-01-05"));
    EXPECT_EQ(Holidays(editor).last(), QStringLiteral("15:2026-02-14"));
    // Switched off, a plan keeps no holidays.
    CPlanBean plan;
    editor.GetPlan(plan);
    // Order matters here. The plan with its 15 holidays is read first, then holidays are switched
    // off and the same plan is set, so the holidays it carries are dropped rather than shown.
    editor.SetHolidayEnabled(false);
    editor.SetPlan(plan);
    EXPECT_EQ(editor.GetModel()->rowCount(), 7);
    CPlanBean out;
    editor.GetPlan(out);
    EXPECT_TRUE(out.m_oExPlanList.empty());
    EXPECT_FALSE(Button(&editor, "Holiday")->isVisibleTo(&editor));
    editor.SetEditable(false);
    EXPECT_FALSE(holiday->isEnabled());
}

TEST_F(ScheduleEditorTest, TheHolidayDialogGivesTodayOrTheClickedDay)
{
    AddHolidayDlg dialog;
    // The default date is today as year-month-day, with month and day padded to two digits.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(dialog.GetDate(), QStringLiteral("%1-%2-%3")
                                    .arg(today.year())
                                    .arg(today.month(), 2, 10, QLatin1Char('0'))
                                    .arg(today.day(), 2, 10, QLatin1Char('0')));
    dialog.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2025, 1, 5));
    // setDate_slot is called directly to take the calendar's selected date as the dialog's date.
    dialog.setDate_slot();
    EXPECT_EQ(dialog.GetDate(), QStringLiteral("2025-01-05"));
    QLabel* shown = nullptr;
    // The chosen date is shown in a label found by its text. If several labels carry it, the last
    // match wins.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("2025-01-05"))
            shown = label;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->font().bold());
    EXPECT_TRUE(shown->font().underline());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Holiday"));
}

TEST_F(ScheduleEditorTest, RenameAndSaveStoreTheTemplate)
{
    TemplateDlg dialog;
    RecPlanEdit* editor = dialog.GetEditor();
    // Template 3 is the first editable template, "Template 1" in the menu.
    editor->OnActionTriggered(editor->TemplateAction(3));
    AnswerRename(QStringLiteral("Night"));
    editor->on_oRenameBtn_clicked();
    // The menu shows the new name right after Rename, before anything is saved.
    EXPECT_EQ(editor->TemplateAction(3)->text(), QStringLiteral("Night"));
    // A section drawn in the grid, then Save.
    editor->GetGrid()->SelectRow(0);
    CPlanBean plan;
    editor->GetPlan(plan);
    // Quarter 80 of the day begins at 80 × 15 = 1200 minutes, which is 20:00, and ends at 20:15;
    // that is what the stored plan must hold. Grid row 0 ends up in m_oWeek[1].
    PlanSections::AddQuarter(80, PlanSections::RowSections(plan, 0));
    editor->GetGrid()->GetEditor()->SetTimeSections(PlanSections::RowSections(plan, 0));
    // OnTimeEdited runs the day's checks and hands the sections on, as a finished edit would.
    editor->GetGrid()->GetEditor()->OnTimeEdited();
    Button(editor, "Save")->click();
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Configuration succeeded"));
    CPlanTemplateBean stored;
    ASSERT_EQ(Service()->TempGetElement(3, stored), 0);
    EXPECT_EQ(stored.m_strName, "Night");
    EXPECT_EQ(stored.m_oPlan.m_oWeek[1].m_oSect[0].m_strBegin, "20:00:00");
    EXPECT_EQ(stored.m_oPlan.m_oWeek[1].m_oSect[0].m_strEnd, "20:15:00");
    // After a successful save the saved copy matches the edited one.
    EXPECT_EQ(editor->GetSavedTemplate(), editor->GetEditedTemplate());
}

// A save refused on switching keeps the operator on the template with the edits.
TEST_F(ScheduleEditorTest, ATakenNameIsRefusedAndSwitchingKeepsTheEdits)
{
    // Template 3 is given the name "Night" in the service directly, so the name is already taken
    // before the dialog opens.
    CPlanTemplateBean night;
    ASSERT_EQ(Service()->TempGetElement(3, night), 0);
    night.m_strName = "Night";
    ASSERT_EQ(Service()->TempModifyElement(night), 0);
    TemplateDlg dialog;
    RecPlanEdit* editor = dialog.GetEditor();
    editor->OnActionTriggered(editor->TemplateAction(4));
    AnswerRename(QStringLiteral("Night"));
    editor->on_oRenameBtn_clicked();
    // Saving template 4 under the taken name is refused with error text 7, and the edits stay
    // unsaved.
    Button(editor, "Save")->click();
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(7));
    EXPECT_NE(editor->GetSavedTemplate(), editor->GetEditedTemplate());
    // "Yes" to saving before the switch: the save fails again and nothing is dropped.
    AnswerNextModal([](QWidget* box) { Button(box, "Yes")->click(); });
    // The switch asks whether to save first. Yes retries the save, which fails, so the editor
    // stays on template 4 and keeps its name and id.
    editor->OnActionTriggered(editor->TemplateAction(5));
    EXPECT_EQ(editor->GetCurrentTemplateId(), 4);
    EXPECT_EQ(editor->GetEditedTemplate().m_strName, "Night");
    EXPECT_EQ(editor->GetEditedTemplate().m_nTemplateId, 4);
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(7));
    CPlanTemplateBean stored;
    ASSERT_EQ(Service()->TempGetElement(4, stored), 0);
    // The service still holds an empty name for template 4.
    EXPECT_EQ(stored.m_strName, "");
    // "No" drops the edits, the new name in the menu with them, and switches.
    AnswerNextModal([](QWidget* box) { Button(box, "No")->click(); });
    // With No the unsaved rename is dropped. Template 4 shows "Template 2" again, while template 3
    // keeps the "Night" stored in the service.
    editor->OnActionTriggered(editor->TemplateAction(5));
    EXPECT_EQ(editor->GetCurrentTemplateId(), 5);
    EXPECT_EQ(editor->GetSavedTemplate(), editor->GetEditedTemplate());
    EXPECT_EQ(editor->TemplateAction(4)->text(), QStringLiteral("Template 2"));
    EXPECT_EQ(editor->TemplateAction(3)->text(), QStringLiteral("Night"));
}

// A new name dropped with "No" leaves the template button and the next Rename too, whether the
// same template or another one is chosen.
TEST_F(ScheduleEditorTest, ANameDroppedWithNoLeavesTheButtonAndTheNextRename)
{
    // Case 3 reselects the renamed template itself and case 4 moves to another; both drop the
    // rename with No.
    const struct {
        int chosen;
        const char* shown;
    } cases[] = {{3, "Template 1"}, {4, "Template 2"}};
    for (const auto& c : cases) {
        // Each case gets a fresh dialog, so the first case's rename cannot carry into the second.
        TemplateDlg dialog;
        RecPlanEdit* editor = dialog.GetEditor();
        editor->OnActionTriggered(editor->TemplateAction(3));
        AnswerRename(QStringLiteral("Night"));
        editor->on_oRenameBtn_clicked();
        AnswerNextModal([](QWidget* box) { Button(box, "No")->click(); });
        editor->OnActionTriggered(editor->TemplateAction(c.chosen));
        EXPECT_EQ(editor->TemplateAction(3)->text().toStdString(), "Template 1") << c.chosen;
        QPushButton* choice = nullptr;
        // The selector is found as the push button that has a menu; if there are several, the last
        // one is used.
        for (QPushButton* button : editor->findChildren<QPushButton*>()) {
            if (button->menu() != nullptr)
                choice = button;
        }
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->text().toStdString(), c.shown) << c.chosen;
        QString offered;
        // The rename dialog is read for the name it offers and closed with Cancel, so nothing
        // changes.
        AnswerNextModal([&offered](QWidget* box) {
            auto* rename = qobject_cast<RecPlanTemplateRename*>(box);
            ASSERT_NE(rename, nullptr);
            offered = rename->GetName();
            rename->on_oCancelBtn_clicked();
        });
        editor->on_oRenameBtn_clicked();
        EXPECT_EQ(offered.toStdString(), c.shown) << c.chosen;
        // The dropped name must not come back through the edited template either.
        EXPECT_EQ(editor->GetEditedTemplate().m_strName, "") << c.chosen;
    }
}

}  // namespace
