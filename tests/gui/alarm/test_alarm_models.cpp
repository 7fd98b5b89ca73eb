// The alarm tables: check marks by alarm id, level colours and descriptions, the check header, the
// latest table's live previews (one window per camera, offline and unknown devices, a failed play,
// all closed when the list hides), the user choice and the plain alarm list model and view.
#include "api/api_service.h"
#include "gui/alarm/alarm_history_model_ex.h"
#include "gui/alarm/alarm_model_ex.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/alarm/alarm_record_view_ex.h"
#include "gui/alarm/alarm_test_env.h"
#include "gui/alarm/alarm_view_ex.h"
#include "gui/alarm/user_combo_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/txt_err_code.h"
#include "gui/pane/widget_form.h"

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using AlarmModelsTest = AlarmTest;

// Builds ids 1 to 3 whose times are out of order (08:00:01, 08:00:03, 08:00:02), so any sort by
// time moves rows; the third Live argument differs per row (0, 2, 1), which the level checks below
// rely on.
QList<CAlarmBean> ThreeAlarms()
{
    QList<CAlarmBean> rows;
    rows << AlarmTest::Live(1, "2026-03-01 08:00:01", 0) << AlarmTest::Live(2, "2026-03-01 08:00:03", 2)
         << AlarmTest::Live(3, "2026-03-01 08:00:02", 1);
    // Row 1 gets an empty description and row 2 "Door", while row 0 keeps what Live gave it, so
    // the description column meets three distinct cases.
    rows[1].m_strDesc = "";
    rows[2].m_strDesc = "Door";
    return rows;
}

// Checks are held by alarm id in model.Checked(), not by row number, so they survive SetRows with
// a new order and a sort.
TEST_F(AlarmModelsTest, ChecksFollowTheAlarmThroughAResortAndTheHeaderTogglesAll)
{
    AlarmRecordViewEx view;
    ALarmRecordModelEx model(&view);
    view.setModel(&model);
    model.SetRows(ThreeAlarms());
    model.RefreshAll();
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
    // Checking an already checked row must not add its id a second time, so Ids() stays {1, 2}.
    model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);  // once only
    EXPECT_EQ(model.Checked().Ids(), (QList<int>{1, 2}));
    // The owner hands the rows over in another order.
    QList<CAlarmBean> reordered = ThreeAlarms();
    // Reversed, the rows are ids 3, 2, 1: id 1 now sits in row 2 and still reads checked, and id 3
    // in row 0 never was checked.
    std::reverse(reordered.begin(), reordered.end());
    model.SetRows(reordered);
    model.RefreshAll();
    EXPECT_EQ(model.index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);    // id 1
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);  // id 3
    // Sorting column 1 descending puts id 2 first, the alarm with the latest time, 08:00:03, and
    // its check moves with it to row 0.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.GetRows().first().m_nAlarmId, 2);
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // With two of three checked, the first toggle checks all three; the second, finding all
    // checked, clears them all.
    model.ToggleCheckAll();
    EXPECT_EQ(model.Checked().Count(), 3);
    model.ToggleCheckAll();
    EXPECT_EQ(model.Checked().Count(), 0);
}

TEST_F(AlarmModelsTest, CellsLevelColourAndDescriptionRule)
{
    QList<CAlarmBean> rows = ThreeAlarms();
    TableViewEx view;
    // The history model is handed a pointer to rows, so rows must outlive it.
    ALarmHistoryModelEx model(&view, &rows);
    view.setModel(&model);
    EXPECT_EQ(model.columnCount(), 10);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Alarm Status"));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("Motion Detection"));
    EXPECT_EQ(model.index(0, 4).data().toString(), QStringLiteral("Critical"));
    // Description rule by example: row 0's value gives no data at all, row 1's empty string gives
    // an empty string, and row 2's "Door" shows as "Switch:Door".
    EXPECT_FALSE(model.index(0, 5).data().isValid());          // "-1"
    EXPECT_EQ(model.index(1, 5).data(), QVariant(QString()));  // ""
    EXPECT_EQ(model.index(2, 5).data().toString(), QStringLiteral("Switch:Door"));
    EXPECT_EQ(model.index(0, 6).data().toString(), QStringLiteral("Not Acknowledged"));
    // Rows 0 and 2 paint the level column red and row 1 does not; other columns give no
    // foreground, and column 10, past the last, gives no data.
    EXPECT_EQ(model.index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(model.index(2, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(model.index(1, 4).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.index(0, 3).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.index(0, 10).data().isValid());

    AlarmRecordViewEx latestView;
    ALarmRecordModelEx latest(&latestView);
    // The latest model gets its rows through SetRows with no setModel on the view; its seventh
    // column is the Preview column, which has a header but no cell data.
    latest.SetRows(rows);
    EXPECT_EQ(latest.columnCount(), 7);
    EXPECT_FALSE(latest.index(0, 6).data().isValid());
    EXPECT_EQ(latest.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Preview"));
}

TEST_F(AlarmModelsTest, PlainAlarmListModelAndView)
{
    QList<CAlarmBean> rows;
    AlarmViewEx view;
    {
        // The model reads the rows list through a pointer, so assigning rows below and calling
        // RefreshAll is enough to show them; the block ends the model's life before the view is
        // shown.
        AlarmModelEx model(&view, &rows);
        view.setModel(&model);
        EXPECT_EQ(view.itemDelegate(), model.GetDelegate());
        EXPECT_EQ(model.columnCount(), 5);
        EXPECT_EQ(model.rowCount(), 0);
        rows = ThreeAlarms();
        model.RefreshAll();
        EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Cam"));
        EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("Critical"));
        EXPECT_EQ(model.index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        EXPECT_FALSE(model.index(2, 4).data().isValid());
        // setData on a cell reports true, yet the text stays "Cam"; on an invalid index it reports
        // false.
        EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("x")));
        EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Cam"));
        EXPECT_FALSE(model.setData(QModelIndex(), QStringLiteral("x")));
        // Detached before the block ends, so the view holds no model once this one is destroyed.
        view.setModel(nullptr);
    }
    view.resize(400, 200);
    view.show();
    QSignalSpy hidden(&view, &AlarmViewEx::hiddenAlarmList);
    // Only a left-button double-click emits hiddenAlarmList; the view has no model, so no row lies
    // under the click.
    QTest::mouseDClick(view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(hidden.count(), 0);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(AlarmModelsTest, OnePreviewPerCameraOfflineUnknownAndHidingClosesAll)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // AddRecorderChannel fills camera and group; the low 32 bits of camera are the channel's
    // device id, which the alarms carry as their device.
    unsigned long long camera = 0;
    int group = -1;
    AddRecorderChannel("127.0.30.1", "North", camera, group);
    const int channel = static_cast<int>(camera & 0xffffffffULL);
    // A device added with SimDevice's last argument 0; its alarm draws the offline message below.
    CDeviceBean offline = SimDevice("Off", "127.0.30.3", 0);
    ASSERT_EQ(Service()->DevAddElement(offline, -1), 0);

    QWidget holder;
    holder.resize(900, 600);
    auto* view = new AlarmRecordViewEx(&holder);
    view->resize(900, 600);
    ALarmRecordModelEx model(view);
    view->setModel(&model);
    // This connection is what closes the previews when the view is hidden, as the end of the test
    // checks.
    QObject::connect(view, &AlarmRecordViewEx::hideViewSig, &model, &ALarmRecordModelEx::hideViewSlot);
    holder.show();
    QList<CAlarmBean> rows;
    // The recorder itself is online but lies in no group: its play fails.
    int recorder = -1;
    // Finds the recorder's own device id by its address and m_nDevType 48 among ids 1 to 63; the
    // loop stops at the first match.
    for (int id = 1; id < 64 && recorder < 0; ++id) {
        CDeviceBean device;
        if (Service()->DevGetElement(id, device) == 0 && device.m_strIp == "127.0.30.1" && device.m_nDevType == 48) {
            recorder = id;
        }
    }
    ASSERT_GE(recorder, 0);
    // Rows 0 and 1 are on the channel, row 2 on the offline device, row 3 on id 99999, which no
    // device has, and row 4 on the recorder.
    rows << Live(1, "2026-03-01 08:00:01", 2, channel) << Live(2, "2026-03-01 08:00:02", 2, channel)
         << Live(3, "2026-03-01 08:00:03", 2, offline.m_nDevId) << Live(4, "2026-03-01 08:00:04", 2, 99999)
         << Live(5, "2026-03-01 08:00:05", 2, recorder);
    model.SetRows(rows);
    model.RefreshAll();

    // openPreviewSlot takes a row; GetPreviews is keyed by the full camera value, not the channel
    // id, and the window is titled with the channel device's name.
    model.openPreviewSlot(0);
    ASSERT_EQ(model.GetPreviews().size(), 1);
    QPointer<WidgetForm> window = model.GetPreviews().value(camera);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    CDeviceBean channelDevice;
    ASSERT_EQ(Service()->DevGetElement(channel, channelDevice), 0);
    EXPECT_EQ(window->GetTitle(), QString::fromStdString(channelDevice.m_strName));
    model.openPreviewSlot(1);  // the same camera: the same window, raised
    EXPECT_EQ(model.GetPreviews().size(), 1);
    EXPECT_EQ(model.GetPreviews().value(camera), window.data());

    TakeMessages();
    // Counting top-level widgets before the three failing opens shows that none of them leaves a
    // window behind.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    model.openPreviewSlot(2);
    model.openPreviewSlot(3);
    model.openPreviewSlot(4);
    // One message per failure in call order; the recorder's failed play shows the error text for
    // code 8.
    EXPECT_EQ(TakeMessages(),
              (QStringList{QStringLiteral("The device is offline."), QStringLiteral("The device does not exist."),
                           TxtErrCode::GetInstance()->GetText(8)}));
    EXPECT_EQ(model.GetPreviews().size(), 1);
    // Lets deferred work, such as deleting windows made for failed plays, run before the count.
    DrainEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);

    holder.hide();  // the view hides with it
    // The map empties at once on hiding, but the window itself goes only later, hence the wait for
    // the QPointer to clear.
    EXPECT_TRUE(model.GetPreviews().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST_F(AlarmModelsTest, TheUserChoiceListsLowerRanksAndTheUserHimself)
{
    // The third argument of AddUser sets the level: chief gets 1 and the operators 2.
    ASSERT_EQ(AddUser("chief", "chief-pass-1", 1, {}), 0);
    ASSERT_EQ(AddUser("op1", "op1-pass-1", 2, {}), 0);
    ASSERT_EQ(AddUser("op2", "op2-pass-1", 2, {}), 0);
    // Built before any login; each Refill reads the user logged in at the time of that call.
    UserComboBox box;
    ASSERT_EQ(LoginAdmin(), 0);  // level 0
    ASSERT_TRUE(box.Refill());
    QStringList names;
    for (int i = 0; i < box.count(); ++i) {
        names.append(box.itemText(i));
    }
    // Level 0 sees itself and the users of every lower level.
    EXPECT_EQ(names, (QStringList{"admin", "chief", "op1", "op2"}));

    ASSERT_EQ(LoginAs("op1", "op1-pass-1"), 0);
    ASSERT_TRUE(box.Refill());
    names.clear();
    for (int i = 0; i < box.count(); ++i) {
        names.append(box.itemText(i));
    }
    // op1 at level 2 sees only itself; op2, of the same level, is not listed.
    EXPECT_EQ(names, QStringList{QStringLiteral("op1")});
}

}  // namespace
