/*
 * Adds encoding devices from the dialog's fields: either one device at once through the service,
 * or a whole address segment as a DevAddThread under the waiting overlay. Both add buttons run
 * CheckInput and then AddAndSave, which calls AddDevices, saves the login and, in single mode,
 * accepts. AddDevices reads the current number of encoding devices from the service on every call
 * and asks DevAddLimits whether the add fits. The end of a segment add is reported through
 * OnTaskComplete, which decides whether the dialog closes.
 */
#include "gui/devices/dev_encode_info.h"

#include "api/api_service.h"
#include "gui/common/dialog_title.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/dev_add_limits.h"
#include "gui/devices/dev_add_thread.h"
#include "gui/devices/dev_encode_info_check.h"
#include "gui/devices/dev_ip_segment.h"
#include "gui/common/dev_login_store.h"
#include "gui/common/dev_select_group_dlg.h"
#include "records/api_data_device.h"
#include "ui_dev_encode_info.h"

#include <QKeyEvent>

#include <list>

namespace {
constexpr int kNameMax = 64;
constexpr int kUserMax = 32;
constexpr int kPasswordMax = 32;
constexpr int kPortMax = 65535;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// Counts the ids the service lists for encoding devices; an empty list gives 0.
int EncodeDeviceCount()
{
    std::list<int> ids;
    CServiceManager::GetInstance()->DevGetEncodeDeviceList(ids);
    return static_cast<int>(ids.size());
}
}  // namespace

DevEncodeInfo::DevEncodeInfo(QWidget* parent) : WaitTaskDialog(parent), m_ui(new Ui::DevEncodeInfo)
{
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("EncodePanelTitle"));
    SetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ui->oDevNameEdit->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->oUserEdit->SetType(VyEdit::TypeIdentifier, kUserMax, 1);
    // The identifier type sets only the tool tip; the device takes at most 32 characters.
    m_ui->oUserEdit->setMaxLength(kUserMax);
    m_ui->oPasswordEdit->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    m_ui->oPortEdit->SetNumberRange(kPortMax, 1);

    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->addBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnAddToGroup->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    connect(m_ui->addBtn, &QPushButton::clicked, this, &DevEncodeInfo::OnAddToDefault);
    connect(m_ui->btnAddToGroup, &QPushButton::clicked, this, &DevEncodeInfo::OnAddToGroup);

    // Checking the radio button in code emits no clicked signal, so the slot is called by hand to
    // hide the segment fields and show name and address.
    m_ui->oSingle->setChecked(true);
    on_oSingle_clicked();
    // Fills user and password from DevLoginStore and sets the port to 80 each time the dialog is
    // built.
    LoadUserInfo();
}

DevEncodeInfo::~DevEncodeInfo() = default;

void DevEncodeInfo::on_oCancelBtn_clicked()
{
    close();
}

void DevEncodeInfo::OnAddToDefault()
{
    // While a segment is being added the overlay holds the dialog; a key must not start another.
    if (IsBusy() || !CheckInput())
        return;
    AddAndSave(-1);
}

void DevEncodeInfo::OnAddToGroup()
{
    if (IsBusy() || !CheckInput())
        return;
    // The group dialog opens only after the input passed; cancelling it adds nothing and keeps
    // this dialog open.
    DevSelectGroupDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AddAndSave(dialog.GetGroupId());
}

void DevEncodeInfo::AddAndSave(int groupId)
{
    AddDevices(groupId);
    // Kept after every add that passed the check, refused ones too.
    SaveUserInfo();
    // A segment add is still running in its thread at this point, so only single mode closes here.
    // It closes even when the limit or the service refused the device, after the message was
    // posted.
    if (m_bSingle)
        accept();
}

void DevEncodeInfo::on_oSingle_clicked()
{
    m_bSingle = true;
    m_ui->lblStartIP->hide();
    m_ui->oIpStart->hide();
    m_ui->lblEndIP->hide();
    m_ui->oIpEnd->hide();
    m_ui->oDevNameLabel->show();
    m_ui->oDevNameEdit->show();
    m_ui->lblAddr->show();
    m_ui->oDevAddr->show();
}

void DevEncodeInfo::on_oMultiple_clicked()
{
    m_bSingle = false;
    m_ui->lblStartIP->show();
    m_ui->oIpStart->show();
    m_ui->lblEndIP->show();
    m_ui->oIpEnd->show();
    m_ui->oDevNameLabel->hide();
    m_ui->oDevNameEdit->hide();
    m_ui->lblAddr->hide();
    m_ui->oDevAddr->hide();
}

void DevEncodeInfo::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad Enter adds; nothing else that reaches the dialog adds or closes it.
    if (event->key() == Qt::Key_Enter)
        OnAddToDefault();
    // The base handler is never called, so QDialog's own Return and Escape handling never runs.
    event->accept();
}

void DevEncodeInfo::OnTaskComplete(int /*result*/, TaskThread* task)
{
    // Any task other than a DevAddThread closes the dialog without a report.
    DevAddThread* adding = dynamic_cast<DevAddThread*>(task);
    if (adding == nullptr) {
        accept();
        return;
    }
    adding->ReportFirstFailure();
    // A segment the service refused as a whole leaves the fields for another try.
    if (adding->GetAdded() == 0 && adding->GetFirstError() != 0)
        return;
    // A segment that added at least one device, or met no error, closes the dialog; for example 3
    // of 5 added with an error still closes it.
    accept();
}

void DevEncodeInfo::LoadUserInfo()
{
    DevLoginStore::Login login;
    DevLoginStore::Load(DevLoginStore::kEncoder, login);
    m_ui->oUserEdit->setText(login.user);
    m_ui->oPasswordEdit->setText(login.password);
    m_ui->oPortEdit->setText(QString::number(kDefaultPort));
}

bool DevEncodeInfo::CheckInput()
{
    DevEncodeInfoCheck::Input input;
    input.single = m_bSingle;
    input.name = m_ui->oDevNameEdit->text();
    input.address = m_ui->oDevAddr->text();
    input.start = m_ui->oIpStart->GetParts();
    input.end = m_ui->oIpEnd->GetParts();
    input.user = m_ui->oUserEdit->text();
    // Only the first broken rule is posted, so a second broken rule shows on the next try.
    const DevEncodeInfoCheck::Result result = DevEncodeInfoCheck::Check(input);
    if (result == DevEncodeInfoCheck::kOk)
        return true;
    Post(1, DevEncodeInfoCheck::Text(result));
    return false;
}

void DevEncodeInfo::AddDevices(int groupId)
{
    CDeviceBean device;
    // The fields shared by both modes are filled once; for a segment, Build copies this record for
    // each address.
    device.m_nDevId = -1;
    device.m_strUser = m_ui->oUserEdit->text().toUtf8().toStdString();
    device.m_strPswd = m_ui->oPasswordEdit->text().toUtf8().toStdString();
    // An empty port field converts to 0.
    device.m_nPort = m_ui->oPortEdit->text().toInt();
    const int existing = EncodeDeviceCount();

    if (m_bSingle) {
        device.m_strName = m_ui->oDevNameEdit->text().toUtf8().toStdString();
        device.m_strIp = m_ui->oDevAddr->text().toUtf8().toStdString();
        const int refused = DevAddLimits::CheckSingle(existing);
        if (refused != DevAddLimits::kOk) {
            Post(1, DevAddLimits::Text(refused, existing, "DevEncodeInfo"));
            return;
        }
        AddDevice(device, groupId);
        return;
    }

    // The segment bounds as 32-bit values; CheckInput has already refused a start above the end.
    const std::uint32_t start = m_ui->oIpStart->GetULongIp();
    const std::uint32_t end = m_ui->oIpEnd->GetULongIp();
    const int refused = DevAddLimits::CheckSegment(existing, DevIpSegment::Count(start, end));
    if (refused != DevAddLimits::kOk) {
        Post(1, DevAddLimits::Text(refused, existing, "DevEncodeInfo"));
        return;
    }
    // Free is the room left under the limit; Build stops after that many records, and the thread
    // gets the same number.
    const int free = DevAddLimits::Free(existing);
    StartTask(new DevAddThread(DevIpSegment::Build(device, start, end, free), groupId, free));
}

// Runs at once on the calling thread; a nonzero result is posted as the service's error text, and
// AddAndSave still closes the dialog afterwards.
void DevEncodeInfo::AddDevice(CDeviceBean& device, int groupId)
{
    const int result = CServiceManager::GetInstance()->DevAddElement(device, groupId);
    if (result != 0)
        Post(0, TxtErrCode::GetInstance()->GetText(result));
}

// Stores user and password as typed, an empty password too, as the next dialog's default.
void DevEncodeInfo::SaveUserInfo()
{
    DevLoginStore::Login login;
    login.user = m_ui->oUserEdit->text();
    login.password = m_ui->oPasswordEdit->text();
    DevLoginStore::Save(DevLoginStore::kEncoder, login);
}
