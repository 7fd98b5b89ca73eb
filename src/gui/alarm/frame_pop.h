#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QStackedWidget;

// The alarm and information pop-up above the status strip, in its least form: a title, the
// "Display Triggered Live View" box, a close button and the two pages "Latest Alarm" (0) and
// "Info" (1), which list nothing. The strip's buttons toggle the pages; the box holds the
// linked-view flag the frame reads before it shows the alarm view (on at every start).
class FramePop : public QDialog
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
    // The page shown, -1 while nothing is meant to be visible.
    int GetShownPage() const;
    // Shows page 0 or 1; any other value hides the pop-up.
    int ShowPage(int page);

Q_SIGNALS:
    // The operator asked for the alarm records.
    void showAlarmRecordSig();
    // The linked-view box changed.
    void showViewSig(bool on);

public Q_SLOTS:
    // Open the page, or close it when it is the page shown.
    void showAlarmWin_slot();
    void showInfoWin_slot();
    void showLinkView(bool on);

private Q_SLOTS:
    void OnClose();

private:
    void TogglePage(int page);

    QLabel* m_pTitle = nullptr;
    QCheckBox* m_pLinkView = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QPointer<QWidget> m_pMainWindow;
    bool m_bLinkViewOn = false;
    bool m_bShowing = false;
};
