/*
 * Builds and runs the add-decoder-channel dialog. InitTree fills a checkable tree with a node per
 * decoder the service lists and, below each, its channels that no keyboard entry holds yet. OK
 * collects the checked values and keeps only the channel ids through KeyboardLogic::ChannelIds. It
 * then hands them to NetKBSetChannel; the dialog accepts on 0 and otherwise stays open, showing
 * the error text for the service's code.
 */
#include "gui/keyboard/keyboard_dcchannel_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/keyboard/keyboard_logic.h"
#include "gui/keyboard/keyboard_tree.h"
#include "gui/tvwall/decoder_channels.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "ui_keyboard_dcchannel_dlg.h"

#include <QSet>

#include <list>

namespace {

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

Keyboard_DCChannel_Dlg::Keyboard_DCChannel_Dlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::Keyboard_DCChannel_Dlg)
{
    m_ui->setupUi(this);
    m_pModel = new TreeModel(m_ui->channelTree, true, this);
    m_ui->channelTree->setModel(m_pModel);
    KeyboardTree::ShowWholeNames(m_ui->channelTree);
    m_ui->channelTree->SetNodeDragEnabled(false);
    InitTree();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Add Item"));
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
}

Keyboard_DCChannel_Dlg::~Keyboard_DCChannel_Dlg()
{
    m_ui->channelTree->setModel(nullptr);
    delete m_ui;
}

void Keyboard_DCChannel_Dlg::InitTree()
{
    CServiceManager* service = CServiceManager::GetInstance();
    m_pModel->Clear();
    std::list<int> ids;
    // If the decoder list cannot be read, the tree stays empty, because Clear has already run.
    if (service->DevGetDCDeviceList(ids) != 0) {
        return;
    }
    std::list<CNetKBChannelInfo> entries;
    service->NetKBGetChannel(entries);
    // The channel ids already held by an entry; any channel in this set is left out of the tree.
    QSet<unsigned long long> bound;
    for (const CNetKBChannelInfo& entry : entries) {
        bound.insert(entry.m_ullChannelId);
    }
    TreeNode deviceTemplate(nullptr);
    // A single channel template is reused: each channel's bean is set on it just before AddNode.
    TreeNode channelTemplate(nullptr);
    channelTemplate.SetIcon(QStringLiteral(":/png/decoder_chn.png"));
    for (const int id : ids) {
        QList<CTreeItemBean> channels;
        TreeNode* deviceNode = DecoderChannels::AddDecoder(m_pModel, &deviceTemplate, id, &channels);
        // channel is a copy, so rewriting its text below leaves the list filled by AddDecoder
        // unchanged.
        for (CTreeItemBean channel : channels) {
            if (bound.contains(channel.m_oValue.toULongLong())) {
                continue;
            }
            // Here the channel shows its index from 0, as the keyboard's table does.
            channel.m_strText = QString::number(DecoderChannels::IndexOf(channel.m_oValue.toULongLong()));
            channelTemplate.SetBean(channel);
            m_pModel->AddNode(&channelTemplate, deviceNode);
        }
    }
    m_pModel->Refresh();
    m_ui->channelTree->expandAll();
}

void Keyboard_DCChannel_Dlg::on_btnOK_clicked()
{
    QList<QVariant> checked;
    m_pModel->GetCheckedValues(&checked);
    if (checked.isEmpty()) {
        Post(1, tr("Please select a decoder channel."));
        return;
    }
    // Checked decoder rows are dropped, and the channels keep the order they were checked in.
    const QList<unsigned long long> ids = KeyboardLogic::ChannelIds(checked);
    // Checks are cleared before the service call, so after a refusal the tree shows nothing
    // checked and the channels must be chosen again.
    KeyboardTree::UncheckAll(m_pModel);
    const std::list<unsigned long long> channels(ids.begin(), ids.end());
    const int result = CServiceManager::GetInstance()->NetKBSetChannel(channels);
    if (result == 0) {
        accept();
        return;
    }
    Post(0, TxtErrCode::GetInstance()->GetText(result));
}

void Keyboard_DCChannel_Dlg::on_btnCancel_clicked()
{
    reject();
}
