/*
 * Builds the view tree from the service's list of views and turns row button presses, double
 * clicks, menu actions and clicks into the panel's signals. Service events arrive on the notifying
 * thread in Update, cross to the GUI thread through the relay channel and the queued report_event
 * connection, and end in RefreshTree, which rebuilds the whole model. RefreshTree also runs
 * whenever the mode or the current view changes, because a row's selected icon is chosen only
 * while the tree is being built. Rename and delete act on the tree's current row and change only
 * the service.
 */
#include "gui/live/view_panel.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/group_info.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_event.h"
#include "ui_view_panel.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include <list>
#include <memory>

namespace {

// Views changed (object id the view id).
constexpr int kEventViews = 22;
// The last clicked id before any click: no row value takes it.
constexpr int kNoClick = -3;
// Default view ids 1 to 5 index kDefaultViews; a default view outside this range gets no row.
constexpr int kFirstDefaultView = 1;
constexpr int kLastDefaultView = 5;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

struct DefaultViewLook {
    const char* icon;
    const char* selectedIcon;
};

// Indexed by view id minus 1, so id 3 takes the 9-split icons.
const DefaultViewLook kDefaultViews[] = {
    {":/png/view_1.png", ":/png/default_view_1_sel.png"},   {":/png/view_4.png", ":/png/default_view_4_sel.png"},
    {":/png/view_9.png", ":/png/default_view_9_sel.png"},   {":/png/view_16.png", ":/png/default_view_16_sel.png"},
    {":/png/view_25.png", ":/png/default_view_25_sel.png"},
};

// Any id other than 1 to 4 reads as 25-Split; RefreshTree passes only 1 to 5.
QString DefaultViewLabel(int id)
{
    switch (id) {
        case 1:
            return ViewPanel::tr("1-Split");
        case 2:
            return ViewPanel::tr("4-Split");
        case 3:
            return ViewPanel::tr("9-Split");
        case 4:
            return ViewPanel::tr("16-Split");
        default:
            return ViewPanel::tr("25-Split");
    }
}

struct ButtonLook {
    int id;
    const char* icon;
    const char* hover;
};

// The normal and hover icon of each row button; SetButtons looks ids up here.
const ButtonLook kButtonLooks[] = {
    {ViewPanel::kBtnSeqDisplay, ":/png/patrol.png", ":/png/patrol-2.png"},
    {ViewPanel::kBtnAddView, ":/png/add_view.png", ":/png/add_view_2.png"},
    {ViewPanel::kBtnMenu, ":/png/menu.png", ":/png/menu-2.png"},
    {ViewPanel::kBtnPlay, ":/png/playView.png", ":/png/playView-2.png"},
};

// Gives the node exactly these buttons, in this order.
void SetButtons(TreeNode& node, std::initializer_list<int> ids)
{
    // Both lists are cleared so that a node filled earlier keeps no stale buttons, and the two
    // lists stay index-aligned.
    node.m_oButtons.clear();
    node.m_oHoverIcons.clear();
    // Ids missing from the table are skipped, and the order follows the given ids, not the table.
    for (int id : ids) {
        for (const ButtonLook& look : kButtonLooks) {
            if (look.id == id) {
                node.m_oButtons.append(TreeButton{look.id, QString::fromLatin1(look.icon)});
                node.m_oHoverIcons.append(QString::fromLatin1(look.hover));
            }
        }
    }
}

void Post(int kind, const QString& text)
{
    // The callers below pass kind 0 for a failure and 1 for a success.
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

// kNoClick is a value no row has, so the first click is always taken as a change.
ViewPanel::ViewPanel(QWidget* parent) : QWidget(parent), m_ui(new Ui::ViewPanel), m_nLastClickedId(kNoClick)
{
    m_ui->setupUi(this);
    m_ui->framePanel->setObjectName(QStringLiteral("PanelBackgroud2"));
    m_ui->treeView->SetRowDragEnabled(false);
    m_ui->treeView->setDragDropMode(QAbstractItemView::NoDragDrop);

    // The relay carries events off the notifying thread; its report_event is forwarded to the
    // panel's own signal, which reaches OnEventReport through a queued connection.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &ViewPanel::report_event);

    connect(m_ui->treeView, &TreeViewEx::onClickButton, this, &ViewPanel::on_pushTreeItemButton);
    connect(m_ui->treeView, &TreeViewEx::mouse_double_click, this, &ViewPanel::OnPlayView);
    connect(m_ui->oSearchEdit, &SearchEdit::input_changed, this, &ViewPanel::on_Filter);
    // Queued, so the rebuild always runs from the event loop and never inside the handler that
    // emitted the signal.
    connect(this, &ViewPanel::report_event, this, &ViewPanel::OnEventReport, Qt::QueuedConnection);
    connect(m_ui->treeView, &TreeViewEx::mouse_over_button, this, &ViewPanel::OnMouseOverTreeButton);

    // Must be set before the first RefreshTree, which adds the default group only in live mode.
    m_bLiveMode = true;
    m_pModel = new TreeModel(m_ui->treeView, false);
    m_ui->treeView->setModel(m_pModel);
    RefreshTree();

    m_pEditAction = new QAction(tr("Rename"), this);
    connect(m_pEditAction, &QAction::triggered, this, &ViewPanel::OnEdit);
    m_pDeleteAction = new QAction(tr("Delete"), this);
    connect(m_pDeleteAction, &QAction::triggered, this, &ViewPanel::OnDelete);

    // Attaches last, once the model, relay and actions exist, because Update posts to the relay
    // from this point on.
    Service()->ViewAttachEvent(this);
}

ViewPanel::~ViewPanel()
{
    // No Update may arrive once the panel starts to go; what is on its way dies with the channel.
    Service()->ViewDetachEvent(this);
    m_pRelay->Close();
    // The form's widgets outlive this body: the search box losing focus as they go would call a
    // panel that is no more.
    disconnect(m_ui->oSearchEdit, nullptr, this, nullptr);
    disconnect(m_ui->treeView, nullptr, this, nullptr);
    delete m_pEditAction;
    delete m_pDeleteAction;
    // The view lets go of the model before it goes.
    m_ui->treeView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void ViewPanel::SetPlaybackMode()
{
    // Rebuilds at once so that the default group and the row buttons disappear.
    m_bLiveMode = false;
    RefreshTree();
}

void ViewPanel::SetCurrentView(const CViewBean& view)
{
    // The tree is rebuilt in full because the selected icon is chosen only when a row is built.
    m_oCurrentView = view;
    RefreshTree();
}

int ViewPanel::GetSelViewId() const
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // The default group's value is also -1, so that row reads the same as having no current row.
    return node != nullptr && node->HasValue() ? node->GetBean().m_oValue.toInt() : -1;
}

void ViewPanel::ResetPanel()
{
    m_ui->oSearchEdit->Reset();
    m_ui->treeView->reset();
    m_ui->treeView->expandAll();
}

TreeViewEx* ViewPanel::GetTreeView() const
{
    return m_ui->treeView;
}

SearchEdit* ViewPanel::GetSearchEdit() const
{
    return m_ui->oSearchEdit;
}

int ViewPanel::RefreshTree()
{
    TreeViewEx* view = m_ui->treeView;
    // The scroll position and the current row's value are taken before Clear and restored after
    // the rebuild.
    const int scroll = view->verticalScrollBar()->value();
    const QVariant current = m_pModel->GetCurrentValue();

    m_pModel->Clear();

    // One template node is filled in turn for both groups; in playback mode only the custom group
    // is added, and it gets no buttons.
    TreeNode groupTemplate(nullptr);
    TreeNode* defaultGroup = nullptr;
    if (m_bLiveMode) {
        groupTemplate.GetBean().m_oValue = QVariant(kDefaultGroup);
        groupTemplate.GetBean().m_strText = tr("Default View");
        groupTemplate.SetIcon(QStringLiteral(":/png/default_view.png"));
        defaultGroup = m_pModel->AddNode(&groupTemplate, nullptr);
    }
    groupTemplate.GetBean().m_oValue = QVariant(kCustomGroup);
    groupTemplate.GetBean().m_strText = tr("Custom View");
    groupTemplate.SetIcon(QStringLiteral(":/png/custom_view.png"));
    if (m_bLiveMode) {
        SetButtons(groupTemplate, {kBtnSeqDisplay, kBtnAddView});
    }
    TreeNode* customGroup = m_pModel->AddNode(&groupTemplate, nullptr);

    std::list<CViewBean> views;
    const int result = Service()->ViewQueryElement(views, 1);
    // On failure the model holds only the groups, the filter and selection are not restored, and
    // the query's code is returned.
    if (result != 0) {
        VYM_WARN("query views failed(retcode:%d)", result);
        m_pModel->Refresh();
        return result;
    }

    const bool live = m_bLiveMode;
    for (const CViewBean& record : views) {
        const bool selected = record.m_nViewId == m_oCurrentView.m_nViewId;
        TreeNode node(nullptr);
        node.GetBean().m_oValue = QVariant(record.m_nViewId);
        // Any non-zero type is a custom view and goes under the custom group in both modes. Type 0
        // is a default view, listed only in live mode and only for ids 1 to 5; for example, id 2
        // becomes 4-Split with the 4-split icons.
        if (record.m_nViewType != 0) {
            node.GetBean().m_strText = QString::fromStdString(record.m_strName);
            node.SetIcon(selected ? QStringLiteral(":/png/custom_view_sel.png")
                                  : QStringLiteral(":/png/custom_view_item.png"));
            if (live) {
                SetButtons(node, {kBtnMenu, kBtnPlay});
            }
            m_pModel->AddNode(&node, customGroup);
        } else if (live && record.m_nViewId >= kFirstDefaultView && record.m_nViewId <= kLastDefaultView) {
            const DefaultViewLook& look = kDefaultViews[record.m_nViewId - kFirstDefaultView];
            node.GetBean().m_strText = DefaultViewLabel(record.m_nViewId);
            node.SetIcon(QString::fromLatin1(selected ? look.selectedIcon : look.icon));
            SetButtons(node, {kBtnSeqDisplay, kBtnPlay});
            m_pModel->AddNode(&node, defaultGroup);
        }
    }

    // Refresh comes first so that expanding and filtering act on the rebuilt rows; the saved row
    // is reselected by value after filtering.
    m_pModel->Refresh();
    view->expandAll();
    if (!m_strFilter.isEmpty()) {
        m_pModel->FilterByText(m_strFilter);
    }
    m_pModel->SelectByValue(current);
    // The old value is restored as it was; if the tree got shorter, the scroll bar clamps it to
    // its new maximum.
    view->verticalScrollBar()->setValue(scroll);
    view->viewport()->update();
    return 0;
}

void ViewPanel::Update(const CEventBean& event)
{
    // Every other event type is dropped here on the notifying thread.
    if (event.m_nType == kEventViews) {
        m_pRelay->Post(event);
    }
}

void ViewPanel::on_Filter(const QString& text)
{
    // Kept so that RefreshTree can apply the filter again to the rebuilt tree.
    m_strFilter = text;
    m_pModel->FilterByText(text);
}

void ViewPanel::on_pushTreeItemButton(long buttonId, QModelIndex& index)
{
    const TreeNode* node = m_pModel->GetNode(index);
    if (node == nullptr || !node->HasValue()) {
        return;
    }
    const int value = node->GetBean().m_oValue.toInt();
    // The default group's row carries no buttons, so any press reported for it is ignored.
    if (value == kDefaultGroup) {
        return;
    }
    if (value == kCustomGroup) {
        if (buttonId == kBtnSeqDisplay) {
            // Every custom view counts, also one the filter hides.
            QList<VY_INT> ids;
            for (int row = 0; row < node->ChildCount(); ++row) {
                ids.append(node->Child(row)->GetBean().m_oValue.toInt());
            }
            Q_EMIT seq_display_custom_views(ids);
        } else if (buttonId == kBtnAddView) {
            Q_EMIT add_view();
        }
        return;
    }
    if (buttonId == kBtnMenu) {
        ShowRowMenu();
        return;
    }
    // Only Sequence Display and Play go on to read the view from the service; any other id, or a
    // failed read, does nothing.
    if (buttonId != kBtnSeqDisplay && buttonId != kBtnPlay) {
        return;
    }
    CViewBean record;
    if (Service()->ViewGetElement(value, record) != 0) {
        return;
    }
    if (buttonId == kBtnSeqDisplay) {
        // Only default rows carry this button, so a custom view's press is ignored; the current
        // view is set after the signal, which rebuilds the tree with the new selected icon.
        if (record.m_nViewType == 0) {
            Q_EMIT seq_display_default_view(record);
            SetCurrentView(record);
        }
        return;
    }
    // Play goes through the double-click path, which reads the view again and checks the mode.
    OnPlayView(index);
}

void ViewPanel::ShowRowMenu()
{
    // The pressed row is the current one by now: the actions work on it.
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(m_pEditAction);
    menu->addAction(m_pDeleteAction);
    menu->exec(QCursor::pos());
}

void ViewPanel::OnPlayView(const QModelIndex& index)
{
    // In playback mode double clicks do nothing.
    if (!m_bLiveMode || !index.isValid()) {
        return;
    }
    const TreeNode* node = m_pModel->GetNode(index);
    if (node == nullptr || !node->HasValue()) {
        return;
    }
    CViewBean record;
    if (Service()->ViewGetElement(node->GetBean().m_oValue.toInt(), record) != 0) {
        return;
    }
    // The current view is set before play_view, so the tree already marks it when receivers run.
    SetCurrentView(record);
    Q_EMIT play_view(record);
}

void ViewPanel::OnEventReport()
{
    // Rebuilds the whole tree for any view change; the event itself is not read.
    RefreshTree();
}

void ViewPanel::OnMouseOverTreeButton(VY_INT buttonId)
{
    QString text;
    switch (buttonId) {
        case kBtnSeqDisplay:
            text = tr("Sequence Display");
            break;
        case kBtnAddView:
            text = tr("Add View");
            break;
        case kBtnMenu:
            text = tr("Menu");
            break;
        case kBtnPlay:
            text = tr("Play");
            break;
        default:
            // Unknown ids show no tooltip and leave any tooltip already shown as it is.
            return;
    }
    QToolTip::showText(QCursor::pos(), text);
}

void ViewPanel::OnEdit()
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr || !node->HasValue()) {
        return;
    }
    const int id = node->GetBean().m_oValue.toInt();
    GroupInfo dialog(this);
    dialog.setWindowTitle(tr("Edit View Name"));
    dialog.SetName(node->GetBean().m_strText);
    // Only result 1 counts as accepted; any other result leaves the name untouched.
    if (dialog.exec() != 1) {
        return;
    }
    CViewBean record;
    // The record is read again after the dialog closes, so the rename applies to the view as the
    // service holds it then, and a view deleted in the meantime is left alone.
    if (Service()->ViewGetElement(id, record) != 0) {
        return;
    }
    // The name is stored as UTF-8.
    record.m_strName = dialog.GetName().toUtf8().toStdString();
    const int result = Service()->ViewModifyElement(record);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
    } else {
        Post(1, tr("View modified successfully."));
    }
}

void ViewPanel::OnDelete()
{
    // The question comes before the row is checked, so it appears even when there is no current
    // row.
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr || !node->HasValue()) {
        return;
    }
    const int id = node->GetBean().m_oValue.toInt();
    const int result = Service()->ViewDelElement(id);
    if (result != 0) {
        // The view is still there: the page must not forget it.
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // Emitted only after the service has confirmed the delete.
    Q_EMIT delete_view(id);
}

void ViewPanel::on_treeView_clicked(const QModelIndex& /*index*/)
{
    // The clicked index is ignored and the current row is read instead. A repeated click on the
    // same value emits nothing, and a click that yields -1 (no row, or the default group) only
    // updates the remembered value.
    const int id = GetSelViewId();
    if (id == m_nLastClickedId) {
        return;
    }
    m_nLastClickedId = id;
    if (id != -1) {
        Q_EMIT selview_changed();
    }
}
