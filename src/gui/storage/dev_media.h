#pragma once

#include "records/api_data_device.h"

#include <QList>
#include <QWidget>

class MediaDevModelEx;
class QAction;
class QModelIndex;
class QPoint;

namespace Ui {
class DevMedia;
}

// The list of stream media servers (type 64): name, address and port, with add, edit, delete and
// the choice of the cameras a server serves. It hears no service events: it reloads after its own
// actions. Each action asks for right 604 when it runs; configuration also for right 700 on the
// server.
class DevMedia : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxDevices = 4;

    explicit DevMedia(QWidget* parent = nullptr);
    ~DevMedia() override;

    void RefreshList();
    // Right 604 enables the four tool buttons (and with the add button the menu and double click).
    void ApplyRights();

    const QList<CDeviceBean>& GetDevices() const { return m_oDevices; }
    MediaDevModelEx* GetModel() const { return m_pModel; }
    QAction* GetConfigureAction() const { return m_pConfigAction; }

public Q_SLOTS:
    void on_oMediaAddBtn_clicked();
    void on_oMediaModifyBtn_clicked();
    void on_oMediaDelBtn_clicked();
    void on_oMediaConfigBtn_clicked();
    void mouseEnterMediaView(const QModelIndex& index);
    void onMediaTableViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void show_StoViewContextMenu(const QPoint& pos);
    void on_remoteCfg();
    void on_oMediaTableView_doubleClicked(const QModelIndex& index);

private:
    void InitContextMenu();
    bool HasRight();
    // The first listed server that is checked when exactly one id is (see DevStore).
    CDeviceBean* SingleChecked();

    Ui::DevMedia* m_ui;
    QList<CDeviceBean> m_oDevices;
    MediaDevModelEx* m_pModel = nullptr;
    QAction* m_pConfigAction = nullptr;
};
