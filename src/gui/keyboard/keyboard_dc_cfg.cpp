#include "gui/keyboard/keyboard_dc_cfg.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/keyboard/dc_info_model_ex.h"
#include "gui/keyboard/keyboard_dc_mod_dlg.h"
#include "gui/keyboard/keyboard_dcchannel_dlg.h"
#include "gui/keyboard/keyboard_logic.h"
#include "gui/keyboard/keyboard_table.h"
#include "records/api_data_event.h"
#include "ui_keyboard_dc_cfg.h"

#include <QHeaderView>

#include <list>

namespace {

constexpr long long kChannelSide = 80;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

KeyboardDCCfg::KeyboardDCCfg(QWidget* parent) : QWidget(parent), m_ui(new Ui::KeyboardDCCfg)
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

    TableViewEx* table = m_ui->ChannelTableView;
    m_pModel = new DCInfoModelEx(table, &m_oChannelList, this);
    m_pModel->sort(DCInfoModelEx::kChannelColumn, Qt::AscendingOrder);
    SetUpKeyboardTable(table, m_pModel, QStringLiteral("PanelFrameless"), {25, 100, 200});
    QHeaderView* header = table->horizontalHeader();

    connect(header, &QHeaderView::sectionPressed, this, &KeyboardDCCfg::onChannelInfoViewHeaderClicked);
    connect(m_ui->oChannelInfoSearch, &SearchEdit::input_changed, this, &KeyboardDCCfg::onFilter);
    connect(table, &QAbstractItemView::entered, this, &KeyboardDCCfg::mouseEnterChannelInfoView);
    connect(this, &KeyboardDCCfg::sendRefresh, this, &KeyboardDCCfg::refreshSlot, Qt::QueuedConnection);
    m_ui->dcTitle->setText(tr("Decoder Channel Relation"));

    LoadChannelInfo();

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &KeyboardDCCfg::OnEventReport);
    Service()->NetKBAttachDeviceUpdateEvent(this);
}

KeyboardDCCfg::~KeyboardDCCfg()
{
    Service()->NetKBDetachDeviceUpdateEvent(this);
    m_pRelay->Close();
    // The search box may still report as it goes; nothing of it reaches a panel half gone.
    m_ui->oChannelInfoSearch->disconnect(this);
    m_ui->ChannelTableView->disconnect(this);
    m_ui->ChannelTableView->horizontalHeader()->disconnect(this);
    m_ui->ChannelTableView->setModel(nullptr);
    delete m_ui;
}

void KeyboardDCCfg::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void KeyboardDCCfg::OnEventReport(const RelayedEvent& event)
{
    if (event.GetParam2() == kChannelSide) {
        Q_EMIT sendRefresh();
    }
}

int KeyboardDCCfg::LoadChannelInfo()
{
    std::list<CNetKBChannelInfo> fetched;
    const int result = Service()->NetKBGetChannel(fetched);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return result;
    }
    m_oChannelList = QList<CNetKBChannelInfo>(fetched.begin(), fetched.end());
    m_pModel->RefreshList();
    return 0;
}

void KeyboardDCCfg::refreshSlot()
{
    LoadChannelInfo();
}

void KeyboardDCCfg::on_oAddChannelInfo_clicked()
{
    Keyboard_DCChannel_Dlg dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        LoadChannelInfo();
    }
    m_pModel->Checked().Clear();
    m_pModel->RefreshList();
}

void KeyboardDCCfg::on_oModifyChannelInfo_clicked()
{
    const QList<int> checked = m_pModel->CheckedShown();
    QList<int> numbers;
    const int position =
        checked.size() == 1 ? KeyboardLogic::FindForEdit(m_oChannelList, checked.first(), &numbers) : -1;
    if (position < 0) {
        Post(1, tr("Please select an item."));
        return;
    }
    m_oEdited = m_oChannelList.at(position);
    KeyboardDCModDlg dialog(this);
    connect(&dialog, &KeyboardDCModDlg::sendCurrentChInfo, this, &KeyboardDCCfg::modifyChannelIno,
            Qt::DirectConnection);
    dialog.SetChannelInfo(m_oChannelList.at(position), numbers);
    if (dialog.exec() == QDialog::Accepted) {
        const int result = KeyboardLogic::ApplyEdit<CNetKBChannelInfo>(
            m_oChannelList, position, m_oEdited,
            [](const CNetKBChannelInfo& entry) { return Service()->NetKBModifyChannel(entry); });
        if (result != 0) {
            Post(0, TxtErrCode::GetInstance()->GetText(result));
        }
    }
    m_pModel->Checked().Clear();
    m_pModel->RefreshList();
}

void KeyboardDCCfg::modifyChannelIno(CNetKBChannelInfo info)
{
    m_oEdited = info;
}

void KeyboardDCCfg::on_ChannelTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oModifyChannelInfo_clicked();
}

void KeyboardDCCfg::on_oDelChannelInfo_clicked()
{
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(0, tr("Please select one or more items."));
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    const QList<int> numbers = m_pModel->CheckedShown();
    const int result = KeyboardLogic::RemoveChecked<CNetKBChannelInfo>(
        m_oChannelList, numbers, [](int number) { return Service()->NetKBRemoveChannel(number); });
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
    }
    m_pModel->Checked().UncheckAll(numbers);
    m_pModel->RefreshList();
}

void KeyboardDCCfg::onChannelInfoViewHeaderClicked(int section)
{
    if (section == DCInfoModelEx::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void KeyboardDCCfg::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void KeyboardDCCfg::mouseEnterChannelInfoView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}
