/*
 * A dialog that edits a camera's storage source: the storage device, the stream type, the space,
 * and whether a full disk is overwritten. Given no storage device, it lists the online ones and
 * keeps the space fields at 0 until one is picked; given one, that device is fixed. LoadCapacity
 * decides whether space is allocated anew or added to what the device already holds for the
 * camera. The text slots keep the numbers within the free space, and UpdateEstimate turns the
 * total and the stream's bit rate into days. OK writes the choices into the dialog's own copy of
 * the source.
 */
#include "gui/recplan/c_storage_capacity_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/storage_capacity_rules.h"
#include "gui/recplan/stream_type_text.h"
#include "records/api_data_device.h"
#include "ui_c_storage_capacity_dlg.h"

#include <QListView>

#include <list>

namespace {
constexpr int kStoreSourceNotFound = 5046;

// Only devices in state 0 or 2014 count as online, and only those are offered in the list.
bool IsOnline(const CDeviceBean& device)
{
    return device.m_nState == 0 || device.m_nState == 2014;
}

int ValueOf(const QLineEdit* edit)
{
    return edit->text().toInt();
}
}  // namespace

QString CStorageCapacityDlg::StreamTypeToText(int type)
{
    return ::StreamTypeToText(type);
}

// When a source is given, it is copied into the dialog's own bean. Any failed service call posts
// its error and leaves the rest of the dialog unfilled.
CStorageCapacityDlg::CStorageCapacityDlg(int devId, QWidget* parent, int storageDevId, const CStoreSrcBean* source)
    : DialogEx(parent),
      m_ui(new Ui::CStorageCapacityDlg),
      m_nDevId(devId),
      m_nStorageDevId(storageDevId),
      m_pStoreSrc(std::make_unique<CStoreSrcBean>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cbxDev->setObjectName(QStringLiteral("combPublic"));
    m_ui->oStreamCombox->setObjectName(QStringLiteral("combPublic"));
    m_ui->cbxDev->setView(new QListView(m_ui->cbxDev));
    m_ui->oStreamCombox->setView(new QListView(m_ui->oStreamCombox));
    if (source != nullptr)
        *m_pStoreSrc = *source;
    // The estimate's sentence wraps rather than being cut at the dialog's fixed width.
    m_ui->oLabelDay->setWordWrap(true);

    CServiceManager* service = CServiceManager::GetInstance();
    if (storageDevId == -1) {
        LoadCapacity(-1);
        std::list<int> ids;
        if (const int result = service->DevGetStorageDeviceList(ids)) {
            PostError(result);
            return;
        }
        for (const int id : ids) {
            CDeviceBean device;
            if (const int result = service->DevGetElement(id, device)) {
                PostError(result);
                return;
            }
            if (IsOnline(device))
                m_ui->cbxDev->addItem(QString::fromStdString(device.m_strName), device.m_nDevId);
        }
        // No device is current and m_nStorageDevId is still -1, so OK refuses until one is chosen.
        m_ui->cbxDev->setCurrentIndex(-1);
    } else {
        CDeviceBean device;
        if (const int result = service->DevGetElement(storageDevId, device)) {
            PostError(result);
            return;
        }
        m_ui->cbxDev->addItem(QString::fromStdString(device.m_strName), device.m_nDevId);
        m_ui->cbxDev->setCurrentIndex(0);
        m_ui->cbxDev->setEnabled(false);
        LoadCapacity(storageDevId);
    }
    int count = -1;
    if (const int result = service->DevGetMaxStreamNum(m_nDevId, &count)) {
        PostError(result);
        return;
    }
    for (const int type : StorageCapacityRules::StreamTypes(count))
        m_ui->oStreamCombox->addItem(StreamTypeToText(type), type);
    // A source without a stream type takes the first offered type. A type that is not offered
    // leaves no entry current.
    if (m_pStoreSrc->m_nStreamType == kStreamNone)
        m_ui->oStreamCombox->setCurrentIndex(0);
    else
        m_ui->oStreamCombox->setCurrentIndex(m_ui->oStreamCombox->findData(m_pStoreSrc->m_nStreamType));
    // Full policy 1 checks overwrite; any other value checks stop.
    const bool overwrite = m_pStoreSrc->m_nFullPolicy == 1;
    m_ui->oOverRadio->setChecked(overwrite);
    m_ui->oStopRadio->setChecked(!overwrite);
    UpdateEstimate();
    // activated fires only on a user's choice, so the setCurrentIndex calls in SelectStorageDevice
    // do not re-enter OnStoreDevSelected.
    connect(m_ui->cbxDev, QOverload<int>::of(&QComboBox::activated), this, &CStorageCapacityDlg::OnStoreDevSelected);
}

CStorageCapacityDlg::~CStorageCapacityDlg()
{
    delete m_ui;
}

void CStorageCapacityDlg::PostError(int code) const
{
    PostText(0, TxtErrCode::GetInstance()->GetText(code));
}

void CStorageCapacityDlg::PostText(int kind, const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// Returns false after posting an error, so the caller keeps its old device. Passing -1 only zeroes
// and disables both fields.
bool CStorageCapacityDlg::LoadCapacity(int storageDevId)
{
    if (storageDevId == -1) {
        m_ui->oAllocatedEdit->setEnabled(false);
        m_ui->oAllocatedEdit->setText(QStringLiteral("0"));
        m_ui->oAddMoreEdit->setEnabled(false);
        m_ui->oAddMoreEdit->setText(QStringLiteral("0"));
        m_ui->lblAddRange->hide();
        m_ui->lblAllocatedRange->hide();
        return true;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    int current = -1;
    CStoreSrcBean queried;
    const int found = service->CameraQueryStorageResource(m_nDevId, current, queried);
    // kStoreSourceNotFound counts as the camera having no source, not as an error.
    if (found != 0 && found != kStoreSourceNotFound) {
        PostError(found);
        return false;
    }
    CStoreCapBean capacity;
    if (const int result = service->DevGetStoreCapacity(storageDevId, capacity)) {
        PostError(result);
        return false;
    }
    m_nFreeSpace = capacity.m_nFreeSpace;
    // A device other than the one holding the source gets a fresh allocation, bounded by its free
    // space (negative free space counts as 0). The holding device shows its amount fixed and
    // accepts only an addition.
    if (current == -1 || current != storageDevId) {
        m_ui->oAllocatedEdit->setEnabled(true);
        m_ui->oAllocatedEdit->SetNumberRange(static_cast<unsigned long long>(qMax(m_nFreeSpace, 0)), 1,
                                             m_ui->lblAllocatedRange);
        m_ui->oAllocatedEdit->setText(QString::number(m_pStoreSrc->m_nSpace));
        m_ui->oAddMoreEdit->setEnabled(false);
        m_ui->oAddMoreEdit->setText(QStringLiteral("0"));
        m_ui->lblAddRange->hide();
        m_ui->lblAllocatedRange->show();
    } else {
        // Example: the device holds 20 and the source asks for 50, so 20 is shown fixed and 30 is
        // offered as the addition. OK then saves 20 + 30 = 50.
        m_ui->oAllocatedEdit->setEnabled(false);
        m_ui->oAllocatedEdit->setText(QString::number(queried.m_nSpace));
        m_ui->lblAllocatedRange->hide();
        m_ui->lblAddRange->show();
        m_ui->oAddMoreEdit->setEnabled(true);
        m_ui->oAddMoreEdit->SetNumberRange(static_cast<unsigned long long>(qMax(m_nFreeSpace, 0)), 0,
                                           m_ui->lblAddRange);
        // An allocation below the one the device holds shows no more to add.
        m_ui->oAddMoreEdit->setText(QString::number(qMax(m_pStoreSrc->m_nSpace - queried.m_nSpace, 0)));
    }
    UpdateEstimate();
    return true;
}

void CStorageCapacityDlg::SelectStorageDevice()
{
    m_ui->cbxDev->setCurrentIndex(m_ui->cbxDev->findData(m_nStorageDevId));
}

// A failed capacity read, no free space or no free channel keeps the old device; a failed
// LoadCapacity posts its own error. In every case the box is set back to the device the dialog
// works with.
void CStorageCapacityDlg::OnStoreDevSelected(int)
{
    const int id = m_ui->cbxDev->currentData().toInt();
    if (m_ui->cbxDev->currentIndex() < 0 || id == m_nStorageDevId)
        return;
    CStoreCapBean capacity;
    if (const int result = CServiceManager::GetInstance()->DevGetStoreCapacity(id, capacity)) {
        PostError(result);
        // The choice did not take: show the device the dialog still works with.
        SelectStorageDevice();
        return;
    }
    if (capacity.m_nFreeSpace == 0)
        PostText(1, tr("No space available on the storage device."));
    else if (capacity.m_nFreeChannels != 0 && LoadCapacity(id))
        m_nStorageDevId = id;
    else if (capacity.m_nFreeChannels == 0)
        PostText(1, tr("No channel available on the storage device."));
    SelectStorageDevice();
}

void CStorageCapacityDlg::on_oStreamCombox_activated(int)
{
    UpdateEstimate();
}

void CStorageCapacityDlg::on_oAllocatedEdit_textChanged(const QString& text)
{
    // Edits made by code while the field is disabled are not checked. An empty or out-of-range
    // text is replaced by the clamped value.
    if (!m_ui->oAllocatedEdit->isEnabled())
        return;
    const int value = text.toInt();
    const int clamped = StorageCapacityRules::ClampAllocated(value, m_nFreeSpace);
    if (clamped != value || text.isEmpty()) {
        m_ui->oAllocatedEdit->setText(QString::number(clamped));
        return;  // the corrected text runs this slot again
    }
    UpdateEstimate();
}

void CStorageCapacityDlg::on_oAddMoreEdit_textChanged(const QString& text)
{
    // Only the upper bound is enforced here; an empty text stays and counts as 0.
    if (!m_ui->oAddMoreEdit->isEnabled())
        return;
    const int value = text.toInt();
    if (value > m_nFreeSpace) {
        m_ui->oAddMoreEdit->setText(QString::number(StorageCapacityRules::ClampAddMore(value, m_nFreeSpace)));
        return;
    }
    UpdateEstimate();
}

void CStorageCapacityDlg::UpdateEstimate()
{
    // Runs on every stream or space change. With no stream entry current, type 0 is used.
    const int stream = m_ui->oStreamCombox->currentIndex() < 0 ? 0 : m_ui->oStreamCombox->currentData().toInt();
    int rate = 0;
    // A failed bit-rate read posts the error and keeps the old estimate text.
    if (const int result = CServiceManager::GetInstance()->DevGetStreamBitRate(m_nDevId, stream, &rate)) {
        PostError(result);
        return;
    }
    // The sum is taken as long long, so two large field values cannot overflow int.
    const long long gb = static_cast<long long>(ValueOf(m_ui->oAllocatedEdit)) + ValueOf(m_ui->oAddMoreEdit);
    double days = 0;
    // No rate, no estimate: the text stays as it was.
    if (!StorageCapacityRules::EstimateDays(gb, rate, days))
        return;
    m_ui->oLabelDay->setText(
        tr("The allocated space can record videos for about %1 day(s).").arg(StorageCapacityRules::DaysText(days)));
}

void CStorageCapacityDlg::on_oOkBtn_clicked()
{
    // With no storage device chosen yet, or an allocation of 0, the dialog shows a message and
    // stays open.
    if (m_nStorageDevId == -1) {
        PostText(0, tr("Please select storage device."));
        return;
    }
    const int allocated = ValueOf(m_ui->oAllocatedEdit);
    if (allocated == 0) {
        PostText(0, tr("The space to allocate should be greater than 0 and less than the available space."));
        return;
    }
    m_pStoreSrc->m_nFullPolicy = m_ui->oOverRadio->isChecked() ? 1 : 0;
    // The saved space is the total: the fixed or fresh allocation plus any addition.
    m_pStoreSrc->m_nSpace = allocated + ValueOf(m_ui->oAddMoreEdit);
    // The stream type falls back to 0 when no entry is current, as in UpdateEstimate.
    m_pStoreSrc->m_nStreamType =
        m_ui->oStreamCombox->currentIndex() < 0 ? 0 : m_ui->oStreamCombox->currentData().toInt();
    accept();
}

void CStorageCapacityDlg::on_oCancelBtn_clicked()
{
    reject();
}
