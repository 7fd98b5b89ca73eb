/*
 * Runs the decoder channel entry edit dialog. SetChannelInfo must come before exec: it fills the
 * number field and the channel text, and keeps the entry's own number, its channel id and every
 * used number. OK checks the typed number with KeyboardLogic::CheckNumber against the channel
 * maximum. On refusal it shows a pop message and stays open; otherwise it emits the entry with the
 * new number and then accepts.
 */
#include "gui/keyboard/keyboard_dc_mod_dlg.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/vy_edit.h"
#include "gui/keyboard/dc_info_model_ex.h"
#include "gui/keyboard/keyboard_logic.h"
#include "ui_keyboard_dc_mod_dlg.h"

namespace {

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
}

}  // namespace

KeyboardDCModDlg::KeyboardDCModDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::KeyboardDCModDlg)
{
    m_ui->setupUi(this);
    m_ui->keyboardCode->SetNumberRange(KeyboardLogic::kMaxChannelNumber, 1);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Edit Item"));
    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->channelName->setObjectName(QStringLiteral("editPublic"));
}

KeyboardDCModDlg::~KeyboardDCModDlg()
{
    delete m_ui;
}

void KeyboardDCModDlg::SetChannelInfo(const CNetKBChannelInfo& entry, const QList<int>& numbers)
{
    m_ui->keyboardCode->setText(QString::number(entry.m_nNumber));
    m_ui->channelName->setText(DCInfoModelEx::ChannelText(entry.m_ullChannelId));
    m_oNumbers = numbers;
    m_nNumber = entry.m_nNumber;
    m_ullChannelId = entry.m_ullChannelId;
}

void KeyboardDCModDlg::on_btnOK_clicked()
{
    int number = 0;
    // With own 12 and used {12, 40}, typing 12 passes as the entry's own number and typing 40 is
    // refused as taken.
    const int checked = KeyboardLogic::CheckNumber(m_ui->keyboardCode->text(), m_nNumber, m_oNumbers,
                                                   KeyboardLogic::kMaxChannelNumber, &number);
    if (checked == KeyboardLogic::kEmpty) {
        Post(tr("Please input a keyboard number."));
        return;
    }
    // The field as editing leaves it, whether or not editing ended before the press.
    m_ui->keyboardCode->setText(QString::number(number));
    if (checked == KeyboardLogic::kTaken) {
        Post(tr("The keyboard number already exists. Please try again."));
        return;
    }
    // Only the number can change; the channel id is the one SetChannelInfo stored.
    Q_EMIT sendCurrentChInfo(CNetKBChannelInfo(number, m_ullChannelId));
    accept();
}

void KeyboardDCModDlg::on_btnCancel_clicked()
{
    reject();
}
