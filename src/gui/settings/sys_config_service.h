#pragma once

#include "records/api_data_config.h"

#include <QWidget>

namespace Ui {
class SysConfigService;
}

// Settings page of configuration 201: the service's periodic clock sync of the devices and its
// interval. The service itself switches the sync, and takes a changed interval, after a successful
// write.
class SysConfigService : public QWidget
{
    Q_OBJECT

public:
    explicit SysConfigService(QWidget* parent = nullptr);
    ~SysConfigService() override;

    void LoadConfig();
    int Save();
    // The dialog's check before saving; nothing on this page can be refused.
    bool CheckInput() const { return true; }

private Q_SLOTS:
    void on_btnDefault_clicked();

private:
    Ui::SysConfigService* m_ui;
    CServiceParam m_oStored;
};
