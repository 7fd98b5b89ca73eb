/*
 * Declares the snapshot settings page, which keeps its last read or written record to compare
 * saves against.
 */
#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigPic;
}

// Settings page of configuration 2: snapshot format and folder.
class SysConfigPic : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigPic(QWidget* parent = nullptr);
    ~SysConfigPic() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnImgBrowse_clicked();
    void on_btnDefault_clicked();

private:
    Ui::SysConfigPic* m_ui;
    // m_oStored holds the record as last read or successfully written.
    CSnapshotParam m_oStored;
};
