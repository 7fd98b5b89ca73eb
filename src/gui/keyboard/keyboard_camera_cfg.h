#pragma once

#include "common/common_observer.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QModelIndex>
#include <QWidget>

class CameraInfoModelEx;
class CEventBean;
class RelayChannel;
class RelayedEvent;

namespace Ui {
class KeyboardCameraCfg;
}

// The keyboard camera numbering panel: which keyboard number calls up which camera, with the stream
// the keyboard asks for. Add hands cameras to the service (which gives the numbers), Edit changes an
// entry's number and stream, Delete removes entries. The list is the service's: a keyboard update
// event for cameras (p2 0) reloads it.
class KeyboardCameraCfg : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    explicit KeyboardCameraCfg(QWidget* parent = nullptr);
    ~KeyboardCameraCfg() override;

    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    // Fetches the service's list; on success it replaces the panel's (model reset), on failure the
    // text is posted (kind 0) and nothing changes. The service's code.
    int LoadCameraInfo();

    const QList<CNetKBCameraInfo>& GetCameras() const { return m_oCameraList; }
    CameraInfoModelEx* GetModel() const { return m_pModel; }

Q_SIGNALS:
    void sendRefresh();

public Q_SLOTS:
    void on_oAddCameraInfo_clicked();
    void on_oModifyCameraInfo_clicked();
    void on_oDelCameraInfo_clicked();
    void mouseEnterCameraInfoView(const QModelIndex& index);
    void onCameraInfoViewHeaderClicked(int section);
    void onFilter(const QString& text);
    void modifyCameraIno(CNetKBCameraInfo oNetKBCameraInfo);
    void on_cameraTableView_doubleClicked(const QModelIndex& index);
    void refreshSlot();

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    Ui::KeyboardCameraCfg* m_ui;
    QList<CNetKBCameraInfo> m_oCameraList;
    CameraInfoModelEx* m_pModel = nullptr;
    CNetKBCameraInfo m_oEdited;
    RelayChannel* m_pRelay = nullptr;
};
