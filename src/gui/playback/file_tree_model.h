#pragma once

#include "gui/playback/file_item_bean.h"
#include "records/api_data_record.h"

#include "gui/common/check_tree_model.h"

#include <QList>
#include <QPointer>

#include <memory>

class FileTreeDelegate;
class FileTreeNode;
class QTreeView;

// Instantiated where FileTreeNode is complete.
extern template class NodeTreeModel<FileTreeNode>;
extern template class CheckTreeModel<FileTreeNode>;

// The recording list: camera rows at the top level, one row per recording under each, five columns
// (start time, duration, type, download, filler). It serves one view, on which it installs its
// FileTreeDelegate, and reads the view's hidden rows when it checks. Builders add nodes with AddNode,
// then call Refresh. GUI thread only.
class FileTreeModel : public CheckTreeModel<FileTreeNode>
{
    Q_OBJECT

public:
    static constexpr int kColumns = 5;
    static constexpr int kDownloadColumn = 3;

    FileTreeModel(QTreeView* view, QObject* parent = nullptr);
    ~FileTreeModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Column 0: the check state (an int) and, as the user role, whether the row plays; the display
    // texts of every column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Check-state changes of column 0 only, carried to the visible children and back to the parent;
    // emits check_changed once. Always true.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new node under parent (null: the root) with a copy of the pattern's item; announces nothing.
    // Null without a pattern.
    FileTreeNode* AddNode(const FileTreeNode* pattern, FileTreeNode* parent);
    // Removes every camera row with its recordings.
    void Clear();
    // Resets the model, then hides the camera rows without recordings.
    void Refresh();
    void HideEmptyCameras();
    void SetMode(int mode);
    int GetMode() const;
    // The recording shown as playing; the owner repaints the view.
    void SetCurrentRecord(const CRecordBean& record) { m_oCurrent = record; }
    const CRecordBean& GetCurrentRecord() const { return m_oCurrent; }

    // As many new empty nodes under parent (null: the root) as the list has entries; their count.
    int AddEmptyNodes(const QList<CFileItemBean>& items, FileTreeNode* parent);
    // Every node below from (null: the root), depth first, a node before its children. 0, or -2
    // without an out list.
    int GetAllNodes(FileTreeNode* from, QList<FileTreeNode*>* out) const;
    bool IsTopLevel(const FileTreeNode* node) const;

    // The node of one of this model's indexes; null otherwise.
    FileTreeNode* GetNode(const QModelIndex& index) const { return NodeAt(index); }
    FileTreeNode* GetRoot() const { return m_pRoot.get(); }
    FileTreeDelegate* GetDelegate() const { return m_pDelegate; }

Q_SIGNALS:
    void check_changed();

protected:
    FileTreeNode* RootNode() const override { return m_pRoot.get(); }
    bool IsRowHidden(int row, const QModelIndex& parent) const override;
    // A row with children is checked when every visible child is; a recording by its own flag.
    bool IsShownChecked(const QModelIndex& index) const override;
    // The node's own flag.
    bool SetOwnCheck(FileTreeNode* node, bool checked) override;

private:
    QPointer<QTreeView> m_pView;
    std::unique_ptr<FileTreeNode> m_pRoot;
    FileTreeDelegate* m_pDelegate;
    CRecordBean m_oCurrent;
};
