/*
 * Turns mouse input on tree rows into the view's signals and row drags. A press records the row's
 * value and position and reports the button under the mouse. The release reports that same button
 * and row. A move either starts a drag, once the left button has gone kDragDistance from a valued
 * row, or updates the hovered button of the row under the mouse. Each node's stored cell rectangle
 * is what maps an x to a button.
 */
#include "gui/common/tree_view_ex.h"

#include "gui/common/drag_seam.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_row_geometry.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QToolTip>

TreeViewEx::TreeViewEx(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    // The delegate paints the row under the mouse in its own colour.
    viewport()->setAttribute(Qt::WA_Hover);
    // Keeps each node's expanded flag equal to what the view shows.
    connect(this, &QTreeView::collapsed, this, &TreeViewEx::on_collapsed);
    connect(this, &QTreeView::expanded, this, &TreeViewEx::on_expanded);
}

TreeViewEx::~TreeViewEx() = default;

TreeNode* TreeViewEx::GetNode(const QModelIndex& index) const
{
    // With any other model no index maps to a node, and every handler below then does nothing.
    const auto* tree = qobject_cast<const TreeModel*>(model());
    return tree != nullptr ? tree->GetNode(index) : nullptr;
}

TreeNode* TreeViewEx::GetCurrentNode() const
{
    return GetNode(currentIndex());
}

long TreeViewEx::ButtonIdAt(const QModelIndex& index, int x) const
{
    const TreeNode* node = GetNode(index);
    if (node == nullptr) {
        return 0;
    }
    // The node's last painted cell decides. A row that was never painted has a null cell and so
    // reports no button.
    const int position = TreeRowGeometry::ButtonAt(node->GetRect(), x, node->m_oButtons.size());
    return position >= 0 ? node->m_oButtons.at(position).id : 0;
}

void TreeViewEx::on_collapsed(const QModelIndex& index)
{
    if (TreeNode* node = GetNode(index)) {
        node->SetExpanded(false);
    }
}

void TreeViewEx::on_expanded(const QModelIndex& index)
{
    if (TreeNode* node = GetNode(index)) {
        node->SetExpanded(true);
    }
}

void TreeViewEx::mousePressEvent(QMouseEvent* event)
{
    // The base runs first, so the current index is already the pressed row when StartDrag later
    // reads GetCurrentNode.
    QTreeView::mousePressEvent(event);
    QModelIndex index = indexAt(event->pos());
    const TreeNode* node = GetNode(index);
    // Rows without a value disarm the drag. The last press's button and index stay, so the next
    // release still reports them.
    if (node == nullptr || !node->HasValue()) {
        m_oPressedValue = QVariant(-1);
        return;
    }
    const long id = ButtonIdAt(index, event->pos().x());
    // Only the left button arms a drag. Other buttons still report the button id.
    if (event->button() == Qt::LeftButton) {
        m_oPressedValue = node->GetBean().m_oValue;
        m_oPressPos = event->pos();
    } else {
        m_oPressedValue = QVariant(-1);
    }
    // Kept before the signal: a listener may rebuild the tree.
    const QPersistentModelIndex pressed(index);
    Q_EMIT onClickButton(id, index);
    m_nPressedButton = id;
    m_oPressedIndex = pressed;
}

void TreeViewEx::mouseReleaseEvent(QMouseEvent* event)
{
    // Copied to a plain index because the signal takes a non-const reference. A row deleted since
    // the press comes out invalid.
    QModelIndex pressed = m_oPressedIndex;
    Q_EMIT onClickButtonUp(m_nPressedButton, pressed);
    QTreeView::mouseReleaseEvent(event);
}

void TreeViewEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not the base: a double click plays, it neither expands nor collapses.
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        Q_EMIT mouse_double_click(index);
    }
}

void TreeViewEx::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    // The drag runs its own event loop, during which this view may be destroyed. Nothing is
    // touched afterwards unless the pointer still holds it.
    const QPointer<TreeViewEx> alive(this);
    const bool dragMode =
        dragDropMode() == QAbstractItemView::DragOnly || dragDropMode() == QAbstractItemView::DragDrop;
    if ((event->buttons() & Qt::LeftButton) != 0 && dragMode && m_bRowDrag &&
        (event->pos() - m_oPressPos).manhattanLength() >= kDragDistance) {
        StartDrag();
        if (alive == nullptr) {
            return;
        }
    }
    HoverButtons(event->pos());
}

void TreeViewEx::HoverButtons(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    TreeNode* node = GetNode(index);
    if (node == nullptr) {
        return;
    }
    const int position = TreeRowGeometry::ButtonAt(node->GetRect(), pos.x(), node->m_oButtons.size());
    // Off the buttons the row's full text shows as a tooltip, since the text rectangle may cut it.
    if (position < 0) {
        node->SetHoveredButton(-1);
        viewport()->setCursor(Qt::ArrowCursor);
        QToolTip::showText(QCursor::pos(), node->GetBean().m_strText, this);
    } else {
        node->SetHoveredButton(position);
        viewport()->setCursor(Qt::PointingHandCursor);
        Q_EMIT mouse_over_button(node->m_oButtons.at(position).id);
    }
    // Repaints the row so the delegate can draw the hovered button's image.
    dataChanged(index, index);
}

void TreeViewEx::StartDrag()
{
    const TreeNode* node = GetCurrentNode();
    if (node == nullptr) {
        return;
    }
    const CTreeItemBean& bean = node->GetBean();
    const QVariant& value = bean.m_oValue;
    // Rows with a ULongLong value are refused while their device state is not online, unless
    // offline drags are enabled.
    if (value.userType() == QMetaType::ULongLong && !CTreeItemBean::IsOnlineState(bean.m_nDeviceState) &&
        !m_bOfflineDrag) {
        return;
    }
    // Only the row the left button went down on.
    if (m_oPressedValue.userType() != value.userType() || m_oPressedValue != value) {
        return;
    }
    // Int-valued rows need node drags to be enabled.
    if (value.userType() == QMetaType::Int && !m_bNodeDrag) {
        return;
    }
    // One drag per press: Qt's loop takes the release, so the next move has no button held.
    m_oPressedValue = QVariant(-1);

    auto* payload = new QMimeData;
    payload->setProperty("type", kTreeRowDragType);
    payload->setProperty("id", value);
    payload->setProperty("nCount", node->ChildCount());
    payload->setProperty("lNodeType", bean.m_nKind);
    // Deleted later only while the pointer still holds the drag object after Exec returns.
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(QPixmap(node->GetIcon()));
    DragSeam::Exec(drag, Qt::MoveAction, Qt::IgnoreAction);
    if (drag != nullptr) {
        drag->deleteLater();
    }
}

void TreeViewEx::dragEnterEvent(QDragEnterEvent* event)
{
    // Drops from this view are always moves. Drags from elsewhere keep the action their source
    // proposed.
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void TreeViewEx::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void TreeViewEx::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Left empty so the style draws no branch marks.
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    Q_UNUSED(index);
}
