#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

namespace Ui {
class LogDetailInfoDlg;
}

// One operation-log row in full: time, user and the whole description, none of them editable.
class LogDetailInfoDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit LogDetailInfoDlg(QWidget* parent = nullptr);
    ~LogDetailInfoDlg() override;

    void SetLogInfo(const QString& time, const QString& user, const QString& description);

public Q_SLOTS:
    void on_pushButton_clicked();

private:
    Ui::LogDetailInfoDlg* m_ui;
    QString m_strTime;
    QString m_strUser;
    QString m_strDescription;
};
