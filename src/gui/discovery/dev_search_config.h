#pragma once

#include "gui/common/dialog_ex.h"

#include <QString>

#include <memory>

namespace Ui {
class DevSearchConfig;
}

// The modal "Device Discovery Configuration" of the discovery panel: whether the probe goes to the
// whole network ("Auto Search") or over an address range ("IP Segment"), and that range, for one
// device mode in "config.ini" (DevSearchSettings). Once the operator edits one end, both ends share
// their first three numbers. exec() gives 1 after a valid OK (written), 0 after Cancel or closing.
class DevSearchConfig : public DialogEx
{
    Q_OBJECT

public:
    explicit DevSearchConfig(QWidget* parent = nullptr);
    ~DevSearchConfig() override;

    // 0 or 80: loads that mode's settings; DevSearchSettings::kErrMode for another, nothing changed.
    int SetDevMode(int mode);
    int GetDevMode() const { return m_nDevMode; }

private Q_SLOTS:
    void on_EnableSection_toggled(bool checked);
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void OnStartChanged(const QString& a, const QString& b, const QString& c, const QString& d);
    void OnEndChanged(const QString& a, const QString& b, const QString& c, const QString& d);

private:
    void LoadConfig();
    int SaveConfig();

    std::unique_ptr<Ui::DevSearchConfig> m_ui;
    int m_nDevMode = 0;
    // While the file is loaded the two ends show as stored.
    bool m_bLoading = false;
};
