#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigSerial;
}

// Settings page of configuration 101: a control keyboard's serial port, line settings and protocol.
// The service keeps nothing for it, so a new page always shows the record's constructor values; the
// settings dialog does not place it.
class SysConfigSerial : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigSerial(QWidget* parent = nullptr);
    ~SysConfigSerial() override;

    void LoadConfig();
    int Save();

private Q_SLOTS:
    void on_btnDefault_clicked();
    // The line settings are usable once a port is chosen.
    void comNumChanged(int);

private:
    Ui::SysConfigSerial* m_ui;
    CCommParam m_oStored;
};
