#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigStart;
}

// Settings page of configuration 100: automatic login at program start. The remembered login and the
// operating-system group of the record pass through unchanged; their controls stay hidden.
class SysConfigStart : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigStart(QWidget* parent = nullptr);
    ~SysConfigStart() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnDefault_clicked();

private:
    Ui::SysConfigStart* m_ui;
    CStartupParam m_oStored;
};
