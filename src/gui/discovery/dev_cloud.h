#pragma once

#include "common/common_observer.h"
#include "gui/common/wait_task_widget.h"

class CEventBean;
class DevCloudMine;
class DevCloudShare;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class DevCloud;
}

// The cloud account page of the device management page. Logged out it offers "Login" and
// "Register"; logged in, an account bar (user, "Refresh", "Switch Account", "Exit") above the
// account's own devices and, below a divider that folds it, the devices shared with it. Login, logout
// and refresh run as tasks under the page's overlay; device events (0, 2, 17) reach it through its
// relay channel, and a burst of them gives one reload of both tabs. With "Auto Login" remembered the
// page logs in by itself once built; a failed automatic login is silent. The cloud login is kept
// across a change of the program's user.
class DevCloud : public WaitTaskWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    explicit DevCloud(QWidget* parent = nullptr);
    ~DevCloud() override;

    // Its part of the per-user reset: nothing, the cloud login outlives a user switch.
    void ResetForUser();
    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;

    void SetLoggedIn(bool loggedIn);
    bool IsLoggedIn() const { return m_bLoggedIn; }
    void SetShareExpanded(bool expanded);

    DevCloudMine* GetMine() const;
    DevCloudShare* GetShare() const;
    QString GetAccountText() const;
    // Reloads made on device events so far.
    int GetEventReloads() const { return m_nEventReloads; }

Q_SIGNALS:
    void update_sig();

public Q_SLOTS:
    void on_oLoginBtn_clicked();
    void on_oRegBtn_clicked();
    void on_btnLogout_clicked();
    void on_btnSwitchUser_clicked();
    void OnUpdate();
    void on_pushButton_clicked();
    void on_btnRefresh_clicked();

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    void RunLoginDialog();
    // The account the service holds now: the logged-in panel with its name, or the logged-out one.
    void ShowLoginUser(bool reload);

    Ui::DevCloud* m_ui;
    RelayChannel* m_pRelay = nullptr;
    bool m_bLoggedIn = false;
    bool m_bUpdatePending = false;
    int m_nEventReloads = 0;
};
