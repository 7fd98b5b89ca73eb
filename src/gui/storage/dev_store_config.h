#pragma once

#include "gui/common/dialog_ex.h"

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class DevStoreConfig;
}

// Configures one storage device: a tree of pages grouped under "System", "Network" and "Storage"
// beside the page chosen. Whether the program's login on the device is an administrator is asked
// once; each page gets the device and that flag whenever it is chosen, and applies its own settings.
class DevStoreConfig : public DialogEx
{
    Q_OBJECT

public:
    enum Page { kDevInfoPage = 0, kTimePage, kUserPage, kPortPage, kDiskPage, kChannelPage };

    explicit DevStoreConfig(QWidget* parent = nullptr);
    ~DevStoreConfig() override;

    void SetDevice(int deviceId);

    int GetDeviceId() const { return m_nDevId; }
    int GetAdmin() const { return m_nAdmin; }
    QTreeWidget* GetTree() const;
    QStackedWidget* GetStack() const;

public Q_SLOTS:
    void showSelectedView(QTreeWidgetItem* item, int column);

private:
    // Loads the page at that stack index for the device.
    void LoadPage(int page);

    Ui::DevStoreConfig* m_ui;
    int m_nDevId = -1;
    int m_nAdmin = 0;
};
