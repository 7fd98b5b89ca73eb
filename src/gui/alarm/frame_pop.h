#pragma once

#include "common/common_observer.h"

#include <QDialog>
#include <QPointer>

class PopAlarmList;
class PopInfoList;
class RelayChannel;

namespace Ui {
class FramePop;
}

// The alarm and message pop-up above the status strip: page 0 "Latest Alarm" (the latest-alarm list,
// with the alarm-sound button and the "Display Triggered Live View" box in its title) and page 1
// "Info" (the message history). The strip's buttons toggle the pages. The sound button asks the
// service to switch the alarm sound; its picture follows only the service's notification of the
// saved value. The box holds the linked-view flag the frame reads before it shows the alarm view
// (on at every start, not stored).
class FramePop : public QDialog, public IObserver<int>
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadPage = 2;  // neither page: the pop-up hides
    static constexpr int kAlarmPage = 0;
    static constexpr int kInfoPage = 1;

    explicit FramePop(QWidget* parent = nullptr);
    ~FramePop() override;

    // The main window the alarm list places its preview players by; kept, not owned.
    int SetMainWindow(QWidget* mainWindow);
    QWidget* GetMainWindow() const { return m_pMainWindow; }

    // True while the pop-up is meant to be visible, also while the minimised frame hides it.
    bool IsShowing() const { return m_bShowing; }
    bool IsLinkViewOn() const { return m_bLinkViewOn; }
    bool IsAlarmSoundOn() const { return m_bAlarmSound; }
    // The page shown, -1 while nothing is meant to be visible.
    int GetShownPage() const;
    // Shows page 0 or 1; any other value hides the pop-up.
    int ShowPage(int page);

    PopAlarmList* GetAlarmList() const { return m_pAlarmList; }
    PopInfoList* GetInfoList() const { return m_pInfoList; }

    // The alarm-sound switch as the service saved it (the thread that saved it).
    void Update(const int& openAlarm) override;

Q_SIGNALS:
    // The operator asked for the alarm records.
    void showAlarmRecordSig();
    // The alarm-sound flag changed.
    void alarmSound_changed();
    // The linked-view box changed.
    void showViewSig(bool on);

public Q_SLOTS:
    // Open the page, or close it when it is the page shown.
    void showAlarmWin_slot();
    void showInfoWin_slot();
    // The toast's History button: page 1, left open when it is shown.
    void OnShowHistoryMsg();
    void HiddenAlarmForm();
    void showAlarmRecord();
    void UpdateAlarmSound();
    void showLinkView(bool on);

private Q_SLOTS:
    void on_pushButton_clicked();
    void on_btnAlarmSound_clicked();
    void OnAlarmSoundReport(int openAlarm);

private:
    void TogglePage(int page);

    Ui::FramePop* m_ui;
    PopAlarmList* m_pAlarmList = nullptr;
    PopInfoList* m_pInfoList = nullptr;
    RelayChannel* m_pRelay = nullptr;
    QPointer<QWidget> m_pMainWindow;
    bool m_bLinkViewOn = false;
    bool m_bAlarmSound = false;
    bool m_bShowing = false;
};
