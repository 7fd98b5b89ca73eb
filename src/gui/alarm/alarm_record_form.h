#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/module_table.h"
#include "gui/common/page_form.h"
#include "records/api_data_alarm.h"

#include <QList>
#include <QModelIndex>
#include <QString>

class ALarmHistoryModelEx;
class ALarmRecordHistoryDetailInfoDlg;
class ALarmRecordModelEx;
class AlarmRecordConfirmDlg;
class CSubTabWidget;
class QTimer;
class RelayChannel;
struct AlarmHistoryFilter;
struct AlarmPaging;

namespace Ui {
class AlarmRecordForm;
}

// The alarm records page (page id 8). "Latest Alarm" lists the alarms arriving while the program
// runs (the newest 300, refreshed at most once a second while shown), acknowledges them, previews an
// alarm's camera and switches the alarm sound; "History" filters, counts and pages the stored alarm
// records, acknowledges them, shows one record's details and exports the last query to a CSV file.
//
// Alarms and the alarm-sound switch come from the service's subjects through the page's relay
// channel, on the GUI thread.
class AlarmRecordForm : public PageForm, public IObserver<CAlarmBean>, public IObserver<int>
{
    Q_OBJECT

public:
    static constexpr int kPageId = ModuleTable::kAlarmRecordPage;
    static constexpr int kOk = 0;
    static constexpr int kErrBadTab = 2;  // neither tab; nothing changed
    static constexpr int kLatestTab = 0;
    static constexpr int kHistoryTab = 1;
    // The most alarms the latest list keeps; a new one beyond it drops the oldest.
    static constexpr int kMaxLatest = 300;
    // While alarms keep arriving, the latest table is sorted and refreshed at most this often.
    static constexpr int kRefreshDelayMs = 1000;
    static constexpr int kRightAcknowledge = 801;

    explicit AlarmRecordForm(QWidget* parent = nullptr);
    ~AlarmRecordForm() override;

    // The acknowledge buttons follow the logged-in user's right 801; nothing else changes.
    void ResetForUser() override;

    // Opens tab 0 or 1; for the history, with the page edit at "1" and 10 rows per page, the query runs
    // again first.
    int ResetTab(int tab);
    int GetCurrentTab() const;

    void Update(const CAlarmBean& alarm) override;
    void Update(const int& openAlarm) override;

    // For the frame and tests.
    const QList<CAlarmBean>& GetLatestList() const { return m_oLatest; }
    const QList<CAlarmBean>& GetHistoryList() const { return m_oHistory; }
    ALarmRecordModelEx* GetLatestModel() const { return m_pLatestModel; }
    ALarmHistoryModelEx* GetHistoryModel() const { return m_pHistoryModel; }
    AlarmRecordConfirmDlg* GetConfirmDlg() const { return m_pConfirmDlg; }
    ALarmRecordHistoryDetailInfoDlg* GetDetailDlg() const { return m_pDetailDlg; }
    QTimer* GetRefreshTimer() const { return m_pRefreshTimer; }
    bool IsAlarmSoundOn() const { return m_bAlarmSoundOn; }
    int GetPageCount() const { return m_nPageCount; }
    unsigned int GetRecordCount() const { return m_nRecordCount; }
    int GetLatestSortColumn() const { return m_nLatestSortColumn; }
    Ui::AlarmRecordForm* GetUi() const { return m_ui; }

    // Writes every record of the last query to the file under the page's overlay; the outcome is
    // posted when the task ends. What the Export button runs once a file is chosen.
    void ExportTo(const QString& path);

    // The condition the filters give now ("" for all); false when a filter cannot be turned into one.
    bool BuildCondition(QString& condition) const;

Q_SIGNALS:
    // Asks for the playback of the given cameras' recordings in [begin, end] (seconds).
    void record_link_play_back(QList<VY_ULONGLONG> cameras, VY_TIME_T begin, VY_TIME_T end);
    void alarmSound_changed();

public Q_SLOTS:
    void OnAlarmReport(const CAlarmBean& alarm);
    void OnAlarmSoundReport(int openAlarm);
    void OnRefreshAllDelay();
    void latestConfirmBtn_slot();
    void doubleClickedLatest_slot(const QModelIndex& index);
    void historyConfirmBtn_slot();
    void historyDetailBtn_slot();
    void doubleClickedHistory_slot(const QModelIndex& index);
    void removeData_slot();
    void addDataToHistory_slot();
    void playRecordBtn_slot();
    void onLateViewHeaderClicked(int column);
    void onHistoryViewHeaderClicked(int column);
    void mouseEnterLatestTableView(const QModelIndex& index);
    void mouseEnterHitoryTableView(const QModelIndex& index);
    void OnClickAlarmSound();
    void UpdateAlarmSound();

    // History query and paging.
    void queryBtn_slot();
    void refreshBtnData();
    void homBtnClicked();
    void prevBtnClicked();
    void nextBtnClicked();
    void lastBtnClicked();
    void setCurrentPage();
    void perPageChangedResetBtn_slot(int index);
    void setDevName_slot();
    void setALarmType_slot();
    void setConfigUser_slot();
    void setAlarmLevel_slot();
    void setAlarmStatus_slot();
    void setTriggeredRec_slot();
    void setTimeEnableed_slot();
    void resetBtn_slot();
    void exportFileBtn_slot();

protected:
    void showEvent(QShowEvent* event) override;
    void OnTaskComplete(int result, TaskThread* thread) override;

private:
    void SetupForm();
    void ConnectSlots();
    void OnQueryClicked();
    // The first history query runs when the page is first shown, not while the frame is built.
    void EnsureQueried();
    AlarmHistoryFilter ReadFilter() const;
    AlarmPaging Paging() const;
    int CurrentPage() const;
    void SetPageText(int page);
    // The ids checked among the rows of the history page shown, in row order.
    QList<int> PageCheckedIds() const;
    // The nine detail texts of a history row.
    void ShowDetails(int row);
    void RunConfirm(const std::list<int>& ids);

    Ui::AlarmRecordForm* m_ui;
    AlarmRecordConfirmDlg* m_pConfirmDlg = nullptr;
    ALarmRecordHistoryDetailInfoDlg* m_pDetailDlg = nullptr;
    ALarmRecordModelEx* m_pLatestModel = nullptr;
    ALarmHistoryModelEx* m_pHistoryModel = nullptr;
    QList<CAlarmBean> m_oLatest;
    QList<CAlarmBean> m_oHistory;
    CSubTabWidget* m_pTabs = nullptr;
    int m_nPageCount = 1;
    unsigned int m_nRecordCount = 0;
    int m_nLatestSortColumn = 1;
    bool m_bAlarmSoundOn = false;
    bool m_bRefreshPending = false;
    QTimer* m_pRefreshTimer = nullptr;
    RelayChannel* m_pRelay = nullptr;
    bool m_bQueryFromButton = false;
    bool m_bQueried = false;
};
