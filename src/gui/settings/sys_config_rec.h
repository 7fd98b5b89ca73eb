#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigRec;
}

// Settings page of configuration 3: format and folder of local and of downloaded recordings. Its format
// boxes go by item position.
class SysConfigRec : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigRec(QWidget* parent = nullptr);
    ~SysConfigRec() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnLocalBrowse_clicked();
    void on_btnDownBrowse_clicked();
    void on_btnDefault_clicked();

private:
    Ui::SysConfigRec* m_ui;
    CRecordParam m_oStored;
};
