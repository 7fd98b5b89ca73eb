#pragma once

#include "gui/common/wait_task_dialog.h"

namespace Ui {
class DevCloudLogin;
}

// The modal "Cloud Login" dialog: checks that both fields are filled, logs in as a task under its
// overlay (closing is refused meanwhile), stays open with the failure's text when the login fails,
// and on success stores the login (the password, scrambled, only with "Auto Login") and accepts.
// Its two link buttons open the cloud service's registration and lost-password pages.
class DevCloudLogin : public WaitTaskDialog
{
    Q_OBJECT

public:
    explicit DevCloudLogin(QWidget* parent = nullptr);
    ~DevCloudLogin() override;

    void LoadSettings();
    // CloudLoginStore::Save's result.
    int SaveSettings();

private Q_SLOTS:
    void on_btnForget_clicked();
    void on_btnReg_clicked();
    void on_oLogin_clicked();

protected:
    void OnTaskComplete(int result, TaskThread* thread) override;

private:
    Ui::DevCloudLogin* m_ui;
};
