#pragma once

#include "gui/settings/sys_config_mail_logic.h"
#include "records/api_data_config.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class SysConfigMail;
}

// The mail page of the system configuration dialog: configuration 202, the SMTP settings alarm mails
// go out with. It reads the configuration when built, writes it only through Save (the dialog's OK and
// Apply), restores the factory values at once on "Default" and sends test mails with what stands in its
// boxes, storing nothing. The stored password never reaches the page: its box starts empty, and an
// empty box keeps the stored password when saved.
class SysConfigMail : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigMail(QWidget* parent = nullptr);
    ~SysConfigMail() override;

    // Writes the boxes as configuration 202 when they differ from the stored copy: 0 when nothing had
    // to be written or the write succeeded, else the service's result. Posts nothing itself.
    int Save();
    // Reads configuration 202 into the boxes and the stored copy.
    void LoadConfig();
    // Checks the boxes before a test mail; posts the first failure (kind 0) and returns false.
    bool CheckInput();
    // Sends one test mail to one address with the boxes' settings and posts the outcome.
    void SendTestMail(const QString& recipient);

    // What the boxes hold now.
    MailBoxes GetBoxes() const;
    const CEmailParam& GetStored() const { return m_oStored; }

private Q_SLOTS:
    void on_btnSend_clicked();
    void on_btnDefault_clicked();
    void on_UseAuth_clicked();

private:
    std::unique_ptr<Ui::SysConfigMail> m_ui;
    CEmailParam m_oStored;
};
