#pragma once

#include "gui/playback/task_item_bean.h"

#include <QAbstractItemModel>
#include <QList>

class TaskTreeNode;
class TaskTreeViewEx;
class UpgradeDelegate;

// The "Batch Configuration" tree: one row per job (newest on top), one child per target. One column.
// Jobs without targets stay hidden in the view. The model installs its UpgradeDelegate on the view
// and never deletes it (the view's owner does).
class TaskTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;

    explicit TaskTreeModel(TaskTreeViewEx* view, QObject* parent = nullptr);
    ~TaskTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Announces rows without making nodes: AddTask makes them.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // False, with nothing removed, unless the whole range exists under a node.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // A job node on top with one child per item, in order; the caller refreshes.
    TaskTreeNode* AddTask(int taskId, const QList<CTaskItemBean>& items, int kind);
    // Depth first from the children of parent (the top for an invalid one): the first node with the
    // task id of node; invalid when none or for null.
    QModelIndex FindIndex(const TaskTreeNode* node, const QModelIndex& parent = QModelIndex()) const;
    // Resets the model and hides the empty jobs again.
    int Refresh();
    int HideEmptyTasks();

    int FilterByText(const QString& text);
    int Clear();
    int SortByTitle(TaskTreeNode* node = nullptr);
    int GetAllNodes(TaskTreeNode* node, QList<TaskTreeNode*>& nodes) const;
    bool IsTopLevel(const TaskTreeNode* node) const;
    int AddEmptyChildren(const QList<CTaskItemBean>& items, TaskTreeNode* node = nullptr);

    TaskTreeNode* GetRoot() const { return m_pRoot; }
    TaskTreeNode* NodeOf(const QModelIndex& index) const;
    UpgradeDelegate* GetDelegate() const { return m_pDelegate; }
    // The node's index now; invalid for null and the root.
    QModelIndex IndexOf(TaskTreeNode* node) const;
    static QString DisplayText(const CTaskItemBean& record);

private:
    bool FilterNode(TaskTreeNode* node, const QModelIndex& index, const QString& text);

    TaskTreeViewEx* m_pView;
    UpgradeDelegate* m_pDelegate;
    TaskTreeNode* m_pRoot;
};
