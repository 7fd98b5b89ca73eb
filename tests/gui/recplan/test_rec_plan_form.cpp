// The recording plan page on the real service: which view a camera opens and what it allows, Clear
// and Save, an offline camera, a refused storage device, Copy To, the "plan changed" rule, and the
// page as an operator sees it.

#include "api/api_service.h"
#include "common/common_observer.h"
#include "gui/common/group_panel.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/rec_plan_compare.h"
#include "gui/recplan/rec_plan_copy_to.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/plan_sections.h"
#include "gui/recplan/rec_plan_form.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "recplan_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "support/vym_picture.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <list>

#include <gtest/gtest.h>

namespace {

// Copies the camera lists of the copy-start events (type 30, kind 2) while they are notified.
class CopyEvents : public IObserver<CEventBean>
{
public:
    // m_llParam1 carries the address of a camera id list. The list is copied while the event is
    // handled, and the copy is kept in started.
    void Update(const CEventBean& event) override
    {
        if (event.m_nType == 30 && event.m_llParam2 == 2)
            started.push_back(*reinterpret_cast<const std::list<unsigned long long>*>(event.m_llParam1));
    }
    // One entry per copy-start event, in notification order; the Copy To test expects exactly one.
    std::vector<std::list<unsigned long long>> started;
};

class RecPlanFormTest : public RecPlanTest
{
protected:
    // Searches only inside one page of the view stack, so a button with the same text on the other
    // view is not found.
    QPushButton* ViewButton(RecPlanForm& page, int view, const char* text)
    {
        return Button(page.GetViewStack()->widget(view), text);
    }
    QComboBox* StorageCombo(RecPlanForm& page)
    {
        // The storage device combo is looked up by object name on the server view only.
        return page.GetViewStack()
            ->widget(RecPlanForm::kServerView)
            ->findChild<QComboBox*>(QStringLiteral("combPublic"));
    }
    RecPlanEdit* Editor(RecPlanForm& page, int view)
    {
        // The first RecPlanEdit found inside that view.
        return page.GetViewStack()->widget(view)->findChild<RecPlanEdit*>();
    }
};

TEST_F(RecPlanFormTest, ARecorderChannelOpensTheLocalViewReadOnly)
{
    int group = -1;
    int recorder = -1;
    const QList<unsigned long long> cameras = AddRecorder(48, group, recorder);
    ASSERT_EQ(cameras.size(), 2);
    RecPlanForm page;
    const int before = PopMessages().size();
    // getCameraId loads the camera and picks the view; a channel of the type-48 recorder opens the
    // local view.
    page.getCameraId(cameras.first());
    EXPECT_EQ(page.GetView(), RecPlanForm::kLocalView);
    EXPECT_EQ(page.GetViewStack()->currentIndex(), RecPlanForm::kLocalView);
    // The recorder answers its plan with "not supported": a fresh plan, read-only, no message.
    EXPECT_EQ(PopMessages().size(), before);
    EXPECT_FALSE(ViewButton(page, 0, "Save")->isEnabled());
    EXPECT_FALSE(ViewButton(page, 0, "Copy To")->isEnabled());
    // Every control that could change the plan is disabled, and the plan state stays 0.
    EXPECT_FALSE(page.GetViewStack()->widget(0)->findChild<QCheckBox*>()->isEnabled());
    EXPECT_FALSE(Editor(page, 0)->IsEditable());
    EXPECT_EQ(page.GetEditedLocalPlan().m_nPlanState, 0);
}

TEST_F(RecPlanFormTest, ASingleCameraOpensTheServerViewAndClearThenSaveSucceeds)
{
    // With recorder type 0 the first channel opens the server view. That view has no storage
    // device (-1), and the combo is empty because no storage device exists yet.
    const QList<unsigned long long> cameras = AddRecorder(0);
    ASSERT_EQ(cameras.size(), 2);
    RecPlanForm page;
    page.getCameraId(cameras.first());
    EXPECT_EQ(page.GetView(), RecPlanForm::kServerView);
    EXPECT_EQ(page.GetSavedServerPlan().m_nStorageDevId, -1);
    EXPECT_TRUE(ViewButton(page, 1, "Save")->isEnabled());
    EXPECT_TRUE(ViewButton(page, 1, "Copy To")->isEnabled());
    EXPECT_TRUE(StorageCombo(page)->isEnabled());
    EXPECT_EQ(StorageCombo(page)->count(), 0);
    EXPECT_FALSE(ViewButton(page, 1, "Clear")->isEnabled());
    EXPECT_FALSE(Editor(page, 1)->IsEditable());
    // The Clear slot is called directly while its button is disabled; after Save, the saved plan
    // is empty with no storage device.
    page.on_oServerClearBtn_clicked();
    EXPECT_TRUE(ViewButton(page, 1, "Save")->isEnabled());
    ViewButton(page, 1, "Save")->click();
    // The pop-up is read straight after click(), so Save must have finished by the time click()
    // returns.
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Configuration succeeded"));
    EXPECT_EQ(page.GetSavedServerPlan().m_nStorageDevId, -1);
    EXPECT_TRUE(page.GetSavedServerPlan().m_oPlan.IsEmpty());
}

TEST_F(RecPlanFormTest, AnOfflineCameraEmptiesBothViews)
{
    int group = -1;
    int recorder = -1;
    const QList<unsigned long long> cameras = AddRecorder(0, group, recorder);
    ASSERT_EQ(cameras.size(), 2);
    CDeviceBean off = SimDevice("off", "127.0.30.3", 0);
    // The device is added to no group (-1); the test expects selecting it to leave the page
    // read-only.
    ASSERT_EQ(Service()->DevAddElement(off, -1), 0);
    RecPlanForm page;
    page.getCameraId(cameras.first());
    ASSERT_TRUE(ViewButton(page, 1, "Save")->isEnabled());
    const int before = PopMessages().size();
    // The camera id is built by hand, with the group in the high 32 bits and the device id in the
    // low 32.
    page.getCameraId((static_cast<unsigned long long>(group) << 32) | static_cast<unsigned int>(off.m_nDevId));
    // Switching to it raises no pop-up. Afterwards both views are read-only with empty plans, and
    // the storage combo is disabled.
    EXPECT_EQ(PopMessages().size(), before);
    for (int view : {0, 1}) {
        EXPECT_FALSE(ViewButton(page, view, "Save")->isEnabled()) << view;
        EXPECT_FALSE(ViewButton(page, view, "Copy To")->isEnabled()) << view;
        EXPECT_FALSE(Editor(page, view)->IsEditable()) << view;
        CPlanBean plan;
        Editor(page, view)->GetPlan(plan);
        EXPECT_TRUE(plan.IsEmpty());
    }
    EXPECT_FALSE(StorageCombo(page)->isEnabled());
}

// The capacity read of a storage device answers 1: the plan keeps no device and the combo none.
TEST_F(RecPlanFormTest, AFailingStorageDeviceChoiceReturnsTheCombo)
{
    const QList<unsigned long long> cameras = AddRecorder(0);
    ASSERT_EQ(cameras.size(), 2);
    CDeviceBean storage = SimDevice("store", "127.0.30.2", 16);
    ASSERT_EQ(Service()->DevAddElement(storage, -1), 0);
    // The type-16 device must be online to be offered; it is the only entry the combo lists.
    ASSERT_TRUE(DeviceOnline(storage.m_nDevId));
    RecPlanForm page;
    page.getCameraId(cameras.first());
    QComboBox* combo = StorageCombo(page);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("store"));
    combo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the page's
    // handler for the choice.
    Q_EMIT combo->activated(0);
    // The page shows the text for error code 1, then clears the combo selection and leaves the
    // edited plan without a device.
    EXPECT_EQ(PopTexts().last(), TxtErrCode::GetInstance()->GetText(1));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(page.GetEditedServerPlan().m_nStorageDevId, -1);
}

// A server plan without a storage device removes the chosen cameras' server plans: the page names
// how many first; "No" sends nothing, "Yes" one copy listing the chosen cameras in tree order.
TEST_F(RecPlanFormTest, CopyToAsksThenSendsOneCopyListingTheChosenCameras)
{
    const QList<unsigned long long> cameras = AddRecorder(0);
    ASSERT_EQ(cameras.size(), 2);
    CopyEvents events;
    // Attached before Copy To is clicked and detached before events.started is read.
    ASSERT_EQ(Service()->AttachServiceEvent(&events), 0);
    RecPlanForm page;
    page.getCameraId(cameras.first());
    ASSERT_EQ(page.GetEditedServerPlan().m_nStorageDevId, -1);
    // Two rounds: the copy dialog is answered the same way each time, and only the answer to the
    // question differs.
    for (const char* answer : {"No", "Yes"}) {
        // Answers are queued in the order the dialogs open: the copy dialog first, then the
        // question box.
        AnswerNextModal([&cameras](QWidget* dialog) {
            auto* copy = qobject_cast<RecPlanCopyTo*>(dialog);
            ASSERT_NE(copy, nullptr);
            // Checked in reverse order; the sent list must still come out in tree order, channel 1
            // first.
            copy->GetGroupPanel()->SetCheckedCameras({cameras.at(1), cameras.at(0)});
            copy->on_btnOk_clicked();
        });
        QString asked;
        AnswerNextModal([&asked, answer](QWidget* box) {
            // Every label text in the box is gathered, so the count is found whichever label holds
            // it.
            for (QLabel* label : box->findChildren<QLabel*>())
                asked += label->text();
            Button(box, answer)->click();
        });
        ViewButton(page, 1, "Copy To")->click();
        // qWait(0) processes events queued by the click before the question text is checked.
        QTest::qWait(0);
        EXPECT_TRUE(asked.contains(QStringLiteral("2 cameras"))) << asked.toStdString();
    }
    Service()->DetachServiceEvent(&events);
    // Only the "Yes" round starts a copy.
    ASSERT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.started.front(), (std::list<unsigned long long>{cameras.at(0), cameras.at(1)}));
}

// A camera's holidays are switched on before its plan is shown: loaded after a camera without
// holidays, its plan keeps them, and nothing counts as changed.
TEST_F(RecPlanFormTest, ACamerasHolidaysSurviveALoadAfterOneWithout)
{
    const QList<unsigned long long> cameras = AddRecorder(48);
    ASSERT_EQ(cameras.size(), 2);
    RecPlanForm page;
    // The plan reader is replaced, so every load gets a made-up local plan with state 1. Camera 1
    // also gets the holiday flag and two holidays.
    page.SetLocalPlanReader([&cameras](unsigned long long camera, CLocalRecordPlanBean& plan) {
        plan = CLocalRecordPlanBean();
        plan.m_nPlanState = 1;
        if (camera == cameras.at(1)) {
            plan.m_nHolidayFlag = 1;
            PlanSections::InsertExtraDay(plan.m_oPlan, "2024-03-07");
            PlanSections::InsertExtraDay(plan.m_oPlan, "2024-12-25");
        }
        return 0;
    });
    page.getCameraId(cameras.at(0));
    ASSERT_EQ(page.GetView(), RecPlanForm::kLocalView);
    // Seven weekday rows without holidays; nine once the two holidays are loaded.
    EXPECT_EQ(Editor(page, 0)->GetModel()->rowCount(), 7);
    page.getCameraId(cameras.at(1));
    EXPECT_EQ(Editor(page, 0)->GetModel()->rowCount(), 9);
    CPlanBean shown;
    Editor(page, 0)->GetPlan(shown);
    EXPECT_EQ(shown.m_oExPlanList.size(), 2u);
    EXPECT_TRUE(Button(page.GetViewStack()->widget(0), "Holiday")->isVisibleTo(Editor(page, 0)));
    // Leaving camera 1 must not ask about saving. That only holds if the shown plan, holidays
    // included, compares equal to the plan read in.
    EXPECT_FALSE(OpensModal([&] { page.getCameraId(cameras.at(0)); })) << "asked to save an unchanged plan";
    EXPECT_EQ(Editor(page, 0)->GetModel()->rowCount(), 7);
    // The Holiday button is hidden again for the camera without holidays.
    EXPECT_FALSE(Button(page.GetViewStack()->widget(0), "Holiday")->isVisibleTo(Editor(page, 0)));
}

TEST_F(RecPlanFormTest, ResetForUserEmptiesThePage)
{
    const QList<unsigned long long> cameras = AddRecorder(0);
    ASSERT_EQ(cameras.size(), 2);
    RecPlanForm page;
    page.getCameraId(cameras.first());
    page.ResetForUser();
    // ~0ULL means no camera is selected.
    EXPECT_EQ(page.GetCameraId(), ~0ULL);
    EXPECT_FALSE(ViewButton(page, 1, "Save")->isEnabled());
}

// Each case changes one field of a default-built pair. The server plan's storage device id does
// not count as a change, while state and holiday flag count only for the local plan. Plan sections
// and the store source count for both.
TEST(RecPlanCompare, PlanChangedTable)
{
    CTimeSectBean drawn;
    drawn.m_strBegin = "08:00:00";
    drawn.m_strEnd = "09:00:00";
    const struct {
        const char* change;
        bool local;
        bool server;
    } cases[] = {
        {"nothing", false, false}, {"plan", true, true},   {"store source", true, true},
        {"state", true, false},    {"flags", true, false}, {"storage device", false, false},
    };
    for (const auto& c : cases) {
        CLocalRecordPlanBean savedLocal;
        CLocalRecordPlanBean local;
        CServerRecordPlanBean savedServer;
        CServerRecordPlanBean server;
        const std::string change = c.change;
        if (change == "plan") {
            local.m_oPlan.m_oWeek[2].m_oSect[0] = drawn;
            server.m_oPlan.m_oWeek[2].m_oSect[0] = drawn;
        } else if (change == "store source") {
            local.m_oStoreSrc.m_nSpace = 5;
            server.m_oStoreSrc.m_nStreamType = 0;
        } else if (change == "state") {
            local.m_nPlanState = 1;
        } else if (change == "flags") {
            local.m_nHolidayFlag = 1;
        } else if (change == "storage device") {
            server.m_nStorageDevId = 7;
        }
        EXPECT_EQ(RecPlanCompare::LocalChanged(savedLocal, local), c.local) << c.change;
        EXPECT_EQ(RecPlanCompare::ServerChanged(savedServer, server), c.server) << c.change;
    }
}

TEST_F(RecPlanFormTest, ThePageAsAnOperatorSeesIt)
{
    const QList<unsigned long long> cameras = AddRecorder(0);
    ASSERT_EQ(cameras.size(), 2);
    UseShippedLook();
    RecPlanForm page;
    // A fixed size keeps the grabbed picture the same from run to run.
    page.resize(1280, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.getCameraId(cameras.first());
    // Cleared first, so the editor is filled starting from an empty server plan. Monday then gets
    // two sections and Wednesday the whole day up to 23:59:59.
    page.on_oServerClearBtn_clicked();
    CPlanBean plan;
    plan.m_oWeek[1].m_oSect[0].m_strBegin = "08:00:00";
    plan.m_oWeek[1].m_oSect[0].m_strEnd = "12:00:00";
    plan.m_oWeek[1].m_oSect[1].m_strBegin = "13:30:00";
    plan.m_oWeek[1].m_oSect[1].m_strEnd = "18:00:00";
    plan.m_oWeek[3].m_oSect[0].m_strBegin = "00:00:00";
    plan.m_oWeek[3].m_oSect[0].m_strEnd = "23:59:59";
    RecPlanEdit* editor = Editor(page, 1);
    editor->SetPlan(plan);
    editor->SetEditable(true);
    // Row 0 (Monday) is selected and its sections are handed to the day editor, so the grab shows
    // the day editor filled.
    editor->GetGrid()->SelectRow(0);
    editor->GetGrid()->GetEditor()->SetTimeSections(plan.m_oWeek[1].m_oSect);
    QApplication::processEvents();
    const QImage picture = GrabShipped(&page, QStringLiteral("recording-plans"));
    EXPECT_FALSE(OneColour(picture));
}

// However narrow the page is made, the week grid, its day editor and a holiday's Delete stay on it.
TEST_F(RecPlanFormTest, TheGridAndAHolidaysDeleteStayOnThePage)
{
    UseShippedLook();
    RecPlanForm page;
    page.resize(1280, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CPlanBean plan;
    plan.m_oWeek[1].m_oSect[0].m_strBegin = "20:00:00";
    plan.m_oWeek[1].m_oSect[0].m_strEnd = "23:59:59";
    // The one holiday becomes row 7, which is selected so the day editor shows a holiday's Copy To
    // combo and Delete button.
    PlanSections::InsertExtraDay(plan, "2024-03-07");
    RecPlanEdit* editor = Editor(page, RecPlanForm::kLocalView);
    editor->SetPlan(plan);
    editor->SetEditable(true);
    RecPlanTableViewEx* grid = editor->GetGrid();
    grid->SelectRow(7);
    QApplication::processEvents();
    // The narrowest width the page accepts: the larger of its minimum width and its size hint's
    // width.
    const int least = qMax(page.minimumWidth(), page.minimumSizeHint().width());
    for (const int width : {least, 1000}) {
        page.resize(width, 700);
        QApplication::processEvents();
        // A window that did not take the requested width fails here, before any box is checked.
        ASSERT_EQ(page.width(), width);
        const QRect shown = page.rect();
        // The grid's rectangle in page coordinates, so it can be compared with the page's own
        // rect.
        const QRect gridBox(grid->mapTo(&page, QPoint(0, 0)), grid->size());
        EXPECT_TRUE(shown.contains(gridBox))
            << width << ": grid to " << gridBox.right() << ", page to " << shown.right();
        RecPlanTimeSection* day = grid->GetEditor();
        ASSERT_TRUE(day->isVisible()) << width;
        for (QWidget* part : {static_cast<QWidget*>(day->CopyToCombo()), static_cast<QWidget*>(day->DeleteButton())}) {
            ASSERT_TRUE(part->isVisible()) << width;
            const QRect box(part->mapTo(&page, QPoint(0, 0)), part->size());
            EXPECT_TRUE(shown.contains(box)) << width << ": " << part->metaObject()->className() << " at " << box.left()
                                             << ".." << box.right() << ", page to " << shown.right();
        }
        // Each width's picture is saved under its own name; nothing is asserted about the picture
        // itself.
        GrabShipped(&page, QStringLiteral("recording-plans-%1").arg(width));
    }
}

}  // namespace
