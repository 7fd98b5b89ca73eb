/*
 * Side panel that lists decoders and their output channels as a tree, with a menu on each channel
 * to bind it, unbind it or set its format. Service events come in through Update, pass through a
 * RelayChannel and come back as OnEventReport; a device state or device list event emits
 * update_signal, and its slot rebuilds the whole tree from the service. Binding and unbinding are
 * emitted as bind_channel, carrying the current node's channel id, for the owner to carry out.
 * Format changes go straight to the service through DecoderChnConfig. A failed format read or
 * write pops up the error's text.
 */
#include "gui/tvwall/decoder_panel.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/tvwall/decoder_channels.h"
#include "gui/tvwall/decoder_chn_config.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_decoder_panel.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolTip>

#include <list>
#include <memory>

namespace {

constexpr int kEventDeviceState = 0;
constexpr int kEventDeviceList = 17;
// A channel status equal to this shows the unbind entry; any other status shows the bind entry.
constexpr int kStatusBound = 1;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void PostFailure(int result)
{
    // Shows the text that TxtErrCode gives for the service's result code as a pop-up message.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

}  // namespace

DecoderPanel::DecoderPanel(QWidget* parent) : QWidget(parent), m_ui(new Ui::DecoderPanel)
{
    m_ui->setupUi(this);
    m_ui->framePanel->setObjectName(QStringLiteral("PanelBackgroud2"));

    connect(m_ui->treeView, &TreeViewEx::onClickButton, this, &DecoderPanel::on_pushTreeItemButton);
    connect(m_ui->treeView, &TreeViewEx::mouse_over_button, this, &DecoderPanel::OnMouseOverTreeButton);
    connect(m_ui->oSearchEdit, &SearchEdit::input_changed, this, &DecoderPanel::on_Filter);

    // The model is a child of the panel and is built over the panel's tree view.
    m_pModel = new TreeModel(m_ui->treeView, false, this);
    m_ui->treeView->setModel(m_pModel);
    // Channel rows (64-bit values) drag onto wall panes; decoder rows (int values) do not.
    m_ui->treeView->SetNodeDragEnabled(false);

    m_pBindAction = new QAction(tr("Bind to Selected Screen"), this);
    m_pUnbindAction = new QAction(tr("Unbind Channel"), this);
    m_pConfigAction = new QAction(tr("Configure Channel"), this);
    connect(m_pBindAction, &QAction::triggered, this, &DecoderPanel::OnBind);
    connect(m_pUnbindAction, &QAction::triggered, this, &DecoderPanel::OnUnbind);
    connect(m_pConfigAction, &QAction::triggered, this, &DecoderPanel::OnConfig);
    // RefreshTree runs each time update_signal is emitted.
    connect(this, &DecoderPanel::update_signal, this, &DecoderPanel::OnUpdate);

    // The tree is filled once before the event subscription starts.
    RefreshTree();

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DecoderPanel::OnEventReport);
    // From here on the service may call Update, which posts to m_pRelay, so the relay has to exist
    // before this line.
    Service()->DevAttachEvent(this);
}

DecoderPanel::~DecoderPanel()
{
    // Detaching first stops new Update calls before the relay is closed.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // The search box may still report as it goes; nothing of it reaches a panel half gone.
    m_ui->oSearchEdit->disconnect(this);
    m_ui->treeView->disconnect(this);
    // The view lets go of the model before m_ui is deleted; the model itself goes later with the
    // panel's children.
    m_ui->treeView->setModel(nullptr);
    delete m_ui;
}

void DecoderPanel::Update(const CEventBean& event)
{
    // Update only posts. The work happens when the relay reports the event back through
    // OnEventReport.
    m_pRelay->Post(event);
}

void DecoderPanel::OnEventReport(const RelayedEvent& event)
{
    // Other event types are dropped.
    if (event.GetType() == kEventDeviceState || event.GetType() == kEventDeviceList) {
        Q_EMIT update_signal();
    }
}

void DecoderPanel::OnUpdate()
{
    RefreshTree();
}

void DecoderPanel::RefreshTree()
{
    // The model is cleared first, so a failed list query leaves an empty tree.
    m_pModel->Clear();
    // Stack templates are refilled for each row; AddNode builds the model's nodes from them.
    TreeNode deviceTemplate(nullptr);
    TreeNode channelTemplate(nullptr);
    // Only channel rows get the menu button; decoder rows have none.
    channelTemplate.m_oButtons.append(TreeButton{kMenuButton, QStringLiteral(":/png/menu.png")});
    channelTemplate.SetIcon(QStringLiteral(":/png/decoder_chn.png"));

    std::list<int> ids;
    const int listed = Service()->DevGetDCDeviceList(ids);
    if (listed != 0) {
        VYM_DEBUG("DevGetDCDeviceList failed! %d", listed);
        return;
    }
    for (const int id : ids) {
        QList<CTreeItemBean> channels;
        // An unknown decoder yields nullptr and no channels, so nothing is added for it.
        TreeNode* deviceNode = DecoderChannels::AddDecoder(m_pModel, &deviceTemplate, id, &channels);
        for (const CTreeItemBean& channel : channels) {
            channelTemplate.SetBean(channel);
            m_pModel->AddNode(&channelTemplate, deviceNode);
        }
    }
    m_pModel->Refresh();
    // Every decoder is expanded so all channels show after each rebuild.
    m_ui->treeView->expandAll();
}

void DecoderPanel::on_pushTreeItemButton(long buttonId, QModelIndex& index)
{
    // Other buttons are ignored.
    if (buttonId != kMenuButton) {
        return;
    }
    const TreeNode* node = m_pModel->GetNode(index);
    if (node == nullptr) {
        return;
    }
    // Only channel rows carry the menu button, so the node's value is a channel id.
    const VY_ULONGLONG channel = node->GetBean().m_oValue.toULongLong();
    int status = 0;
    // When the status can't be read, no menu opens.
    if (Service()->DevGetChannelStatus(channel, status) != 0) {
        return;
    }
    // exec blocks until the menu closes, and the menu is freed on return; the actions belong to
    // the panel and outlive it.
    const std::unique_ptr<QMenu> menu(new QMenu());
    menu->addAction(status == kStatusBound ? m_pUnbindAction : m_pBindAction);
    // The output format is a channel's matter too: offered beside the binding.
    menu->addSeparator();
    menu->addAction(m_pConfigAction);
    menu->exec(QCursor::pos());
}

void DecoderPanel::on_Filter(const QString& text)
{
    m_pModel->FilterByText(text);
}

void DecoderPanel::OnBind()
{
    // The actions act on the tree's current node, not on the index the button was pressed on.
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node != nullptr) {
        // true asks for a bind and false for an unbind, with the same channel id.
        Q_EMIT bind_channel(true, node->GetBean().m_oValue.toULongLong());
    }
}

void DecoderPanel::OnUnbind()
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node != nullptr) {
        Q_EMIT bind_channel(false, node->GetBean().m_oValue.toULongLong());
    }
}

void DecoderPanel::OnConfig()
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr) {
        return;
    }
    const VY_ULONGLONG channel = node->GetBean().m_oValue.toULongLong();
    int format = 0;
    // The current format is read first; if the read fails, the error pops up and no dialog opens.
    const int read = Service()->DevGetVideoOutFormat(channel, &format);
    if (read != 0) {
        PostFailure(read);
        return;
    }
    DecoderChnConfig dialog(this);
    // Only the current format is offered, so the format box holds that single entry.
    dialog.SetChannelInfo(channel, format, QList<int>{format});
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The chosen format is written even when it equals the one read.
    const int written = Service()->DevSetVideoOutFormat(channel, dialog.GetFormat());
    if (written != 0) {
        PostFailure(written);
    }
}

void DecoderPanel::OnMouseOverTreeButton(VY_INT buttonId)
{
    if (buttonId == kMenuButton) {
        // The tooltip appears at the cursor only for the menu button.
        QToolTip::showText(QCursor::pos(), tr("Menu"));
    }
}
