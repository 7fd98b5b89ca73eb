#pragma once

#include "common/common_observer.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"

#include <QList>
#include <QWidget>

class ALarmRecordModelEx;
class AlarmMailSender;
class QTimer;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class PopAlarmList;
}

// The "Latest Alarm" page of the alarm pop-up: the ten latest alarms the service reports, newest
// first, with a live preview per row; a double-click asks for the alarm records. It also sends the
// alarm mail an alarm's link asks for (device event 10), through one mail worker, so the GUI thread
// never waits on a mail server. It takes alarms and mail requests for the whole run, shown or not.
class PopAlarmList : public QWidget, public IObserver<CAlarmBean>, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kMaxAlarms = 10;
    // A visible list is reset at most once in this period, however many alarms come.
    static constexpr int kRefreshDelayMs = 1000;

    explicit PopAlarmList(QWidget* parent = nullptr);
    ~PopAlarmList() override;

    // Any thread: the alarm feed and the device events (only type 10, the mail, is taken).
    void Update(const CAlarmBean& alarm) override;
    void Update(const CEventBean& event) override;

    ALarmRecordModelEx* GetModel() const { return m_pModel; }
    AlarmMailSender* GetMailSender() const { return m_pMail; }
    // Newest first.
    const QList<CAlarmBean>& GetAlarms() const { return m_oAlarms; }
    bool IsRefreshPending() const { return m_bRefreshPending; }

Q_SIGNALS:
    // A double-click in the list: the operator wants the alarm records.
    void showAlarmRecSig();
    void hiddenSelf();

public Q_SLOTS:
    void OnAlarmReport(const CAlarmBean& alarm);
    void OnEventReport(const RelayedEvent& event);
    void showAlarmRecFromView();
    void onHeaderClicked(int column);
    void mouseEnterListView(const QModelIndex& index);
    void OnRefreshAllDelay();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RemoveOldest();

    Ui::PopAlarmList* m_ui;
    QList<CAlarmBean> m_oAlarms;
    ALarmRecordModelEx* m_pModel = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    bool m_bRefreshPending = false;
    RelayChannel* m_pRelay = nullptr;
    AlarmMailSender* m_pMail = nullptr;
};
