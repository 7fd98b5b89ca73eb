#pragma once

#include "gui/keyboard/keyboard_panel.h"
#include "records/api_data_misc.h"

#include <QList>
#include <QModelIndex>

class CameraInfoModelEx;

namespace Ui {
class KeyboardCameraCfg;
}

// The keyboard camera numbering panel: which keyboard number calls up which camera, with the stream
// the keyboard asks for. Add hands cameras to the service (which gives the numbers), Edit changes an
// entry's number and stream, Delete removes entries. The list is the service's: a keyboard update
// event for cameras (p2 0) reloads it.
class KeyboardCameraCfg : public KeyboardPanel<CNetKBCameraInfo>
{
    Q_OBJECT

public:
    explicit KeyboardCameraCfg(QWidget* parent = nullptr);
    ~KeyboardCameraCfg() override;

    int LoadCameraInfo() { return Reload(); }
    const QList<CNetKBCameraInfo>& GetCameras() const { return GetEntries(); }
    CameraInfoModelEx* GetModel() const { return m_pCameraModel; }

public Q_SLOTS:
    void on_oAddCameraInfo_clicked();
    void on_oModifyCameraInfo_clicked() { Edit(); }
    void on_oDelCameraInfo_clicked() { Delete(); }
    void mouseEnterCameraInfoView(const QModelIndex& index) { OnEntered(index); }
    void onCameraInfoViewHeaderClicked(int section) { OnHeaderPressed(section); }
    void modifyCameraIno(CNetKBCameraInfo oNetKBCameraInfo) { m_oEdited = oNetKBCameraInfo; }
    void on_cameraTableView_doubleClicked(const QModelIndex& /*index*/) { Edit(); }

protected:
    int Fetch(std::list<CNetKBCameraInfo>* entries) override;
    int Modify(const CNetKBCameraInfo& entry) override;
    int Remove(int number) override;
    bool RunEditDialog(const CNetKBCameraInfo& entry, const QList<int>& numbers) override;

private:
    Ui::KeyboardCameraCfg* m_ui;
    CameraInfoModelEx* m_pCameraModel = nullptr;
};
