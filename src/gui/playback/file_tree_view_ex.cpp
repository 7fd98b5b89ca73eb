/*
 * Extends QTreeView for the recording list. The constructor installs the custom header and turns
 * on mouse tracking, so move events arrive without a pressed button. Every node lookup goes
 * through NodeAt, which accepts only indexes of a FileTreeModel. The expanded and collapsed
 * signals write the view's state into the nodes, and mouse moves set the download-hover flag that
 * the delegate reads when it paints.
 */
#include "gui/playback/file_tree_view_ex.h"

#include "gui/playback/file_tree_model.h"
#include "gui/playback/file_tree_node.h"
#include "gui/playback/file_tree_view_header.h"

#include <QMouseEvent>
#include <QToolTip>

FileTreeViewEx::FileTreeViewEx(QWidget* parent) : QTreeView(parent), m_pHeader(new FileTreeViewHeader(this))
{
    // No cell opens an editor; check boxes still toggle through the delegate's editorEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    connect(this, &QTreeView::collapsed, this, &FileTreeViewEx::on_collapsed);
    connect(this, &QTreeView::expanded, this, &FileTreeViewEx::on_expanded);
    setHeader(m_pHeader);
}

FileTreeViewEx::~FileTreeViewEx() = default;

FileTreeNode* FileTreeViewEx::NodeAt(const QModelIndex& index) const
{
    // qobject_cast yields null for a model of another type, and for an invalid index, which has no
    // model.
    const auto* tree = qobject_cast<const FileTreeModel*>(index.model());
    return tree != nullptr ? tree->GetNode(index) : static_cast<FileTreeNode*>(nullptr);
}

FileTreeNode* FileTreeViewEx::GetCurrentNode() const
{
    return NodeAt(currentIndex());
}

void FileTreeViewEx::on_collapsed(const QModelIndex& index)
{
    if (FileTreeNode* node = NodeAt(index)) {
        node->SetExpanded(false);
    }
}

void FileTreeViewEx::on_expanded(const QModelIndex& index)
{
    if (FileTreeNode* node = NodeAt(index)) {
        node->SetExpanded(true);
    }
}

void FileTreeViewEx::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // A press on a valid index with no node behind it is swallowed, so neither the selection nor
    // the current index moves onto such a row.
    if (index.isValid() && NodeAt(index) == nullptr) {
        return;
    }
    QTreeView::mousePressEvent(event);
}

void FileTreeViewEx::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (FileTreeNode* node = NodeAt(index)) {
        // The download column is live only in mode 1; in every other mode, and on other cells, the
        // hover flag is cleared.
        if (index.column() == FileTreeModel::kDownloadColumn && m_nMode == 1) {
            QToolTip::showText(event->globalPos(), tr("Download"));
            node->SetDownloadHover(0);
            // This is the view's own dataChanged slot, called directly to repaint this one cell
            // with the highlight; the model emits nothing.
            dataChanged(index, index);
        } else {
            node->SetDownloadHover(-1);
        }
    }
    QTreeView::mouseMoveEvent(event);
}
