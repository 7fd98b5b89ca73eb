/*
 * The voice broadcast dialog. The constructor checks the cameras that already take part in the
 * broadcast. OK may first ask for confirmation over a running talk, then hands the checked set to
 * a SetBroadcastTask under WaitTaskDialog. OnTaskComplete then either closes the dialog or posts
 * the service's error text. AcceptCamera limits the tree to online cameras the session may
 * broadcast to.
 */
#include "gui/pane/broadcast_dlg.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/group_panel_logic.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/task_thread.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"
#include "ui_broadcast_dlg.h"

#include <list>

namespace {
// The two device states that AcceptCamera counts as online.
constexpr int kOnline = 0;
constexpr int kOnlineAlso = 2014;

// Posts the error code's text as a pop-up message. It is used for both a failed initial list query
// and a refused task.
void PostFailure(int result)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

// Hands the checked set to the service, which may first end a talk and then starts and stops
// broadcasts device by device.
class SetBroadcastTask : public TaskThread
{
public:
    // Copies the checked list into the std::list that the service call takes.
    explicit SetBroadcastTask(const QList<unsigned long long>& cameras) : m_oCameras(cameras.begin(), cameras.end()) {}

protected:
    int DoTask() override { return CServiceManager::GetInstance()->AvVoiceSetBroadcastList(m_oCameras); }

private:
    std::list<unsigned long long> m_oCameras;
};
}  // namespace

BroadcastDlg::BroadcastDlg(QWidget* parent) : WaitTaskDialog(parent), m_ui(new Ui::BroadcastDlg)
{
    m_ui->setupUi(this);
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BroadcastDlg"));
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->oGroupPanel->InitPanel(true, GroupPanelLogic::kModePlain, &BroadcastDlg::AcceptCamera);
    // The slots are bound by the form's names already.
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));

    std::list<unsigned long long> running;
    const int result = CServiceManager::GetInstance()->AvVoiceGetBroadcastList(running);
    // If the running list cannot be read, the dialog still opens, with nothing checked.
    if (result != 0) {
        PostFailure(result);
        return;
    }
    m_ui->oGroupPanel->SetCheckedCameras(QList<unsigned long long>(running.begin(), running.end()));
}

BroadcastDlg::~BroadcastDlg()
{
    delete m_ui;
}

GroupPanel* BroadcastDlg::GetGroupPanel() const
{
    return m_ui->oGroupPanel;
}

bool BroadcastDlg::AcceptCamera(int groupId, const CDeviceBean* device)
{
    if (device == nullptr || (device->m_nState != kOnline && device->m_nState != kOnlineAlso)) {
        return false;
    }
    // Key of the permission query: the group id fills the high 32 bits and the device id the low
    // 32. For example, group 3 and device 7 give 0x0000000300000007.
    const unsigned long long key = (static_cast<unsigned long long>(static_cast<unsigned int>(groupId)) << 32) |
                                   static_cast<unsigned int>(device->m_nDevId);
    return CServiceManager::GetInstance()->SessionQueryUserPermission(kBroadcastRight, key) != 0;
}

void BroadcastDlg::on_btnOk_clicked()
{
    // While a task is busy, the click does nothing.
    if (IsBusy()) {
        return;
    }
    int talk = 0;
    // A failed status query leaves talk at 0, so no question is asked.
    CServiceManager::GetInstance()->AvVoiceGetTalkStatus(talk);
    // Only answer 1 from the box goes ahead; any other answer leaves the dialog open and
    // unchanged.
    if (talk == 1 &&
        MyMessagBox::ShowMessage(1, tr("Two-way audio in progress. Do you want to start voice broadcast?")) != 1) {
        return;
    }
    QList<unsigned long long> checked;
    m_ui->oGroupPanel->GetCheckedCameras(checked);
    // StartTask takes the task, and its code comes back in OnTaskComplete.
    StartTask(new SetBroadcastTask(checked));
}

void BroadcastDlg::OnTaskComplete(int result, TaskThread* /*thread*/)
{
    if (result != 0) {
        PostFailure(result);
        return;
    }
    accept();
}

void BroadcastDlg::on_btnCancel_clicked()
{
    reject();
}
