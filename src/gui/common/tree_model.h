#pragma once

#include "gui/common/check_tree_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

class QTreeView;
class TreeItemDelegate;
class TreeNode;

// Instantiated where TreeNode is complete.
extern template class NodeTreeModel<TreeNode>;
extern template class CheckTreeModel<TreeNode>;

// The one-column model behind every device, group and camera tree. It serves one view: it installs its
// own TreeItemDelegate there, and it reads the view's hidden rows for filtering and checking, so
// visibility lives in the view and the tree in the model. Builders add nodes with AddNode and then
// call Refresh. GUI thread only.
class TreeModel : public CheckTreeModel<TreeNode>
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrNoView = -1;       // the view is gone
    static constexpr int kErrBadArgument = -2;  // an index of another model, or no out list; nothing changed

    // The image the playing-mark refresh adds to and removes from a camera's overlay icons.
    static const QString kPlayingMark;

    // Installs the delegate on the view, which keeps it as long as the model lives; does not call
    // setModel on the view: the builder does.
    TreeModel(QTreeView* view, bool checkable, QObject* parent = nullptr);
    ~TreeModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display text, and for column 0 the check state (also when not checkable).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Check-state changes only, with propagation to the visible children; emits check_changed once.
    // Other roles change nothing and still succeed; a check value other than checked or unchecked is
    // refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new node under parent (null: the root) with copies of the template's record, buttons, hover
    // icons, icon and overlay icons; announces nothing. Null without a template.
    TreeNode* AddNode(const TreeNode* templateNode, TreeNode* parent);
    // Resets the model; as after any reset, no row stays checked.
    void Refresh();
    // Removes every row and forgets the checked rows; an empty model is left as it is.
    void Clear();
    void SetCheckable(bool checkable);
    bool IsCheckable() const { return m_bCheckable; }

    // Shows the rows whose text, or a descendant's, contains text (case-insensitive) and hides the
    // others; a non-empty text expands the whole view.
    int FilterByText(const QString& text);
    // Every node below from (null: the root), depth first, a node before its subtree.
    int GetAllNodes(TreeNode* from, QList<TreeNode*>* out) const;
    bool IsTopLevel(const TreeNode* node) const;
    // The first row, depth first, whose record equals the node's record.
    QModelIndex FindIndex(const TreeNode* node, const QModelIndex& parent = QModelIndex()) const;
    // The value of the view's current row; int -1 without one.
    QVariant GetCurrentValue() const;
    // Values match when equal and of the same type.
    int SelectByValue(const QVariant& value, const QModelIndex& parent = QModelIndex());
    int ExpandByValue(const QVariant& value, const QModelIndex& parent = QModelIndex());
    // Values of the expanded rows with children, depth first.
    int GetExpandedValues(QList<QVariant>* out, const QModelIndex& parent = QModelIndex()) const;

    // The checked rows below the top level (cameras), each id once; in tree order when asked.
    int GetCheckedIds(QList<unsigned long long>* out, bool treeOrder) const;
    // Checks exactly the rows with these unsigned 64-bit values and opens their parents; an empty list
    // unchecks everything and resets the model.
    int SetCheckedIds(const QList<unsigned long long>& ids, const QModelIndex& parent = QModelIndex());
    // Values of the checked rows, groups included, each once.
    int GetCheckedValues(QList<QVariant>* out) const;
    // Checks exactly the rows whose value (and its type) is listed; an empty list changes nothing.
    int SetCheckedValues(const QList<QVariant>& values, const QModelIndex& parent = QModelIndex());

    // Adds or removes the playing mark of every row with this value, as the playing-camera registry
    // says.
    int UpdatePlayingMark(const QVariant& value, const QModelIndex& parent = QModelIndex());

    // The node of one of this model's indexes; null otherwise.
    TreeNode* GetNode(const QModelIndex& index) const { return NodeAt(index); }
    TreeNode* GetRoot() const { return m_pRoot.get(); }
    QTreeView* GetView() const;
    TreeItemDelegate* GetDelegate() const { return m_pDelegate; }

Q_SIGNALS:
    void check_changed();

protected:
    TreeNode* RootNode() const override { return m_pRoot.get(); }
    bool IsRowHidden(int row, const QModelIndex& parent) const override;
    // A row whose children are not all hidden shows whether all its visible children are checked; any
    // other row its own entry.
    bool IsShownChecked(const QModelIndex& index) const override;
    // Enters or takes out the node's own entry.
    bool SetOwnCheck(TreeNode* node, bool checked) override;

private:
    class ValueSet;

    bool ForeignIndex(const QModelIndex& index) const;
    bool AllChildrenHidden(const QModelIndex& index) const;
    bool FilterChildren(const QString& text, const QModelIndex& parent);
    void CollectInTreeOrder(const QModelIndex& parent, const QSet<unsigned long long>& ids,
                            QSet<unsigned long long>* seen, QList<unsigned long long>* out) const;
    // Both enter the listed rows below parent and bring each row with a changed child in line once,
    // after its children; whether an entry of parent's children changed.
    bool CheckIds(const QSet<unsigned long long>& ids, const QModelIndex& parent);
    bool CheckValues(const ValueSet& values, const QModelIndex& parent);
    // The checked nodes in the order they were entered.
    QList<const TreeNode*> CheckedInOrder() const;
    // Rows that go take their entries with them.
    void ForgetRows(const QModelIndex& parent, int first, int last);

    QPointer<QTreeView> m_pView;
    std::unique_ptr<TreeNode> m_pRoot;
    TreeItemDelegate* m_pDelegate;
    bool m_bCheckable;
    // The checked rows with the order of their entry; a hash, so that propagation looks rows up in
    // constant time.
    QHash<const TreeNode*, quint64> m_oChecked;
    quint64 m_nNextEntry = 0;
};
