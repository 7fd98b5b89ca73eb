#pragma once

#include "gui/common/page_form.h"

#include <functional>
#include <list>
#include <memory>

class CDeviceBean;
class CLocalRecordPlanBean;
class CServerRecordPlanBean;
class QStackedWidget;

namespace Ui {
class RecPlanForm;
}

// The recording plan page of one camera: a camera tree and two views, the local plan (kept by the
// camera's recorder) and the server plan (kept on a storage device), each with Save, Copy To, its
// settings and a week plan editor. The camera's device type picks the view. The page keeps a saved
// and an edited copy of each plan and asks before it leaves unsaved changes.
class RecPlanForm : public PageForm
{
    Q_OBJECT

public:
    static constexpr int kLocalView = 0;
    static constexpr int kServerView = 1;

    // How a camera's local plan is read: the service's CameraGetLocalRecordPlan unless a test
    // answers for the recorder.
    using LocalPlanReader = std::function<int(unsigned long long camera, CLocalRecordPlanBean& plan)>;

    explicit RecPlanForm(QWidget* parent = nullptr);
    ~RecPlanForm() override;

    // An empty reader brings the service's back.
    void SetLocalPlanReader(LocalPlanReader reader) { m_fnReadLocal = std::move(reader); }

    void ResetForUser() override;

    int GetView() const { return m_nView; }
    unsigned long long GetCameraId() const { return m_ullCameraId; }
    QStackedWidget* GetViewStack() const { return m_pStack; }
    const CLocalRecordPlanBean& GetSavedLocalPlan() const { return *m_pSavedLocal; }
    const CLocalRecordPlanBean& GetEditedLocalPlan() const { return *m_pEditedLocal; }
    const CServerRecordPlanBean& GetSavedServerPlan() const { return *m_pSavedServer; }
    const CServerRecordPlanBean& GetEditedServerPlan() const { return *m_pEditedServer; }

    // The camera tree's filter: cameras the user may plan, cloud cameras left out.
    static bool RecPlanFormCamFilter(int groupId, const CDeviceBean* device);

public Q_SLOTS:
    void getCameraId(unsigned long long id);
    void stoDevChanged(int index);
    void getTabChangedSignal(int index);
    void on_openCheckBox_clicked();
    void on_oLocalSaveBtn_clicked();
    void on_oServerSaveBtn_clicked();
    void on_localStorageBtn_clicked();
    void on_storageBtn_clicked();
    void on_oServerClearBtn_clicked();
    void on_oLocalCopyBtn_clicked();
    void on_oServerCopyBtn_clicked();

private:
    void RefreshStorageDevices();
    void SetLocalPlanEditable(bool editable);
    void SetServerPlanEditable(bool editable);
    void AskSaveLocalPlan();
    void AskSaveServerPlan();
    void SelectStorageDevice(int id);
    void CopyPlan(bool server);
    void PostError(int code) const;
    void PostInfo(const QString& text) const;
    int DeviceId() const;

    Ui::RecPlanForm* m_ui;
    QStackedWidget* m_pStack;
    std::unique_ptr<CLocalRecordPlanBean> m_pSavedLocal;
    std::unique_ptr<CLocalRecordPlanBean> m_pEditedLocal;
    std::unique_ptr<CServerRecordPlanBean> m_pSavedServer;
    std::unique_ptr<CServerRecordPlanBean> m_pEditedServer;
    unsigned long long m_ullCameraId = ~0ULL;
    std::list<int> m_oStorageIds;
    int m_nView = kLocalView;
    int m_nDevId = -1;
    bool m_bViewSwitched = false;
    LocalPlanReader m_fnReadLocal;
};
