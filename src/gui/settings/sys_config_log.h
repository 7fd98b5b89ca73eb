#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigLog;
}

// Settings page of configuration 102: how long operation-log rows and alarm records are kept.
class SysConfigLog : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigLog(QWidget* parent = nullptr);
    ~SysConfigLog() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnDefault_clicked();

private:
    Ui::SysConfigLog* m_ui;
    CLogParam m_oStored;
};
