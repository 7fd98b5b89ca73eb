#pragma once

#include "gui/common/page_form.h"

class QPushButton;

// The alarm-linked live view window (service screen 5) in its least form: a top-level tool window
// with its title, an "Alarm Records" button and the full-screen buttons. It plays no alarm video and
// so never asks to be shown by itself; the frame sets its linked-view flag and leaves a full-screen
// window's state alone.
class AlarmViewWidget : public PageForm
{
    Q_OBJECT

public:
    explicit AlarmViewWidget(int screen, QWidget* parent = nullptr);
    ~AlarmViewWidget() override;

    int GetScreen() const { return m_nScreen; }
    // While off, the view ignores alarms; on after construction.
    void SetLinkedViewEnabled(bool on) { m_bLinkedViewEnabled = on; }
    bool IsLinkedViewEnabled() const { return m_bLinkedViewEnabled; }
    bool IsFullScreen() const { return m_bFullScreen; }

    // The view keeps what it shows across logins and user switches.
    void ResetForUser() override;

Q_SIGNALS:
    // An alarm wants the view shown.
    void showAlarmView();
    // The operator asked for the alarm records.
    void showAlarmRecordSig();

public Q_SLOTS:
    // Toggles between full screen and the normal window.
    void OnFullScreen();

private:
    const int m_nScreen;
    bool m_bLinkedViewEnabled = true;
    bool m_bFullScreen = false;
    QPushButton* m_pFullScreen = nullptr;
    QPushButton* m_pRestore = nullptr;
};
