#pragma once

#include <QWidget>

namespace Ui {
class sysConfig_Maintenance;
}

// Settings page that exports the whole configuration (database and settings file) into a zip file and
// stages such a zip for the next program start. Both act at once; the page keeps no setting.
class sysConfig_Maintenance : public QWidget
{
    Q_OBJECT

public:
    explicit sysConfig_Maintenance(QWidget* parent = nullptr);
    ~sysConfig_Maintenance() override;

private Q_SLOTS:
    void on_btnExport_clicked();
    void on_btnImport_clicked();

private:
    Ui::sysConfig_Maintenance* m_ui;
};
