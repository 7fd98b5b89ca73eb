/*
 * Tree model over TaskTreeNode objects under a root the model owns and deletes. Each index carries
 * its node as internal pointer, and an invalid index stands for the root. AddTask puts new jobs in
 * front of the existing ones. Refresh resets the model and then hides childless jobs. Hiding,
 * filtering and sorting act through the view's setRowHidden, so without a view they compute
 * results but hide nothing.
 */
#include "gui/playback/task_tree_model.h"

#include "gui/playback/task_tree_node.h"
#include "gui/playback/task_tree_view_ex.h"
#include "gui/playback/upgrade_delegate.h"

#include <algorithm>

TaskTreeModel::TaskTreeModel(TaskTreeViewEx* view, QObject* parent)
    : QAbstractItemModel(parent),
      m_pView(view),
      m_pDelegate(new UpgradeDelegate(view, nullptr)),
      m_pRoot(new TaskTreeNode(nullptr))
{
    if (m_pView != nullptr) {
        m_pView->setItemDelegate(m_pDelegate);
    }
}

TaskTreeModel::~TaskTreeModel()
{
    delete m_pRoot;
}

TaskTreeNode* TaskTreeModel::NodeOf(const QModelIndex& index) const
{
    // Top-level queries with an invalid index therefore reach the root's children.
    return index.isValid() ? static_cast<TaskTreeNode*>(index.internalPointer()) : m_pRoot;
}

QModelIndex TaskTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    TaskTreeNode* child = NodeOf(parent)->Child(row);
    // hasIndex checks the row against rowCount; a missing child still gives an invalid index.
    return child != nullptr ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex TaskTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return QModelIndex();
    }
    TaskTreeNode* up = NodeOf(index)->Parent();
    // Children of the root report an invalid parent, as the view expects for top-level rows.
    if (up == nullptr || up == m_pRoot) {
        return QModelIndex();
    }
    return createIndex(up->Row(), 0, up);
}

int TaskTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    return NodeOf(parent)->ChildCount();
}

int TaskTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QString TaskTreeModel::DisplayText(const CTaskItemBean& record)
{
    // The text is the title, a newline, then "DevType:" with the type and " Address:" with the
    // address. A job node from AddTask has empty fields, so it shows only the labels.
    return record.m_strTitle + QLatin1Char('\n') + tr("DevType:") + record.m_strDeviceType + tr(" Address:") +
           record.m_strAddress;
}

QVariant TaskTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole) {
        return QVariant();
    }
    return DisplayText(NodeOf(index)->record);
}

bool TaskTreeModel::setData(const QModelIndex& /*index*/, const QVariant& /*value*/, int /*role*/)
{
    // Every edit is accepted; nothing is stored.
    return true;
}

Qt::ItemFlags TaskTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TaskTreeModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Only a range the views can take is announced.
    if (count > 0 && row >= 0 && row <= rowCount(parent)) {
        // Only the announcement is made, and true comes back even when the range was skipped.
        beginInsertRows(parent, row, row + count - 1);
        endInsertRows();
    }
    return true;
}

bool TaskTreeModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // An invalid parent is refused, so top-level jobs cannot be removed here; Clear removes them.
    if (count <= 0 || !parent.isValid()) {
        return false;
    }
    TaskTreeNode* node = NodeOf(parent);
    // Example: with 3 children, row 1 and count 2 pass (1 <= 1), while row 2 and count 2 fail.
    if (node == nullptr || row < 0 || row > node->ChildCount() - count) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // The same row is removed each time, because the later children move up into it.
        node->RemoveChild(node->Child(row));
    }
    endRemoveRows();
    return true;
}

TaskTreeNode* TaskTreeModel::AddTask(int taskId, const QList<CTaskItemBean>& items, int kind)
{
    // Prepended so the newest job is on top; its record gets only the task id and the kind.
    auto* job = new TaskTreeNode(m_pRoot, kind);
    job->record.m_nTaskId = taskId;
    job->record.m_nKind = kind;
    m_pRoot->PrependChild(job);
    for (const CTaskItemBean& item : items) {
        auto* child = new TaskTreeNode(job, kind);
        // Each child takes a copy of its item record.
        child->record = item;
        job->AppendChild(child);
    }
    return job;
}

QModelIndex TaskTreeModel::FindIndex(const TaskTreeNode* node, const QModelIndex& parent) const
{
    if (node == nullptr) {
        return QModelIndex();
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        // Matches by task id, not by pointer, so the first node met depth-first with that id wins,
        // child rows included.
        if (NodeOf(child)->record.m_nTaskId == node->record.m_nTaskId) {
            return child;
        }
        const QModelIndex found = FindIndex(node, child);
        if (found.isValid()) {
            return found;
        }
    }
    return QModelIndex();
}

int TaskTreeModel::Refresh()
{
    beginResetModel();
    endResetModel();
    // Hiding is redone after every reset.
    return HideEmptyTasks();
}

int TaskTreeModel::HideEmptyTasks()
{
    if (m_pView == nullptr) {
        return kOk;
    }
    const int rows = m_pRoot->ChildCount();
    for (int row = 0; row < rows; ++row) {
        // Only top-level jobs are checked: childless ones are hidden and the rest shown again.
        m_pView->setRowHidden(row, QModelIndex(), !m_pRoot->Child(row)->HasChildren());
    }
    return kOk;
}

bool TaskTreeModel::FilterNode(TaskTreeNode* node, const QModelIndex& index, const QString& text)
{
    bool anyChild = false;
    const int rows = node->ChildCount();
    for (int row = 0; row < rows; ++row) {
        // The recursive call comes before ||, so every child is visited even after a match.
        anyChild = FilterNode(node->Child(row), this->index(row, 0, index), text) || anyChild;
    }
    if (node == m_pRoot) {
        return anyChild;
    }
    // A row shows when its own text contains the filter, ignoring case, or when any descendant
    // shows. An empty filter shows every row.
    const bool shown = anyChild || DisplayText(node->record).contains(text, Qt::CaseInsensitive);
    if (m_pView != nullptr) {
        m_pView->setRowHidden(index.row(), index.parent(), !shown);
    }
    return shown;
}

int TaskTreeModel::FilterByText(const QString& text)
{
    FilterNode(m_pRoot, QModelIndex(), text);
    return kOk;
}

int TaskTreeModel::Clear()
{
    const int rows = m_pRoot->ChildCount();
    if (rows == 0) {
        return kOk;
    }
    // All top-level jobs go in one announced removal; the loop always takes the first child.
    beginRemoveRows(QModelIndex(), 0, rows - 1);
    while (m_pRoot->HasChildren()) {
        m_pRoot->RemoveChild(m_pRoot->Child(0));
    }
    endRemoveRows();
    return kOk;
}

int TaskTreeModel::SortByTitle(TaskTreeNode* node)
{
    const bool top = node == nullptr;
    TaskTreeNode* start = top ? m_pRoot : node;
    if (top) {
        // Only the outermost call resets; the recursive calls run inside that reset.
        beginResetModel();
    }
    for (TaskTreeNode* child : start->Children()) {
        SortByTitle(child);
    }
    QList<TaskTreeNode*> children = start->Children();
    // The sort is stable, so titles equal ignoring case keep their order. Job nodes from AddTask
    // have empty titles, so the newest-first order of jobs holds.
    std::stable_sort(children.begin(), children.end(), [](const TaskTreeNode* a, const TaskTreeNode* b) {
        return QString::compare(a->record.m_strTitle, b->record.m_strTitle, Qt::CaseInsensitive) < 0;
    });
    start->SetChildren(children);
    if (top) {
        endResetModel();
        // The reset can undo hiding, so the empty jobs are hidden again.
        HideEmptyTasks();
    }
    return kOk;
}

int TaskTreeModel::GetAllNodes(TaskTreeNode* node, QList<TaskTreeNode*>& nodes) const
{
    const TaskTreeNode* start = node != nullptr ? node : m_pRoot;
    for (TaskTreeNode* child : start->Children()) {
        // Preorder, without the start node; nodes are appended to whatever the list already holds.
        nodes.append(child);
        GetAllNodes(child, nodes);
    }
    return kOk;
}

bool TaskTreeModel::IsTopLevel(const TaskTreeNode* node) const
{
    return node != nullptr && node->Parent() == m_pRoot;
}

int TaskTreeModel::AddEmptyChildren(const QList<CTaskItemBean>& items, TaskTreeNode* node)
{
    TaskTreeNode* target = node != nullptr ? node : m_pRoot;
    for (int i = 0; i < items.size(); ++i) {
        // Only the item count is used: each new node is empty and takes the target's row kind, and
        // the count is returned.
        target->AppendChild(new TaskTreeNode(target, target->GetRowKind()));
    }
    return items.size();
}

QModelIndex TaskTreeModel::IndexOf(TaskTreeNode* node) const
{
    if (node == nullptr || node == m_pRoot) {
        return QModelIndex();
    }
    // The row is the node's current position under its parent, in column 0.
    return createIndex(node->Row(), 0, node);
}
