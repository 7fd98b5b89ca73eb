#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

namespace Ui {
class Dev_AddEncodeInfo;
}

// The small modal "Device Info" dialog that asks, once, for the login of devices added from the
// discovery panel: a username (required) and a password (may be empty). exec() gives 1 after a
// valid OK, when GetUserName and GetPassword hold what was typed, and 0 after Cancel or closing.
class Dev_AddEncodeInfo : public DialogEx
{
    Q_OBJECT

public:
    explicit Dev_AddEncodeInfo(QWidget* parent = nullptr);
    ~Dev_AddEncodeInfo() override;

    const QString& GetUserName() const { return m_strUser; }
    const QString& GetPassword() const { return m_strPassword; }

private Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    QString m_strUser;
    QString m_strPassword;
    std::unique_ptr<Ui::Dev_AddEncodeInfo> m_ui;
};
