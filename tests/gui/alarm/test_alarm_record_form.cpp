// The alarm records page's latest tab and acknowledgement on the real service: the 300 kept, one
// refresh per burst, a hidden page collecting, which alarms an acknowledgement removes, rights,
// the alarm-sound switch and the hand-over of an alarm's recordings.
#include "api/api_service.h"
#include "gui/alarm/alarm_history_model_ex.h"
#include "gui/alarm/alarm_record_confirm_dlg.h"
#include "gui/alarm/alarm_record_history_detail_info_dlg.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_record_model_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_mulit_line_edit.h"
#include "gui/alarm/alarm_test_env.h"
#include "records/api_data_config.h"
#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/db/mc_groupcommit.h"
#include "ui_alarm_record_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "vodrel_sim.h"

#include <gtest/gtest.h>

#include <list>

namespace {

// The message each history action gives when no checked row is on the page shown, or when more
// than one is checked where one is needed.
const QString kSelect = QStringLiteral("Please select a record.");

// Clicks the dialog's button with this text.
void ClickButton(QWidget* dialog, const QString& text)
{
    // Only a visible button with exactly this text counts, and the first found is clicked; with
    // none, the failure is recorded and the test carries on.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible()) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Rejects any modal dialog that opens while it lives and remembers that one did.
class ModalWatch
{
public:
    ModalWatch()
    {
        // Polling rather than waiting on a signal: the timer runs only while the event loop does,
        // so it sees modals opened under DrainEvents, WaitUntil or a dialog's own exec.
        QObject::connect(&m_oPoll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_bSeen = true;
                // Only a QDialog can be rejected; any other modal widget is merely noted as seen.
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialog->reject();
                }
            }
        });
        // Every 20 ms until the watch is destroyed, which also ends the timer.
        m_oPoll.start(20);
    }
    bool Seen() const { return m_bSeen; }

private:
    QTimer m_oPoll;
    bool m_bSeen = false;
};

class AlarmRecordFormTest : public AlarmTest
{
protected:
    // Live copies of stored alarms, notified to the page as the service does and delivered.
    void Notify(AlarmRecordForm& page, const std::vector<int>& ids)
    {
        // Read gives the stored record for each id, and Update hands it to the page, which takes
        // it in later, so the wait checks that every id reached GetLatestList, in any order.
        for (const int id : ids) {
            page.Update(Read(id));
        }
        ASSERT_TRUE(WaitUntil([&] {
            for (const int id : ids) {
                bool found = false;
                for (const CAlarmBean& alarm : page.GetLatestList()) {
                    found = found || alarm.m_nAlarmId == id;
                }
                if (!found) {
                    return false;
                }
            }
            return true;
        }));
    }
    static QList<int> LatestIds(const AlarmRecordForm& page)
    {
        // Ids in the order of the page's latest list, oldest first, as the 301 test shows with id
        // 2 first and 301 last.
        QList<int> ids;
        for (const CAlarmBean& alarm : page.GetLatestList()) {
            ids.append(alarm.m_nAlarmId);
        }
        return ids;
    }
    static int RowOf(const ALarmRecordModelEx& model, int id)
    {
        // Row of the alarm among the model's current rows, or -1 when the model no longer holds
        // it, for example after it was pushed out.
        for (int row = 0; row < model.GetRows().size(); ++row) {
            if (model.GetRows().at(row).m_nAlarmId == id) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(AlarmRecordFormTest, The301stAlarmDropsTheFirstAndIgnoredTypesNeverArrive)
{
    // The page is made without being shown.
    auto page = MakePage(false);
    CAlarmBean ignored = Live(9999, "2026-03-01 07:00:00");
    // An alarm of type 0x80004 is handed in first and must never enter the list.
    ignored.m_nAlarmType = 0x80004;
    page->Update(ignored);
    // 301 updates against a limit of 300: id 1 is dropped, so the list runs from id 2 to 301.
    for (int id = 1; id <= 301; ++id) {
        page->Update(Live(id, "2026-03-01 08:00:00"));
    }
    ASSERT_TRUE(WaitUntil(
        [&] { return page->GetLatestList().size() == 300 && page->GetLatestList().last().m_nAlarmId == 301; }));
    EXPECT_EQ(page->GetLatestList().first().m_nAlarmId, 2);
    EXPECT_FALSE(LatestIds(*page).contains(9999));
}

TEST_F(AlarmRecordFormTest, TenAlarmsInASecondRefreshOnceNewestFirst)
{
    auto page = MakePage();
    // The timer is held so its timeout does not run by itself; the test ends the period by calling
    // OnRefreshAllDelay.
    HoldTimer(page->GetRefreshTimer());
    QSignalSpy resets(page->GetLatestModel(), &QAbstractItemModel::modelReset);
    for (int id = 1; id <= 10; ++id) {
        // Seconds zero-padded to two digits, so id 3 gives 08:00:03 and id 10 gives 08:00:10.
        page->Update(Live(id, QStringLiteral("2026-03-01 08:00:%1").arg(id, 2, 10, QLatin1Char('0')).toStdString()));
    }
    ASSERT_TRUE(WaitUntil([&] { return page->GetLatestList().size() == 10; }));
    QTimer* timer = page->GetRefreshTimer();
    // Ten updates leave one single-shot timer pending at kRefreshDelayMs and no model reset yet,
    // so the burst collapses into one refresh.
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), AlarmRecordForm::kRefreshDelayMs);
    EXPECT_EQ(resets.count(), 0);
    // The timer's period ends.
    page->OnRefreshAllDelay();
    // One reset covers all ten, and the rows come out newest first: id 10 at the top, id 1 at the
    // bottom.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_FALSE(timer->isActive());
    const ALarmRecordModelEx* model = page->GetLatestModel();
    ASSERT_EQ(model->rowCount(), 10);
    EXPECT_EQ(model->GetRows().first().m_nAlarmId, 10);
    EXPECT_EQ(model->GetRows().last().m_nAlarmId, 1);
    // A later alarm starts the timer again.
    page->Update(Live(11, "2026-03-01 08:00:30"));
    ASSERT_TRUE(WaitUntil([&] { return page->GetLatestList().size() == 11; }));
    // The refresh stopped the timer, and a single later update starts it again.
    EXPECT_TRUE(timer->isActive());
}

TEST_F(AlarmRecordFormTest, AHiddenPageCollectsAndShowsThemSortedWhenShown)
{
    auto page = MakePage(false);
    page->Update(Live(1, "2026-03-01 08:00:01"));
    page->Update(Live(2, "2026-03-01 08:00:03"));
    page->Update(Live(3, "2026-03-01 08:00:02"));
    ASSERT_TRUE(WaitUntil([&] { return page->GetLatestList().size() == 3; }));
    // A hidden page stores the alarms without arming the refresh timer.
    EXPECT_FALSE(page->GetRefreshTimer()->isActive());
    page->show();
    const ALarmRecordModelEx* model = page->GetLatestModel();
    ASSERT_EQ(model->rowCount(), 3);
    // Once shown, the model sorts by time, newest first: id 2 (08:00:03), id 3 (08:00:02), id 1
    // (08:00:01), not the arrival order 1, 2, 3.
    EXPECT_EQ(model->GetRows().at(0).m_nAlarmId, 2);
    EXPECT_EQ(model->GetRows().at(1).m_nAlarmId, 3);
    EXPECT_EQ(model->GetRows().at(2).m_nAlarmId, 1);
}

TEST_F(AlarmRecordFormTest, RaisedAlarmsReachTheLatestList)
{
    ASSERT_EQ(LoginAdmin(), 0);
    CDeviceBean camera = SimDevice("Cam", "127.0.30.2", 0);
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);
    ASSERT_TRUE(DeviceOnline(camera.m_nDevId));
    auto page = MakePage();
    // Raised again every half second until one comes through: the device takes its alarm channel a
    // little after it reads online.
    QElapsedTimer sinceRaise;
    // The first raise must report 1; later ones are repeated every half second and their results
    // ignored.
    ASSERT_EQ(VSIM_RaiseAlarm("cam", 1, 1, ""), 1);
    sinceRaise.start();
    // Returns a pointer into the page's list, so it is used at once and looked up afresh each
    // time.
    const auto motion = [&page]() -> const CAlarmBean* {
        for (const CAlarmBean& alarm : page->GetLatestList()) {
            if (alarm.m_nAlarmType == 0x40001) {
                return &alarm;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (motion() == nullptr && sinceRaise.elapsed() > 500) {
                VSIM_RaiseAlarm("cam", 1, 1, "");
                sinceRaise.restart();
            }
            return motion() != nullptr;
        },
        10000));
    // Only checks that a device id and a positive alarm id were filled in; their values come from
    // the service.
    EXPECT_GE(motion()->m_nDevId, 0);
    EXPECT_GT(motion()->m_nAlarmId, 0);
}

TEST_F(AlarmRecordFormTest, ADoubleClickAcknowledgesExactlyThatAlarm)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const std::vector<int> ids = StoreMany(3);
    auto page = MakePage();
    // Notify and then refresh, so the model rows match the list before rows are found by id.
    Notify(*page, ids);
    page->OnRefreshAllDelay();
    ALarmRecordModelEx* model = page->GetLatestModel();
    // The first two are checked; the third is double-clicked.
    for (const int id : {ids[0], ids[1]}) {
        // Rows are found through RowOf because the model lists newest first.
        model->setData(model->index(RowOf(*model, id), 0), Qt::Checked, Qt::CheckStateRole);
    }
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    // The double-click lands on column 1 of the third alarm's row, and the answer clicks OK in the
    // confirm dialog.
    page->doubleClickedLatest_slot(model->index(RowOf(*model, ids[2]), 1));
    // Before: the checked alarms left the list and the acknowledged one stayed.
    EXPECT_EQ(LatestIds(*page), (QList<int>{ids[0], ids[1]}));
    EXPECT_EQ(model->Checked().Ids(), (QList<int>{ids[0], ids[1]}));
    // In storage only the double-clicked alarm is acknowledged; the two checked ones stay
    // unacknowledged and keep their checks.
    EXPECT_EQ(Read(ids[2]).m_nChecked, 1);
    EXPECT_EQ(Read(ids[0]).m_nChecked, 0);
}

TEST_F(AlarmRecordFormTest, ADoubleClickBeforeTheDelayedRefreshAcknowledgesThePaintedAlarm)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const std::vector<int> ids = StoreMany(3);
    auto page = MakePage();
    // With the timer held, the second Notify below cannot refresh the model by itself.
    HoldTimer(page->GetRefreshTimer());
    Notify(*page, {ids[0], ids[1]});
    // After this refresh the model shows ids[1] and then ids[0].
    page->OnRefreshAllDelay();
    ALarmRecordModelEx* model = page->GetLatestModel();
    ASSERT_EQ(model->GetRows().first().m_nAlarmId, ids[1]) << "newest first";
    // A newer alarm arrives; the view paints the old rows until the refresh.
    Notify(*page, {ids[2]});
    ASSERT_TRUE(page->GetRefreshTimer()->isActive());
    EXPECT_EQ(model->rowCount(), 2);
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    // Row 0 means the painted row, ids[1], not ids[2], which the list now holds as newest; the
    // acknowledgement follows what is on screen.
    page->doubleClickedLatest_slot(model->index(0, 1));
    EXPECT_EQ(Read(ids[1]).m_nChecked, 1);
    EXPECT_EQ(Read(ids[0]).m_nChecked, 0);
    // After acknowledging, the list keeps ids[0] and ids[2] in arrival order.
    EXPECT_EQ(LatestIds(*page), (QList<int>{ids[0], ids[2]}));
}

TEST_F(AlarmRecordFormTest, AHistoryAcknowledgementRemovesOnlyTheAcknowledgedAlarms)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const std::vector<int> ids = StoreMany(3);
    auto page = MakePage();
    Notify(*page, ids);
    page->OnRefreshAllDelay();
    ALarmRecordModelEx* latest = page->GetLatestModel();
    // A check on the latest tab, to show that the history acknowledgement leaves it alone.
    latest->setData(latest->index(RowOf(*latest, ids[0]), 0), Qt::Checked, Qt::CheckStateRole);
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    // The history shows all three stored alarms.
    ASSERT_EQ(history->rowCount(), 3);
    // Newest first: row 0 is the third alarm.
    history->setData(history->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    page->historyConfirmBtn_slot();
    // The latest list loses only ids[2], the acknowledged one, and the check on ids[0] survives.
    EXPECT_EQ(LatestIds(*page), (QList<int>{ids[0], ids[1]}));
    EXPECT_EQ(latest->Checked().Ids(), QList<int>{ids[0]});
    EXPECT_EQ(Read(ids[2]).m_nChecked, 1);
    // The history shows the acknowledgement.
    EXPECT_EQ(page->GetHistoryList().first().m_nChecked, 1);
}

TEST_F(AlarmRecordFormTest, AcknowledgeLeavesAlarmsThatLeftTheListAlone)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // One more than the latest list keeps, so exactly one of them is pushed out.
    const std::vector<int> ids = StoreMany(AlarmRecordForm::kMaxLatest + 1);
    auto page = MakePage();
    Notify(*page, {ids[0], ids[1]});
    page->OnRefreshAllDelay();
    ALarmRecordModelEx* model = page->GetLatestModel();
    for (const int id : {ids[0], ids[1]}) {
        model->setData(model->index(RowOf(*model, id), 0), Qt::Checked, Qt::CheckStateRole);
    }
    // The newer alarms push the oldest out of the 300 kept; the second stays listed.
    Notify(*page, std::vector<int>(ids.begin() + 2, ids.end()));
    page->OnRefreshAllDelay();
    // After the refresh the model holds exactly kMaxLatest rows, and ids[0], the oldest, is gone
    // together with its check.
    ASSERT_EQ(model->rowCount(), AlarmRecordForm::kMaxLatest);
    ASSERT_EQ(RowOf(*model, ids[0]), -1);
    EXPECT_EQ(model->Checked().Ids(), QList<int>{ids[1]});
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    // The latest tab's acknowledgement acts on the checks still listed, which is only ids[1].
    page->latestConfirmBtn_slot();
    EXPECT_EQ(Read(ids[0]).m_nChecked, 0);
    EXPECT_EQ(Read(ids[1]).m_nChecked, 1);
    EXPECT_FALSE(LatestIds(*page).contains(ids[1]));
    // The acknowledged alarm leaves the list and its check goes with it, leaving no check at all.
    EXPECT_TRUE(model->Checked().IsEmpty());
}

TEST_F(AlarmRecordFormTest, ARecordAcknowledgedWithAnEmptyRemarkIsNotAcknowledgedAgain)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const std::vector<int> ids = StoreMany(2);
    std::list<int> first{ids[0]};
    // Acknowledged directly through the service with an empty remark, outside the page.
    ASSERT_EQ(Service()->AlarmCheck(first, ""), 0);
    // Kept so the check time can be compared later.
    const CAlarmBean before = Read(ids[0]);
    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    ASSERT_EQ(history->rowCount(), 2);
    // Row 1 is the older, acknowledged one.
    history->setData(history->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    {
        // The watch rejects and records any dialog; none may open, because the only selected alarm
        // is acknowledged already.
        ModalWatch watch;
        page->historyConfirmBtn_slot();
        DrainEvents();
        EXPECT_FALSE(watch.Seen());
    }
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("The selected alarm record has been acknowledged.")});
    // The check time stays as the service first stored it, so nothing was written again.
    EXPECT_EQ(Read(ids[0]).m_strCheckTime, before.m_strCheckTime);

    // With the unacknowledged one too: only that one goes to the dialog, and the message numbers the
    // acknowledged one by its place among the selected.
    history->setData(history->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // The lambda copies ids and refers to page; it runs while the confirm dialog is modal, so it
    // can read the dialog's id list, which holds only ids[1].
    AnswerNextModal([&page, ids](QWidget* dialog) {
        EXPECT_EQ(page->GetConfirmDlg()->GetAlarmIds(), std::list<int>{ids[1]});
        ClickButton(dialog, QStringLiteral("OK"));
    });
    page->historyConfirmBtn_slot();
    // Row 0 is ids[1] and row 1 is ids[0], so the acknowledged alarm is the second selected and
    // the message calls it No. 2.
    EXPECT_EQ(
        TakeMessages(),
        QStringList{QStringLiteral("Failed to acknowledge alarm (the No. 2 alarm record has been acknowledged).")});
    EXPECT_EQ(Read(ids[1]).m_nChecked, 1);
}

TEST_F(AlarmRecordFormTest, AnEmptyRemarkAcknowledges)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const std::vector<int> ids = StoreMany(1);
    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    history->setData(history->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // OK is clicked with the remark box left untouched.
    AnswerNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    page->historyConfirmBtn_slot();
    const CAlarmBean stored = Read(ids[0]);
    EXPECT_EQ(stored.m_nChecked, 1);
    EXPECT_EQ(stored.m_strCheckUser, "admin");
    // The acknowledgement records the logged-in user and the empty remark as given.
    EXPECT_EQ(stored.m_strCheckDesc, "");
}

TEST_F(AlarmRecordFormTest, WithoutRight801TheButtonsReadNoRightsAndADoubleClickAcknowledgesNothing)
{
    // An operator whose rights list holds only 100.
    ASSERT_EQ(AddOperator("watcher", "watcher-pass-1", {100}), 0);
    ASSERT_EQ(LoginAs("watcher", "watcher-pass-1"), 0);
    const std::vector<int> ids = StoreMany(1);
    auto page = MakePage();
    for (QWidget* button : {static_cast<QWidget*>(page->GetUi()->latestConfirmBTN),
                            static_cast<QWidget*>(page->GetUi()->historyConfirmBtn)}) {
        // Both acknowledge buttons are disabled and give the reason in their tooltip.
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), QStringLiteral("No Rights"));
    }
    Notify(*page, ids);
    page->OnRefreshAllDelay();
    QSignalSpy removed(page->GetConfirmDlg(), &AlarmRecordConfirmDlg::removeData_sig);
    // The dialog still opens on a double-click; the refusal comes only when OK is pressed.
    AnswerNextModal([&](QWidget* dialog) {
        dialog->findChild<VyMulitLineEdit*>()->setPlainText(QStringLiteral("seen at the gate"));
        ClickButton(dialog, QStringLiteral("OK"));
        // Refused: the dialog stays open with its remark.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->findChild<VyMulitLineEdit*>()->toPlainText(), QStringLiteral("seen at the gate"));
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    page->doubleClickedLatest_slot(page->GetLatestModel()->index(0, 1));
    // One error message, the text for code 2026, and no removeData_sig, so the list and storage
    // stay as they were.
    EXPECT_EQ(TakeMessages(), QStringList{TxtErrCode::GetInstance()->GetText(2026)});
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(LatestIds(*page), QList<int>{ids[0]});
    EXPECT_EQ(Read(ids[0]).m_nChecked, 0);
}

TEST_F(AlarmRecordFormTest, TheSoundImageChangesOnlyOnTheNotification)
{
    ASSERT_EQ(LoginAdmin(), 0);
    auto page = MakePage();
    ASSERT_FALSE(page->IsAlarmSoundOn());
    QSignalSpy changed(page.get(), &AlarmRecordForm::alarmSound_changed);
    // The click asks the service, and the state and picture wait for alarmSound_changed.
    page->GetUi()->btnAlarmSound->click();
    // Nothing shows before the service's notice is delivered.
    EXPECT_FALSE(page->IsAlarmSoundOn());
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(page->IsAlarmSoundOn());
    // The picture follows once the notice is delivered, and the stored setting reads 1.
    EXPECT_TRUE(page->GetUi()->btnAlarmSound->styleSheet().contains(QStringLiteral("alarm_sound_on.png")));
    CAlarmParam config;
    ASSERT_EQ(Service()->GetSysConfig(200, &config), 0);
    EXPECT_EQ(config.m_nOpenAlarm, 1);
}

TEST_F(AlarmRecordFormTest, AfterAFailedSaveOneClickStillTurnsTheSoundOn)
{
    ASSERT_EQ(LoginAdmin(), 0);
    auto page = MakePage();
    ASSERT_FALSE(page->IsAlarmSoundOn());
    const QString config = AppPath(QStringLiteral("Config.xml"));
    // The configuration's bytes are kept, the file is removed and a directory is made at its path,
    // so the save the click asks for fails.
    const QByteArray saved = ReadFileBytes(config);
    ASSERT_TRUE(QFile::remove(config));
    ASSERT_TRUE(QDir().mkdir(config));
    page->GetUi()->btnAlarmSound->click();
    DrainEvents();
    // The failed save leaves the flag off.
    EXPECT_FALSE(page->IsAlarmSoundOn());
    ASSERT_TRUE(QDir().rmdir(config));
    // The configuration is written back byte for byte before the next click.
    QFile restore(config);
    ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
    restore.write(saved);
    restore.close();
    // Before: the failed click had inverted the flag, so this one switched the sound off again.
    page->GetUi()->btnAlarmSound->click();
    // The failed click did not invert the flag, so a single click turns the sound on.
    ASSERT_TRUE(WaitUntil([&] { return page->IsAlarmSoundOn(); }));
    EXPECT_TRUE(page->GetUi()->btnAlarmSound->styleSheet().contains(QStringLiteral("alarm_sound_on.png")));
}

TEST_F(AlarmRecordFormTest, HistoryActionsUseTheChecksOfThePageShown)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // 45 records, enough for a second history page.
    StoreMany(45);
    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    // The check is on row 3 of page 1.
    history->setData(history->index(3, 0), Qt::Checked, Qt::CheckStateRole);
    page->nextBtnClicked();
    ASSERT_EQ(page->GetUi()->pageEdit->text(), QStringLiteral("2"));
    // The check stays with its record on page 1.
    EXPECT_EQ(history->Checked().Count(), 1);
    TakeMessages();
    ModalWatch watch;
    // All three actions look only at checks on the page shown; page 2 has none, so each gives
    // kSelect and none opens a dialog.
    page->historyConfirmBtn_slot();
    page->historyDetailBtn_slot();
    page->playRecordBtn_slot();
    DrainEvents();
    EXPECT_FALSE(watch.Seen());
    EXPECT_EQ(TakeMessages(), (QStringList{kSelect, kSelect, kSelect}));
}

TEST_F(AlarmRecordFormTest, AcknowledgedByTickedWithNoUserChosenNarrowsNothing)
{
    ASSERT_EQ(LoginAdmin(), 0);
    StoreMany(5);
    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ASSERT_EQ(page->GetHistoryModel()->rowCount(), 5);
    // The list fills only when it opens: ticked, it has no current entry.
    page->GetUi()->configUserCheckBox->click();
    ASSERT_EQ(page->GetUi()->configUserCombo->currentIndex(), -1);
    // With no user chosen, the query does not narrow the list and gives no message.
    page->queryBtn_slot();
    EXPECT_EQ(page->GetHistoryModel()->rowCount(), 5);
    EXPECT_TRUE(TakeMessages().isEmpty());
    QString condition = QStringLiteral("unchanged");
    // BuildCondition succeeds and overwrites the string with an empty condition.
    ASSERT_TRUE(page->BuildCondition(condition));
    EXPECT_EQ(condition, QString());
}

TEST_F(AlarmRecordFormTest, DetailsShowTheLowestCheckedRowOfThePage)
{
    ASSERT_EQ(LoginAdmin(), 0);
    StoreMany(3);
    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    // Rows 2 and 1 are checked in that order; the details show row 1, the lower index, whatever
    // the order of checking.
    history->setData(history->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    history->setData(history->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    // A reference into the history list, read inside the dialog callback while the list stays
    // unchanged.
    const CAlarmBean& row1 = page->GetHistoryList().at(1);
    AnswerNextModal([&](QWidget* dialog) {
        // In the details, index 1 is the source, 3 the time and 4 the status text.
        const QStringList details = page->GetDetailDlg()->GetDetails();
        EXPECT_EQ(details.at(1), QString::fromStdString(row1.m_strSource));
        EXPECT_EQ(details.at(3), QString::fromStdString(row1.m_strTime));
        EXPECT_EQ(details.at(4), QStringLiteral("Not Acknowledged"));
        ClickButton(dialog, QStringLiteral("Close"));
    });
    page->historyDetailBtn_slot();
}

TEST_F(AlarmRecordFormTest, TheHandOverCarriesTheLinkedRecordingsTimesAndGroupedCameras)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = -1;
    AddRecorderChannel("127.0.30.1", "North", camera, group);
    const int channel = static_cast<int>(camera & 0xffffffffULL);
    const std::vector<int> ids = StoreMany(2);
    // The newer alarm recorded on the grouped channel and on a device in no group.
    CDbGroupCommit::Unit unit;
    // Runs as one commit: two linked recordings for ids[1], then the alarm is marked as recorded;
    // the first non-zero result stops the unit and is returned.
    unit.write = [&] {
        const struct {
            int device;
            int begin;
            int end;
        } records[] = {{channel, 1000, 2000}, {987654, 500, 3000}};
        for (const auto& record : records) {
            CLinkRecBean link;
            link.m_nAlarmId = ids[1];
            link.m_nDevId = record.device;
            link.m_nBeginTime = record.begin;
            link.m_nEndTime = record.end;
            if (const int result = CAlarmLinkRecManager::InsertRecord(link); result != 0) {
                return result;
            }
        }
        return CAlarmRcdManager::MarkRecorded(ids[1]);
    };
    ASSERT_EQ(CDbGroupCommit::Run(unit), 0);

    auto page = MakePage();
    page->ResetTab(AlarmRecordForm::kHistoryTab);
    ALarmHistoryModelEx* history = page->GetHistoryModel();
    QSignalSpy handed(page.get(), &AlarmRecordForm::record_link_play_back);
    // The play button is hidden on this page, so its slot is called directly.
    EXPECT_TRUE(page->GetUi()->historyPlayRecordBtn->isHidden());
    // Devices may have stored alarms of their own meanwhile: the rows are found by id.
    auto rowOf = [&page](int id) {
        for (int row = 0; row < page->GetHistoryList().size(); ++row) {
            if (page->GetHistoryList().at(row).m_nAlarmId == id) {
                return row;
            }
        }
        return -1;
    };
    // Rows are found by id because other alarms may sit between them.
    const int newer = rowOf(ids[1]);
    const int older = rowOf(ids[0]);
    ASSERT_GE(newer, 0);
    ASSERT_GE(older, 0);
    history->setData(history->index(newer, 0), Qt::Checked, Qt::CheckStateRole);
    // One hand-over, with only the newer alarm checked.
    page->playRecordBtn_slot();
    ASSERT_EQ(handed.count(), 1);
    // The first group holding the channel (the recorder's own import may hold it before "Hall").
    int first = -1;
    Service()->GroupFindDeviceGroup(channel, first);
    ASSERT_GE(first, 0);
    // Group in the high 32 bits and channel in the low ones: group 3 with channel 17 gives
    // 0x0000000300000011.
    const VY_ULONGLONG expected = (static_cast<VY_ULONGLONG>(first) << 32) | static_cast<unsigned int>(channel);
    // Only the grouped channel is passed; the device in no group is left out.
    EXPECT_EQ(handed.at(0).at(0).value<QList<VY_ULONGLONG>>(), QList<VY_ULONGLONG>{expected});
    // The times span both records, the earliest begin (500) and the latest end (3000), although
    // the channel's own record runs from 1000 to 2000.
    EXPECT_EQ(handed.at(0).at(1).value<VY_TIME_T>(), 500);
    EXPECT_EQ(handed.at(0).at(2).value<VY_TIME_T>(), 3000);

    // The older one has no recording; two checked is not one record.
    history->setData(history->index(newer, 0), Qt::Unchecked, Qt::CheckStateRole);
    history->setData(history->index(older, 0), Qt::Checked, Qt::CheckStateRole);
    TakeMessages();
    // The older alarm alone gives the no-recording message.
    page->playRecordBtn_slot();
    history->setData(history->index(newer, 0), Qt::Checked, Qt::CheckStateRole);
    // Two checked at once gives kSelect, and neither call emits a second hand-over.
    page->playRecordBtn_slot();
    EXPECT_EQ(handed.count(), 1);
    EXPECT_EQ(TakeMessages(),
              (QStringList{QStringLiteral("This alarm record has no alarm-triggered recording."), kSelect}));
}

}  // namespace
