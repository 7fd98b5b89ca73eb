/*
 * Specializes KeyboardPanel for keyboard decoder channel entries. The constructor builds the
 * channel model over the base's m_oEntries, hands it to SetUpTable with the table and search box,
 * loads the list and then calls Attach. The destructor calls Detach before the UI is deleted.
 * Fetch, Modify and Remove forward to the service's channel calls, and RunEditDialog runs the edit
 * dialog, whose result lands in m_oEdited.
 */
#include "gui/keyboard/keyboard_dc_cfg.h"

#include "api/api_service.h"
#include "gui/keyboard/dc_info_model_ex.h"
#include "gui/keyboard/keyboard_dc_mod_dlg.h"
#include "gui/keyboard/keyboard_dcchannel_dlg.h"
#include "ui_keyboard_dc_cfg.h"

namespace {

// The side value handed to the base panel for the decoder channel list.
constexpr long long kChannelSide = 80;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

KeyboardDCCfg::KeyboardDCCfg(QWidget* parent)
    : KeyboardPanel<CNetKBChannelInfo>(kChannelSide, parent), m_ui(new Ui::KeyboardDCCfg)
{
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    for (QWidget* button :
         {static_cast<QWidget*>(m_ui->oAddChannelInfo), static_cast<QWidget*>(m_ui->oModifyChannelInfo),
          static_cast<QWidget*>(m_ui->oDelChannelInfo)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_1, m_ui->divisionLine_2}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    m_pChannelModel = new DCInfoModelEx(m_ui->ChannelTableView, &m_oEntries, this);
    SetUpTable(m_pChannelModel, m_ui->ChannelTableView, m_ui->oChannelInfoSearch, QStringLiteral("PanelFrameless"),
               {25, 100, 200}, DCInfoModelEx::kChannelColumn);
    m_ui->dcTitle->setText(tr("Decoder Channel Relation"));
    Reload();
    Attach();
}

KeyboardDCCfg::~KeyboardDCCfg()
{
    Detach();
    delete m_ui;
}

int KeyboardDCCfg::Fetch(std::list<CNetKBChannelInfo>* entries)
{
    return Service()->NetKBGetChannel(*entries);
}

int KeyboardDCCfg::Modify(const CNetKBChannelInfo& entry)
{
    return Service()->NetKBModifyChannel(entry);
}

int KeyboardDCCfg::Remove(int number)
{
    return Service()->NetKBRemoveChannel(number);
}

bool KeyboardDCCfg::RunEditDialog(const CNetKBChannelInfo& entry, const QList<int>& numbers)
{
    KeyboardDCModDlg dialog(this);
    // The direct connection sets m_oEdited inside the OK handler, before accept(), so the edited
    // entry is in place when exec returns Accepted.
    connect(&dialog, &KeyboardDCModDlg::sendCurrentChInfo, this, &KeyboardDCCfg::modifyChannelIno,
            Qt::DirectConnection);
    dialog.SetChannelInfo(entry, numbers);
    return dialog.exec() == QDialog::Accepted;
}

void KeyboardDCCfg::on_oAddChannelInfo_clicked()
{
    Keyboard_DCChannel_Dlg dialog(this);
    // Reload only when the service took the channels, which is the only case the add dialog
    // accepts.
    if (dialog.exec() == QDialog::Accepted) {
        Reload();
    }
    // Checks are cleared and the list redrawn whether the dialog was accepted or cancelled, so no
    // check survives an add.
    m_pModel->Checked().Clear();
    m_pModel->RefreshList();
}
