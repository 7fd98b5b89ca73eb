/*
 * Shows the group list from the service, sorted by name, with the default group (id 0) under its
 * translated name, and tells the group view which group was clicked. Edit and delete buttons float
 * over the clicked row: m_nButtonGroupId says which group they belong to, and PlaceRowButtons
 * repositions them on every scroll, resize, show and reload. m_nCurGroupId is the group sent to
 * the view and selected again after each reload. Service events come in through Update, pass the
 * RelayChannel and reach groupEventReport, which reloads only on group list events.
 */
#include "gui/devices/dev_manage_group.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/devices/dev_manage_group_view_ex.h"
#include "gui/devices/group_model_ex.h"
#include "gui/devices/group_row_buttons.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "ui_dev_manage_group.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollBar>

#include <list>

namespace {

// kEventGroupList is the event type that reloads the list; kNameTaken is the error code whose text
// answers a name equal to the default group's.
constexpr int kEventGroupList = 19;
constexpr int kRightGroups = 600;
constexpr int kDefaultGroupId = 0;
constexpr int kNameTaken = 2033;
constexpr int kSortByName = 1;
constexpr int kAskYesNo = 1;
constexpr int kKindRefusal = 0;
constexpr int kNameColumnWidth = 100;
constexpr int kRowButtonSize = 16;
constexpr int kMinWidth = 220;
constexpr int kToolWidth = 90;
// All bits set, passed as the resource of the permission query.
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kKindRefusal, text, std::string(), -1));
}

// The buttons are children of the page outside any layout and are created hidden; only
// PlaceRowButtons moves and shows them.
QPushButton* MakeRowButton(QWidget* page, const QString& name, const QString& tip)
{
    auto* button = new QPushButton(page);
    button->setObjectName(name);
    button->raise();
    button->hide();
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setFixedSize(kRowButtonSize, kRowButtonSize);
    return button;
}

}  // namespace

DevManageGroup::DevManageGroup(QWidget* parent) : QWidget(parent), m_ui(new Ui::DevManageGroup)
{
    m_ui->setupUi(this);
    setMinimumWidth(kMinWidth);
    m_ui->oDelGroupBtn->hide();
    m_ui->oAddGroupBtn->setIcon(QIcon(QStringLiteral(":/png/add.png")));

    m_pDeleteBtn = MakeRowButton(this, QStringLiteral("DeleteBtn"), tr("Delete"));
    m_pEditBtn = MakeRowButton(this, QStringLiteral("EditBtn"), tr("Edit"));
    connect(m_pEditBtn, &QPushButton::clicked, this, &DevManageGroup::OnEditClicked);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &DevManageGroup::OnDeleteClicked);
    connect(m_ui->oGroupTableView, &QAbstractItemView::clicked, this, &DevManageGroup::OnClickGroupView);

    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->oGroupTableView->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->oAddGroupBtn->setObjectName(QStringLiteral("CustomButton"));
    m_ui->oDelGroupBtn->setObjectName(QStringLiteral("CustomButton1"));

    DevManageGroupViewEx* table = m_ui->oGroupTableView;
    table->setAlternatingRowColors(false);
    // The model is given the address of m_oGroups; refreshGroupList refills that list before
    // calling RefreshAll.
    m_pModel = new GroupModelEx(table, &m_oGroups, nullptr);
    auto* delegate = new QNoFocusDelegate();
    // Parented to the table, so the delegate is deleted together with it.
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    table->setModel(m_pModel);
    table->setColumnWidth(0, kNameColumnWidth);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The buttons follow their group's row through scrolling and resizing.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &DevManageGroup::PlaceRowButtons);
    // Viewport resizes reach eventFilter, which places the buttons again.
    table->viewport()->installEventFilter(this);

    // The relay exists before the page attaches to either event source, so Update always finds a
    // channel.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevManageGroup::groupEventReport);
    Service()->GroupAttachEvent(this);
    Service()->DevAttachEvent(this);

    connect(table, &QAbstractItemView::entered, this, &DevManageGroup::mouseEnterGroupView);
    // After OnClickGroupView, so a click places the buttons first.
    connect(table, &QAbstractItemView::clicked, this, &DevManageGroup::getGroupId);
    connect(table, &TableViewEx::editCurrentGroup, this, &DevManageGroup::editGroup);

    // Starts on the default group, so the first reload selects it if the service lists it.
    m_nCurGroupId = kDefaultGroupId;
    refreshGroupList();
}

DevManageGroup::~DevManageGroup()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->GroupDetachEvent(this);
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    m_ui->oGroupTableView->viewport()->removeEventFilter(this);
    // Disconnecting the table and its scroll bar keeps their signals during teardown from reaching
    // this page while it is being destroyed.
    m_ui->oGroupTableView->disconnect(this);
    m_ui->oGroupTableView->verticalScrollBar()->disconnect(this);
    // The view lets go of the model before the model is deleted.
    m_ui->oGroupTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

DevManageGroupViewEx* DevManageGroup::GetTable() const
{
    return m_ui->oGroupTableView;
}

QPushButton* DevManageGroup::GetAddButton() const
{
    return m_ui->oAddGroupBtn;
}

void DevManageGroup::Update(const CEventBean& event)
{
    // Only queues the event; the list is reloaded later, in groupEventReport.
    m_pRelay->Post(event);
}

void DevManageGroup::groupEventReport(const RelayedEvent& event)
{
    // Group members, device states and lists change nothing in a list of names.
    if (event.GetType() == kEventGroupList) {
        refreshGroupList();
    }
}

void DevManageGroup::refreshGroupList()
{
    // Every call counts in m_nRefreshes, whatever the service returns.
    ++m_nRefreshes;
    m_oGroups.clear();
    std::list<CGroupBean> groups;
    Service()->GroupQueryElement(groups, kSortByName);
    for (const CGroupBean& group : groups) {
        CGroupBean row(group);
        // Only the displayed name of group 0 is replaced; its id and other fields stay as the
        // service sent them.
        if (row.m_nGroupId == kDefaultGroupId) {
            row.m_strName = tr("Default Group").toUtf8().toStdString();
        }
        m_oGroups.append(row);
    }
    m_pModel->RefreshAll();
    // Rows can move after a rename or a new group, so the current group is found again by its id.
    // When it is gone, the selection is left as the model reset left it.
    const int row = RowOfGroup(m_nCurGroupId);
    if (row >= 0) {
        m_ui->oGroupTableView->setCurrentIndex(m_pModel->index(row, 0));
    }
    PlaceRowButtons();
}

int DevManageGroup::RowOfGroup(int groupId) const
{
    // A linear search over the shown rows; -1 when the id is not listed, which callers use to
    // detect a group that has disappeared.
    for (int row = 0; row < m_oGroups.size(); ++row) {
        if (m_oGroups.at(row).m_nGroupId == groupId) {
            return row;
        }
    }
    return -1;
}

void DevManageGroup::OnClickGroupView(const QModelIndex& index)
{
    // Indexes outside the list are ignored, and the buttons stay with their previous group.
    if (!index.isValid() || index.row() >= m_oGroups.size()) {
        return;
    }
    m_nButtonGroupId = m_oGroups.at(index.row()).m_nGroupId;
    PlaceRowButtons();
}

void DevManageGroup::getGroupId(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_oGroups.size()) {
        return;
    }
    // The id is kept rather than the row, so later reloads can select it again.
    m_nCurGroupId = m_oGroups.at(index.row()).m_nGroupId;
    Q_EMIT sendGroupId(m_nCurGroupId);
}

void DevManageGroup::mouseEnterGroupView(const QModelIndex& index)
{
    // An invalid index passes row -1.
    m_pModel->SetHoverRow(index.row());
}

void DevManageGroup::PlaceRowButtons()
{
    // -1 means that no group owns the buttons.
    if (m_nButtonGroupId < 0) {
        HideRowButtons();
        return;
    }
    const int row = RowOfGroup(m_nButtonGroupId);
    if (row < 0) {
        // The group went: its buttons go with it and never come back for another group.
        m_nButtonGroupId = -1;
        HideRowButtons();
        return;
    }
    const DevManageGroupViewEx* table = m_ui->oGroupTableView;
    const QWidget* viewport = table->viewport();
    // The row's rectangle is built in page coordinates: the viewport's origin in the page plus the
    // row's y inside the viewport, across the viewport's width. For example, a viewport at (0,30)
    // and a row at 40 with height 24 give a rectangle starting at y 70, 24 high.
    const QPoint viewportAt = viewport->mapTo(this, QPoint(0, 0));
    const QRect rowRect(viewportAt + QPoint(0, table->rowViewportPosition(row)),
                        QSize(viewport->width(), table->rowHeight(row)));
    const QRect tableRect(table->mapTo(this, QPoint(0, 0)), table->size());
    // GroupRowButtons decides each button's position and whether it shows, from the row, table and
    // viewport rectangles; this method only applies its answer.
    const GroupRowButtons::Placement placement = GroupRowButtons::Place(
        rowRect, tableRect, QRect(viewportAt, viewport->size()), m_pDeleteBtn->size(), m_pEditBtn->size());
    m_pDeleteBtn->move(placement.deletePos);
    m_pEditBtn->move(placement.editPos);
    m_pDeleteBtn->setVisible(placement.deleteShown);
    m_pEditBtn->setVisible(placement.editShown);
    // Raised each time so the buttons stay above their sibling widgets.
    m_pDeleteBtn->raise();
    m_pEditBtn->raise();
}

void DevManageGroup::HideRowButtons()
{
    m_pDeleteBtn->hide();
    m_pEditBtn->hide();
}

void DevManageGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceRowButtons();
}

void DevManageGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tool buttons keep their width of 90 unless the font in force needs more for the caption.
    for (QPushButton* button : {m_ui->oAddGroupBtn, m_ui->oDelGroupBtn}) {
        button->ensurePolished();
        // Minimum and maximum are cleared first, then fixed again from the hint; for example a
        // caption needing 120 gives 120, and one needing 70 keeps 90.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setFixedWidth(qMax(kToolWidth, button->sizeHint().width()));
    }
    PlaceRowButtons();
}

bool DevManageGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->oGroupTableView->viewport() && event->type() == QEvent::Resize) {
        PlaceRowButtons();
    }
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

bool DevManageGroup::IsDefaultName(const QString& name) const
{
    // Compared with the translated name with case ignored, so in an English interface "DEFAULT
    // GROUP" is taken as well.
    return name.compare(tr("Default Group"), Qt::CaseInsensitive) == 0;
}

void DevManageGroup::OnEditClicked()
{
    // The group may have gone since the buttons were placed.
    if (RowOfGroup(m_nButtonGroupId) < 0) {
        return;
    }
    m_nCurGroupId = m_nButtonGroupId;
    // With true, the row button tells the user why the default group cannot be renamed; the
    // editCurrentGroup path in editGroup stays silent.
    RenameGroup(m_nButtonGroupId, true);
}

void DevManageGroup::editGroup(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_oGroups.size()) {
        return;
    }
    const int groupId = m_oGroups.at(index.row()).m_nGroupId;
    m_nCurGroupId = groupId;
    RenameGroup(groupId, false);
}

void DevManageGroup::RenameGroup(int groupId, bool messageForDefault)
{
    if (groupId == kDefaultGroupId) {
        if (messageForDefault) {
            Post(tr("Cannot edit the default group."));
        }
        return;
    }
    CGroupBean group;
    // The full record is fetched, so the modify call sends every other field unchanged; a failed
    // fetch ends silently.
    if (Service()->GroupGetElement(groupId, group) != 0) {
        return;
    }
    QString name;
    {
        // The dialog is scoped so that it is gone before the service call and the reload.
        GroupInfo dialog(this);
        dialog.SetName(QString::fromUtf8(group.m_strName.c_str()));
        if (dialog.exec() != 1) {
            return;
        }
        name = dialog.GetName();
    }
    // A rename to the default name is refused here, with the service's text for a taken name.
    if (IsDefaultName(name)) {
        Post(TxtErrCode::GetInstance()->GetText(kNameTaken));
        return;
    }
    // The name reaches the service as a value; it refuses one another group has.
    group.m_strName = name.toUtf8().toStdString();
    const int result = Service()->GroupModifyElement(group);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // The list is reloaded only after success; on failure it keeps the old name.
    refreshGroupList();
}

void DevManageGroup::OnDeleteClicked()
{
    if (RowOfGroup(m_nButtonGroupId) < 0) {
        return;
    }
    if (m_nButtonGroupId == kDefaultGroupId) {
        Post(tr("Cannot delete the default group."));
        return;
    }
    // The buttons are cleared whether or not the user confirms the deletion.
    DeleteGroup(m_nButtonGroupId);
    m_nButtonGroupId = -1;
    HideRowButtons();
}

void DevManageGroup::on_oDelGroupBtn_clicked()
{
    // Uses the view's current row, not the row buttons' group; the row is -1 when nothing is
    // current.
    const int row = m_ui->oGroupTableView->currentIndex().row();
    if (row < 0 || row >= m_oGroups.size()) {
        Post(tr("Please select a group."));
        return;
    }
    const int groupId = m_oGroups.at(row).m_nGroupId;
    if (groupId == kDefaultGroupId) {
        Post(tr("Cannot delete the default group."));
        return;
    }
    DeleteGroup(groupId);
}

void DevManageGroup::DeleteGroup(int groupId)
{
    // Nothing is deleted unless the box returns 1.
    if (MyMessagBox::ShowMessage(kAskYesNo, tr("Do you want to delete it?")) != 1) {
        return;
    }
    // Without right 600 the service refuses, and the group with its maps and rights stays.
    const int result = Service()->GroupDelElement(groupId);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
    }
    // The list is reloaded after a failure too.
    refreshGroupList();
}

void DevManageGroup::on_oAddGroupBtn_clicked()
{
    QString name;
    {
        GroupInfo dialog(this);
        if (dialog.exec() != 1) {
            return;
        }
        name = dialog.GetName();
    }
    if (IsDefaultName(name)) {
        Post(TxtErrCode::GetInstance()->GetText(kNameTaken));
        return;
    }
    CGroupBean group;
    group.m_nGroupId = -1;
    group.m_nDevId = -1;
    group.m_strName = name.toUtf8().toStdString();
    const int result = Service()->GroupAddElement(group);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    refreshGroupList();
}

void DevManageGroup::ResetForUser()
{
    // Asks for right 600 on any resource, and only a result of 1 allows it. This gates only the
    // two tool buttons and leaves the row buttons alone.
    m_bManageAllowed = Service()->SessionQueryUserPermission(kRightGroups, kAnyResource) == 1;
    TxtRc::SetWidgetRight(m_ui->oAddGroupBtn, m_bManageAllowed);
    TxtRc::SetWidgetRight(m_ui->oDelGroupBtn, m_bManageAllowed);
}
