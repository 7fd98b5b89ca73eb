/*
 * Runs the camera entry edit dialog. SetCameraInfo must be called before exec: it fills the number
 * field, the camera name and the stream choices, and keeps the entry's own number, its camera id
 * and every used number. OK checks the typed number with KeyboardLogic::CheckNumber against those
 * numbers. On refusal it shows a pop message and stays open; otherwise it emits the edited entry
 * and then accepts.
 */
#include "gui/keyboard/keyboard_cam_modify_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/vy_edit.h"
#include "gui/keyboard/camera_info_model_ex.h"
#include "gui/keyboard/keyboard_logic.h"
#include "ui_keyboard_cam_modify_dlg.h"

#include <QListView>

namespace {

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
}

}  // namespace

KeyboardCamModifyDlg::KeyboardCamModifyDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::KeyboardCamModifyDlg)
{
    m_ui->setupUi(this);
    m_ui->keyboardCode->SetNumberRange(KeyboardLogic::kMaxCameraNumber, 1);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Edit Item"));
    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->camName->setObjectName(QStringLiteral("editPublic"));
    m_ui->cbxStreamType->setObjectName(QStringLiteral("combPublic"));
    m_ui->cbxStreamType->setView(new QListView(m_ui->cbxStreamType));
}

KeyboardCamModifyDlg::~KeyboardCamModifyDlg()
{
    delete m_ui;
}

void KeyboardCamModifyDlg::SetCameraInfo(const CNetKBCameraInfo& entry, const QList<int>& numbers)
{
    m_ui->keyboardCode->setText(QString::number(entry.m_nNumber));
    m_ullCameraId = entry.m_ullCameraId;
    m_ui->camName->setText(CameraInfoModelEx::CameraName(entry.m_ullCameraId));
    m_oNumbers = numbers;
    m_nNumber = entry.m_nNumber;
    int streams = 0;
    // The device id asked about is the low 32 bits of the camera id.
    CServiceManager::GetInstance()->DevGetMaxStreamNum(static_cast<int>(static_cast<quint32>(m_ullCameraId)), &streams);
    m_ui->cbxStreamType->clear();
    m_ui->cbxStreamType->addItem(tr("Main Stream"));
    // A count of 2 adds the sub stream and 3 adds sub and third; any other count, 0 included,
    // offers only the main stream.
    if (streams == 2 || streams == 3) {
        m_ui->cbxStreamType->addItem(tr("Sub Stream"));
    }
    if (streams == 3) {
        m_ui->cbxStreamType->addItem(tr("Third Stream"));
    }
    // A stored stream outside the offered items leaves the first item, the main stream, selected,
    // so OK then sends index 0.
    if (entry.m_nStream >= 0 && entry.m_nStream < m_ui->cbxStreamType->count()) {
        m_ui->cbxStreamType->setCurrentIndex(entry.m_nStream);
    }
}

void KeyboardCamModifyDlg::on_btnOK_clicked()
{
    int number = 0;
    // own lets the entry keep its current number: with own 5 and used {5, 7}, typing 5 passes and
    // typing 7 is taken.
    const int checked = KeyboardLogic::CheckNumber(m_ui->keyboardCode->text(), m_nNumber, m_oNumbers,
                                                   KeyboardLogic::kMaxCameraNumber, &number);
    if (checked == KeyboardLogic::kEmpty) {
        Post(tr("Please enter a keyboard number."));
        return;
    }
    // The field as editing leaves it, whether or not editing ended before the press.
    m_ui->keyboardCode->setText(QString::number(number));
    if (checked == KeyboardLogic::kTaken) {
        Post(tr("The keyboard number already exists. Please try again."));
        return;
    }
    // The stream is the combo index, so 0 is main, 1 sub and 2 third, matching the order the items
    // were added.
    Q_EMIT sendCurrentCamInfo(CNetKBCameraInfo(number, m_ullCameraId, m_ui->cbxStreamType->currentIndex()));
    accept();
}

void KeyboardCamModifyDlg::on_btnCancel_clicked()
{
    reject();
}
