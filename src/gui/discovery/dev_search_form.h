#pragma once

#include "common/common_types.h"
#include "records/api_data_device.h"

#include <QList>
#include <QWidget>

class QMenu;
class QPushButton;
class QTableWidget;

// The LAN discovery panel below a device list, in its least form: its title bar, its add button with
// the menu of the device mode, and the table of found devices, which stays empty until the panel
// probes the network. Selected found devices are handed on by add_to_group.
class DevSearchForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadMode = 2;  // not a device mode of the panel; nothing changed

    static constexpr int kEncodeMode = 0;

    explicit DevSearchForm(QWidget* parent = nullptr);
    ~DevSearchForm() override;

    // 0: encoding devices. Builds the add menu: "Add" (no group) and "Add to Group...".
    int SetDevMode(int mode);
    int GetDevMode() const { return m_nDevMode; }

    void SetOnlineListVisible(bool visible);
    bool IsOnlineListVisible() const;

    // The action buttons need right 601 (encoding-device management).
    void ResetForUser();
    // Marks again which found devices the service already holds (same address and port).
    void RefreshAddedState();

    // The found devices, in table order.
    const QList<CDeviceBean>& GetFoundDevices() const { return m_oFound; }
    QPushButton* GetAddButton() const { return m_pAddBtn; }

Q_SIGNALS:
    // The selected found devices, for the group (-1: none chosen).
    void add_to_group(VY_INT groupId, QList<CDeviceBean>& devices);
    void click_title();
    // RefreshAddedState has marked the table again.
    void added_state_refreshed();

private:
    QList<CDeviceBean> SelectedDevices() const;
    void ShowFound();

    QPushButton* m_pTitle = nullptr;
    QPushButton* m_pAddBtn = nullptr;
    QMenu* m_pAddMenu = nullptr;
    QTableWidget* m_pTable = nullptr;
    QList<CDeviceBean> m_oFound;
    QList<bool> m_oAdded;
    int m_nDevMode = -1;
};
