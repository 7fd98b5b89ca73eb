/*
 * Adapts a tree of FileTreeNode objects to Qt's item model through CheckTreeModel. Camera nodes
 * hang under an invisible root that the model owns, and recordings hang under the cameras. AddNode
 * and AddEmptyNodes build the tree without telling any view, so Refresh must follow to reset the
 * view and hide cameras left empty. Each node keeps its own check flag. setData hands a column-0
 * change to CheckSubtree, and data works out a parent's box from its visible children, asking the
 * attached view which rows it hides. The delegate is made here and installed on the view, and it
 * also holds the mode.
 */
#include "gui/playback/file_tree_model.h"

#include "gui/playback/file_tree_delegate.h"
#include "gui/playback/file_tree_node.h"

#include <QTreeView>

// Every other file that includes the header sees these only through its extern declarations and so
// does not instantiate the two templates itself.
template class NodeTreeModel<FileTreeNode>;
template class CheckTreeModel<FileTreeNode>;

FileTreeModel::FileTreeModel(QTreeView* view, QObject* parent)
    : CheckTreeModel(parent),
      m_pView(view),
      m_pRoot(std::make_unique<FileTreeNode>(nullptr)),
      // A child of the model: it goes with the model; the view only keeps a guarded pointer.
      m_pDelegate(new FileTreeDelegate(view, this))
{
    // Without a view the delegate still exists, so SetMode and GetMode keep working, but nothing
    // paints with it, and HideEmptyCameras and IsRowHidden then do nothing.
    if (view != nullptr) {
        view->setItemDelegate(m_pDelegate);
    }
}

FileTreeModel::~FileTreeModel() = default;

int FileTreeModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    return kColumns;
}

QVariant FileTreeModel::data(const QModelIndex& index, int role) const
{
    const FileTreeNode* node = GetNode(index);
    if (node == nullptr) {
        return QVariant();
    }
    if (role == Qt::UserRole && index.column() == 0) {
        // A camera row carries a default record, which is not a recording that can play.
        return !node->IsCamera() && node->GetItem().m_record == m_oCurrent;
    }
    // The state is reported as an int, Qt::Checked being 2 and Qt::Unchecked 0; a partial state is
    // never returned, even when only some children are checked.
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return static_cast<int>(IsShownChecked(index) ? Qt::Checked : Qt::Unchecked);
    }
    if (role == Qt::DisplayRole) {
        return node->GetColumnData(index.column());
    }
    return QVariant();
}

bool FileTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An index of another model gives a null node here, so it is ignored like any other role or
    // column.
    if (GetNode(index) == nullptr || role != Qt::CheckStateRole || index.column() != 0) {
        return true;
    }
    const int state = value.toInt();
    // A partially checked value (Qt::PartiallyChecked, 1) stops here, so only a full check or a
    // full uncheck is ever applied.
    if (state != Qt::Checked && state != Qt::Unchecked) {
        return true;
    }
    // The whole subtree is settled before check_changed goes out, so listeners read final states.
    CheckSubtree(index, state == Qt::Checked);
    Q_EMIT check_changed();
    return true;
}

Qt::ItemFlags FileTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // No ItemIsEditable: the only change a user makes is the column-0 box, through setData.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) {
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

FileTreeNode* FileTreeModel::AddNode(const FileTreeNode* pattern, FileTreeNode* parent)
{
    if (pattern == nullptr) {
        return nullptr;
    }
    FileTreeNode* under = parent != nullptr ? parent : m_pRoot.get();
    // Only the item is copied from the pattern: the new node starts unchecked, collapsed and
    // without download hover, and the pattern's children are not copied.
    auto* node = new FileTreeNode(under);
    node->SetItem(pattern->GetItem());
    // No beginInsertRows here, so an attached view learns of the node only at the next Refresh.
    under->AppendChild(node);
    return node;
}

void FileTreeModel::Clear()
{
    const int count = m_pRoot->ChildCount();
    if (count == 0) {
        return;
    }
    // One removal notice covers every top-level row; RemoveChild deletes each camera node, and its
    // destructor deletes that camera's recordings.
    beginRemoveRows(QModelIndex(), 0, count - 1);
    // Always taking row 0 until none is left means no index shifts under the loop.
    while (m_pRoot->HasChildren()) {
        m_pRoot->RemoveChild(m_pRoot->Child(0));
    }
    endRemoveRows();
}

void FileTreeModel::Refresh()
{
    // An empty reset pair makes the view drop its indexes and read the whole tree built since the
    // last reset.
    beginResetModel();
    endResetModel();
    // Hiding must come after the reset: resetting a QTreeView clears its hidden rows.
    HideEmptyCameras();
}

void FileTreeModel::HideEmptyCameras()
{
    // The guarded pointer turns null once the view is destroyed, and a view showing another model
    // has rows that are not these.
    if (m_pView == nullptr || m_pView->model() != this) {
        return;
    }
    for (int row = 0; row < m_pRoot->ChildCount(); ++row) {
        // This also unhides a camera that has recordings again, so calling it after new recordings
        // arrive shows the camera once more.
        m_pView->setRowHidden(row, QModelIndex(), !m_pRoot->Child(row)->HasChildren());
    }
}

void FileTreeModel::SetMode(int mode)
{
    // The mode lives only in the delegate, so the painting and the model read the same value.
    m_pDelegate->SetMode(mode);
}

int FileTreeModel::GetMode() const
{
    return m_pDelegate->GetMode();
}

int FileTreeModel::AddEmptyNodes(const QList<CFileItemBean>& items, FileTreeNode* parent)
{
    // The list's entries are not copied: each new node keeps a default-constructed item, and no
    // view is told of the nodes.
    FileTreeNode* under = parent != nullptr ? parent : m_pRoot.get();
    for (int i = 0; i < items.size(); ++i) {
        under->AppendChild(new FileTreeNode(under));
    }
    return items.size();
}

// Each recursive call appends a child's whole subtree right after the child, which gives the
// pre-order; the inner calls' return values are unused, since they always pass a list.
int FileTreeModel::GetAllNodes(FileTreeNode* from, QList<FileTreeNode*>* out) const
{
    if (out == nullptr) {
        return -2;
    }
    const FileTreeNode* start = from != nullptr ? from : m_pRoot.get();
    for (int row = 0; row < start->ChildCount(); ++row) {
        FileTreeNode* child = start->Child(row);
        out->append(child);
        GetAllNodes(child, out);
    }
    return 0;
}

bool FileTreeModel::IsTopLevel(const FileTreeNode* node) const
{
    // Camera rows are exactly the root's children; the root itself, whose parent is null, is not
    // top level.
    return node != nullptr && node->GetParent() == m_pRoot.get();
}

bool FileTreeModel::IsRowHidden(int row, const QModelIndex& parent) const
{
    // With no view, or a view on another model, every row counts as visible, so a parent's box
    // then depends on all of its children.
    return m_pView != nullptr && m_pView->model() == this && m_pView->isRowHidden(row, parent);
}

bool FileTreeModel::IsShownChecked(const QModelIndex& index) const
{
    const FileTreeNode* node = GetNode(index);
    if (node == nullptr) {
        return false;
    }
    // A camera without recordings shows its own flag rather than counting as checked because it
    // has no children.
    return node->HasChildren() ? AllVisibleChildrenChecked(index) : node->IsChecked();
}

bool FileTreeModel::SetOwnCheck(FileTreeNode* node, bool checked)
{
    // False when the flag already has that value, true after changing it.
    if (node->IsChecked() == checked) {
        return false;
    }
    node->SetChecked(checked);
    return true;
}
