/*
 * Implements the tree model. Nodes live under an owned root, and checks are kept in a hash from
 * node to entry number rather than in the nodes, while the view holds visibility. Setting checks
 * walks the tree recursively through the model's indexes. It enters matching rows first, then
 * calls the base's UpdateRowCheck on each row whose children changed, and finally
 * UpdateParentChecks on the starting parent. Removals and resets drop check entries through signal
 * connections. Select, expand, filter and playing-mark walks all go depth first and match values
 * by type and content.
 */
#include "gui/common/tree_model.h"

#include "gui/common/playing_registry.h"
#include "gui/common/tree_item_delegate.h"
#include "gui/common/tree_node.h"

#include <QPair>
#include <QTreeView>
#include <QVector>

#include <algorithm>
#include <memory>

const QString TreeModel::kPlayingMark = QStringLiteral(":/png/playing_sign.png");

namespace {
// Equal values of the same type: an int group id never matches a camera id of equal number.
bool SameValue(const QVariant& a, const QVariant& b)
{
    // The type is compared first, so an int 5 and an unsigned 64-bit 5 never match here.
    return a.userType() == b.userType() && a == b;
}

bool IsCameraId(const QVariant& value)
{
    // Only values stored as unsigned 64-bit count as camera ids; other integer types do not.
    return value.userType() == QMetaType::ULongLong;
}
}  // namespace

// Values as SameValue matches them, camera and group ids by hash, any other type by a list search.
class TreeModel::ValueSet
{
public:
    ValueSet() = default;
    // Repeats collapse: the two sets ignore them, and Insert searches the list before appending
    // any other type.
    explicit ValueSet(const QList<QVariant>& values)
    {
        for (const QVariant& value : values) {
            Insert(value);
        }
    }

    bool Contains(const QVariant& value) const
    {
        // The lookup is dispatched by type, so a value is only ever compared with held values of
        // its own type, just as SameValue would.
        if (IsCameraId(value)) {
            return m_oIds.contains(value.toULongLong());
        }
        if (value.userType() == QMetaType::Int) {
            return m_oInts.contains(value.toInt());
        }
        // Types other than int and unsigned 64-bit fall back to a linear search of the list.
        return std::any_of(m_oOthers.cbegin(), m_oOthers.cend(),
                           [&value](const QVariant& held) { return SameValue(held, value); });
    }

    void Insert(const QVariant& value)
    {
        if (IsCameraId(value)) {
            m_oIds.insert(value.toULongLong());
        } else if (value.userType() == QMetaType::Int) {
            m_oInts.insert(value.toInt());
        } else if (!Contains(value)) {
            m_oOthers.append(value);
        }
    }

private:
    QSet<unsigned long long> m_oIds;
    QSet<int> m_oInts;
    QList<QVariant> m_oOthers;
};

// These explicit instantiations match the extern declarations in the header and are placed here
// because TreeNode is complete in this file.
template class NodeTreeModel<TreeNode>;
template class CheckTreeModel<TreeNode>;

TreeModel::TreeModel(QTreeView* view, bool checkable, QObject* parent)
    : CheckTreeModel(parent),
      m_pView(view),
      m_pRoot(std::make_unique<TreeNode>(nullptr)),
      // A child of the model: it goes with the model, after the view has let go of the model.
      m_pDelegate(new TreeItemDelegate(checkable, this)),
      m_bCheckable(checkable)
{
    // With a null view the delegate is created but not installed. Every view-dependent operation
    // then returns kErrNoView or treats all rows as visible.
    if (view != nullptr) {
        view->setItemDelegate(m_pDelegate);
    }
    // Rows that go, and every row on a reset, lose their checks.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& under, int first, int last) { ForgetRows(under, first, last); });
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_oChecked.clear(); });
}

TreeModel::~TreeModel() = default;

int TreeModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    // The model always has a single column.
    return 1;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* node = GetNode(index);
    if (node == nullptr) {
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        return node->Data(index.column());
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        // The check state is reported for column 0 even when the model is not checkable; flags
        // alone decide whether the user can toggle it.
        return static_cast<int>(IsShownChecked(index) ? Qt::Checked : Qt::Unchecked);
    }
    return QVariant();
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0) {
        // Other roles and other columns report success and change nothing.
        return true;
    }
    bool isNumber = false;
    const int state = value.toInt(&isNumber);
    // toInt must succeed and give exactly Qt::Checked (2) or Qt::Unchecked (0). So
    // Qt::PartiallyChecked (1) is refused, as is any index of another model.
    if (!isNumber || (state != Qt::Checked && state != Qt::Unchecked) || ForeignIndex(index)) {
        return false;
    }
    // An index without a node succeeds with no change and no signal.
    if (GetNode(index) == nullptr) {
        return true;
    }
    CheckSubtree(index, state == Qt::Checked);
    // check_changed is emitted once, after the whole subtree has been set.
    Q_EMIT check_changed();
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Every valid index is enabled and selectable; only column 0 of a checkable model is also
    // user-checkable.
    if (index.column() == 0 && m_bCheckable) {
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

TreeNode* TreeModel::AddNode(const TreeNode* templateNode, TreeNode* parent)
{
    if (templateNode == nullptr) {
        return nullptr;
    }
    // A null parent attaches the node at the top level, under the root.
    TreeNode* owner = parent != nullptr ? parent : m_pRoot.get();
    auto node = std::make_unique<TreeNode>(owner);
    node->SetBean(templateNode->GetBean());
    node->m_oButtons = templateNode->m_oButtons;
    node->m_oHoverIcons = templateNode->m_oHoverIcons;
    node->SetIcon(templateNode->GetIcon());
    node->m_oOverlayIcons = templateNode->m_oOverlayIcons;
    // After AppendChild the unique_ptr gives the node up. No rows-inserted signal is sent, so
    // views learn of new nodes only when Refresh is called.
    owner->AppendChild(node.get());
    return node.release();
}

void TreeModel::Refresh()
{
    // The reset also emits modelAboutToBeReset, whose handler clears every check entry.
    beginResetModel();
    endResetModel();
}

void TreeModel::Clear()
{
    const int count = m_pRoot->ChildCount();
    // An empty model emits no removal signals at all.
    if (count == 0) {
        return;
    }
    // Every row goes: forgetting all checks first leaves the removal nothing to look up.
    m_oChecked.clear();
    beginRemoveRows(QModelIndex(), 0, count - 1);
    // Children are removed from the front until none are left. This happens inside a single
    // removal covering rows 0 to count-1, whose rowsAboutToBeRemoved reaches ForgetRows with an
    // already empty hash.
    while (m_pRoot->HasChildren()) {
        m_pRoot->RemoveChild(m_pRoot->Child(0));
    }
    endRemoveRows();
}

void TreeModel::SetCheckable(bool checkable)
{
    m_bCheckable = checkable;
    // The flag is kept twice, in the model for flags and in the delegate for painting; nothing is
    // repainted here.
    m_pDelegate->SetCheckable(checkable);
}

int TreeModel::FilterByText(const QString& text)
{
    if (m_pView == nullptr) {
        // Without a view there is nowhere to hide rows, so nothing is filtered.
        return kErrNoView;
    }
    FilterChildren(text, QModelIndex());
    // An empty text is contained in every string, so all rows are shown again. The view is
    // expanded only for a non-empty text.
    if (!text.isEmpty()) {
        m_pView->expandAll();
    }
    return kOk;
}

bool TreeModel::FilterChildren(const QString& text, const QModelIndex& parent)
{
    bool shownAny = false;
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        // The descendants first: a row stays when one of them does.
        const bool shownBelow = FilterChildren(text, child);
        // A row stays when its display text matches or any descendant stays. For example, the
        // filter "cam" keeps the group "North" because its child "Cam 3" matches.
        const bool show = shownBelow || data(child).toString().contains(text, Qt::CaseInsensitive);
        m_pView->setRowHidden(row, parent, !show);
        shownAny = shownAny || show;
    }
    return shownAny;
}

int TreeModel::GetAllNodes(TreeNode* from, QList<TreeNode*>* out) const
{
    if (out == nullptr) {
        return kErrBadArgument;
    }
    // A null from walks the whole tree from the root, which itself is not appended.
    const TreeNode* node = from != nullptr ? from : m_pRoot.get();
    for (int row = 0; row < node->ChildCount(); ++row) {
        TreeNode* child = node->Child(row);
        out->append(child);
        // The same list is passed down and never cleared, so out gets existing entries followed by
        // the nodes in preorder.
        GetAllNodes(child, out);
    }
    return kOk;
}

bool TreeModel::IsTopLevel(const TreeNode* node) const
{
    // The root itself is not top level; only its direct children are.
    return node != nullptr && node->GetParent() == m_pRoot.get();
}

QModelIndex TreeModel::FindIndex(const TreeNode* node, const QModelIndex& parent) const
{
    if (node == nullptr || ForeignIndex(parent)) {
        return QModelIndex();
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        // Rows are matched by record equality, not by pointer, so a separate node with equal
        // fields finds the row. Each row is tested before its subtree.
        if (GetNode(child)->GetBean() == node->GetBean()) {
            return child;
        }
        const QModelIndex below = FindIndex(node, child);
        if (below.isValid()) {
            return below;
        }
    }
    return QModelIndex();
}

QVariant TreeModel::GetCurrentValue() const
{
    const TreeNode* node = m_pView != nullptr ? GetNode(m_pView->currentIndex()) : nullptr;
    // No view, no current row, or a current index without a node all give int -1.
    return node != nullptr ? node->GetBean().m_oValue : QVariant(-1);
}

int TreeModel::SelectByValue(const QVariant& value, const QModelIndex& parent)
{
    if (m_pView == nullptr) {
        return kErrNoView;
    }
    if (ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        // A match at this level returns at once and leaves its later siblings unvisited. A match
        // found inside a subtree does not stop the walk at this level.
        if (SameValue(GetNode(child)->GetBean().m_oValue, value)) {
            m_pView->setCurrentIndex(child);
            return kOk;
        }
        SelectByValue(value, child);
    }
    return kOk;
}

int TreeModel::ExpandByValue(const QVariant& value, const QModelIndex& parent)
{
    if (m_pView == nullptr) {
        return kErrNoView;
    }
    if (ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        if (SameValue(GetNode(child)->GetBean().m_oValue, value)) {
            // Every matching row is expanded, not only the first, and a row's own match is handled
            // before its subtree.
            m_pView->expand(child);
        }
        ExpandByValue(value, child);
    }
    return kOk;
}

int TreeModel::GetExpandedValues(QList<QVariant>* out, const QModelIndex& parent) const
{
    if (out == nullptr || ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        const TreeNode* node = GetNode(child);
        // A row counts only when it is both expanded and has children, so a leaf marked expanded
        // never appears.
        if (node->IsExpanded() && node->HasChildren()) {
            out->append(node->GetBean().m_oValue);
        }
        GetExpandedValues(out, child);
    }
    return kOk;
}

int TreeModel::GetCheckedIds(QList<unsigned long long>* out, bool treeOrder) const
{
    if (out == nullptr) {
        return kErrBadArgument;
    }
    // Ids already in out stay first and are not repeated; new ids follow in the order they were
    // checked.
    QSet<unsigned long long> held(out->cbegin(), out->cend());
    for (const TreeNode* node : CheckedInOrder()) {
        // Only rows below the top level: a checked group stands for its cameras.
        if (node->GetParent() == m_pRoot.get()) {
            continue;
        }
        const unsigned long long id = node->GetBean().m_oValue.toULongLong();
        if (!held.contains(id)) {
            held.insert(id);
            out->append(id);
        }
    }
    // With treeOrder, out is rebuilt from held in the order the rows appear in the tree. Ids held
    // but without a camera row, including ids passed in, are dropped.
    if (treeOrder) {
        QList<unsigned long long> ordered;
        QSet<unsigned long long> seen;
        CollectInTreeOrder(QModelIndex(), held, &seen, &ordered);
        *out = ordered;
    }
    return kOk;
}

void TreeModel::CollectInTreeOrder(const QModelIndex& parent, const QSet<unsigned long long>& ids,
                                   QSet<unsigned long long>* seen, QList<unsigned long long>* out) const
{
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        const QVariant& value = GetNode(child)->GetBean().m_oValue;
        const unsigned long long id = value.toULongLong();
        // seen keeps a camera that appears under several groups to one entry.
        if (IsCameraId(value) && ids.contains(id) && !seen->contains(id)) {
            seen->insert(id);
            out->append(id);
        }
        CollectInTreeOrder(child, ids, seen, out);
    }
}

int TreeModel::SetCheckedIds(const QList<unsigned long long>& ids, const QModelIndex& parent)
{
    if (ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    // An empty list clears every entry, also outside parent, and then resets the model.
    if (ids.isEmpty()) {
        m_oChecked.clear();
        Refresh();
        return kOk;
    }
    // From the root, old checks are dropped first. Below a valid parent no entry is cleared, and
    // the listed ids are added to what is already checked.
    if (!parent.isValid()) {
        m_oChecked.clear();
    }
    // The parent and its ancestors are updated only when something changed below it and the
    // parent's own row changed. At the root there is no row to update.
    if (CheckIds(QSet<unsigned long long>(ids.cbegin(), ids.cend()), parent) && parent.isValid() &&
        UpdateRowCheck(parent)) {
        UpdateParentChecks(parent);
    }
    return kOk;
}

bool TreeModel::CheckIds(const QSet<unsigned long long>& ids, const QModelIndex& parent)
{
    bool changed = false;
    bool opened = false;
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        TreeNode* node = GetNode(child);
        const QVariant& value = node->GetBean().m_oValue;
        // Only unsigned 64-bit values are matched, so rows holding an int never match. A listed
        // row counts as changed even if it was already checked.
        if (IsCameraId(value) && ids.contains(value.toULongLong())) {
            SetOwnCheck(node, true);
            changed = true;
            // The parent is expanded at most once, on its first matching child; top-level matches
            // expand nothing.
            if (!opened && parent.isValid() && m_pView != nullptr) {
                m_pView->expand(parent);
                opened = true;
            }
        }
        // A child's row is updated only after its own subtree has been processed, and only when
        // that subtree changed.
        if (CheckIds(ids, child) && UpdateRowCheck(child)) {
            changed = true;
        }
    }
    return changed;
}

int TreeModel::GetCheckedValues(QList<QVariant>* out) const
{
    if (out == nullptr) {
        return kErrBadArgument;
    }
    // Values already in out are loaded into the set first, so they are neither repeated nor
    // reordered.
    ValueSet known(*out);
    for (const TreeNode* node : CheckedInOrder()) {
        const QVariant& value = node->GetBean().m_oValue;
        if (!known.Contains(value)) {
            known.Insert(value);
            out->append(value);
        }
    }
    return kOk;
}

int TreeModel::SetCheckedValues(const QList<QVariant>& values, const QModelIndex& parent)
{
    if (ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    if (values.isEmpty()) {
        // Unlike SetCheckedIds, an empty list keeps the current checks and does not reset the
        // model.
        return kOk;
    }
    if (!parent.isValid()) {
        m_oChecked.clear();
    }
    if (CheckValues(ValueSet(values), parent) && parent.isValid() && UpdateRowCheck(parent)) {
        UpdateParentChecks(parent);
    }
    return kOk;
}

bool TreeModel::CheckValues(const ValueSet& values, const QModelIndex& parent)
{
    bool changed = false;
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        TreeNode* node = GetNode(child);
        // Here, unlike CheckIds, a row already checked does not count as changed, and the parent
        // is not expanded.
        if (values.Contains(node->GetBean().m_oValue) && SetOwnCheck(node, true)) {
            changed = true;
        }
        if (CheckValues(values, child) && UpdateRowCheck(child)) {
            changed = true;
        }
    }
    return changed;
}

int TreeModel::UpdatePlayingMark(const QVariant& value, const QModelIndex& parent)
{
    if (ForeignIndex(parent)) {
        return kErrBadArgument;
    }
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        TreeNode* node = GetNode(child);
        if (SameValue(node->GetBean().m_oValue, value)) {
            // The value's unsigned 64-bit form is the id asked of the playing registry. The mark
            // is added only once, and the row is announced only when the mark was absent.
            if (IsCameraPlaying(value.toULongLong())) {
                if (!node->m_oOverlayIcons.contains(kPlayingMark)) {
                    node->m_oOverlayIcons.append(kPlayingMark);
                    AnnounceRow(child);
                }
            } else {
                // When not playing, the mark is removed and the row announced even if it had no
                // mark.
                node->m_oOverlayIcons.removeAll(kPlayingMark);
                AnnounceRow(child);
            }
        }
        UpdatePlayingMark(value, child);
    }
    return kOk;
}

QTreeView* TreeModel::GetView() const
{
    // m_pView is a QPointer, so this is null once the view has been destroyed.
    return m_pView.data();
}

bool TreeModel::IsRowHidden(int row, const QModelIndex& parent) const
{
    // Without a view, every row counts as visible.
    return m_pView != nullptr && m_pView->isRowHidden(row, parent);
}

bool TreeModel::ForeignIndex(const QModelIndex& index) const
{
    // Invalid indexes are not foreign: they stand for the root in every walk.
    return index.isValid() && index.model() != this;
}

bool TreeModel::IsShownChecked(const QModelIndex& index) const
{
    const TreeNode* node = GetNode(index);
    if (node == nullptr) {
        return false;
    }
    // For example, a group with three visible children shows checked only when all three do. A
    // group whose children are all filtered out shows its own entry, as a leaf does.
    if (node->HasChildren() && !AllChildrenHidden(index)) {
        return AllVisibleChildrenChecked(index);
    }
    return m_oChecked.contains(node);
}

bool TreeModel::AllChildrenHidden(const QModelIndex& index) const
{
    const TreeNode* node = GetNode(index);
    if (node == nullptr || !node->HasChildren()) {
        // A leaf never counts as all hidden, so IsShownChecked falls back to its own entry either
        // way.
        return false;
    }
    for (int row = 0; row < node->ChildCount(); ++row) {
        if (!IsRowHidden(row, index)) {
            return false;
        }
    }
    return true;
}

bool TreeModel::SetOwnCheck(TreeNode* node, bool checked)
{
    // Entering a node already checked, or removing one that is absent, returns false and keeps the
    // existing entry number.
    if (node == nullptr || m_oChecked.contains(node) == checked) {
        return false;
    }
    if (checked) {
        // Each new entry takes the next number, so a node checked again after unchecking moves
        // later in CheckedInOrder.
        m_oChecked.insert(node, m_nNextEntry++);
    } else {
        m_oChecked.remove(node);
    }
    return true;
}

QList<const TreeNode*> TreeModel::CheckedInOrder() const
{
    QVector<QPair<quint64, const TreeNode*>> entries;
    entries.reserve(m_oChecked.size());
    for (auto it = m_oChecked.cbegin(); it != m_oChecked.cend(); ++it) {
        entries.append(qMakePair(it.value(), it.key()));
    }
    // Pairs sort by entry number first, and each entry gets its own number, so the result follows
    // check order.
    std::sort(entries.begin(), entries.end());
    QList<const TreeNode*> nodes;
    nodes.reserve(entries.size());
    for (const auto& entry : entries) {
        nodes.append(entry.second);
    }
    return nodes;
}

void TreeModel::ForgetRows(const QModelIndex& parent, int first, int last)
{
    // This runs from rowsAboutToBeRemoved, while the rows and their nodes still exist.
    if (m_oChecked.isEmpty()) {
        return;
    }
    for (int row = first; row <= last; ++row) {
        TreeNode* node = GetNode(index(row, 0, parent));
        if (node == nullptr) {
            continue;
        }
        // The removed row and its whole subtree all lose their entries.
        QList<TreeNode*> gone{node};
        GetAllNodes(node, &gone);
        for (const TreeNode* each : gone) {
            m_oChecked.remove(each);
        }
    }
}
