/*
 * Serves the page's user list to the table as three columns read straight from the list the page
 * owns. Checks are held by user id in m_oChecked rather than by row. Sorting in the view becomes
 * swaps of the page's list through OnChangePos, so a row number indexes the same user in both the
 * view and the list. CheckedShown and ToggleCheckAll look at which rows the view shows, so
 * filtered-out users are neither acted on nor checked.
 */
#include "gui/users/user_model.h"

#include "gui/common/table_view_ex.h"
#include "gui/users/user_rules.h"
#include "records/api_data_user.h"

UserModel::UserModel(TableViewEx* view, QList<CUserBean>* users, QObject* parent)
    : ModelEx(view, parent), m_pUsers(users)
{
    SetHeaderTexts(QStringList{QStringLiteral("\u221A"), tr("Username"), tr("User Level")});
    // Direct, so the page's list is already swapped when the emit returns and the next read of a
    // row sees the moved user.
    connect(this, &ModelEx::changePos, this, &UserModel::OnChangePos, Qt::DirectConnection);
}

UserModel::~UserModel() = default;

int UserModel::rowCount(const QModelIndex& parent) const
{
    // A null list gives no rows, as does any child index, since the table is flat.
    return parent.isValid() || m_pUsers == nullptr ? 0 : m_pUsers->size();
}

int UserModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant UserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_pUsers == nullptr || index.row() >= m_pUsers->size()) {
        return QVariant();
    }
    const CUserBean& user = m_pUsers->at(index.row());
    // The state comes from the id set, so a check stays with its user when rows are swapped or the
    // filter changes.
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        return m_oChecked.IsChecked(user.m_nUserId) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case kCheckColumn:
                // The check column shows only its box, no text.
                return QString();
            case kNameColumn:
                return QString::fromStdString(user.m_strName);
            case kLevelColumn:
                return UserRules::LevelText(user.m_nLevel);
            default:
                return QVariant();
        }
    }
    // Every other role is left to ModelEx.
    return ModelEx::data(index, role);
}

bool UserModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || m_pUsers == nullptr || index.row() >= m_pUsers->size()) {
        return false;
    }
    if (role == Qt::CheckStateRole && index.column() == kCheckColumn) {
        const int id = m_pUsers->at(index.row()).m_nUserId;
        const int state = value.toInt();
        // Only the two full states are stored; a partial state or any other value changes nothing.
        if (state == Qt::Unchecked || state == Qt::Checked) {
            m_oChecked.SetChecked(id, state == Qt::Checked);
            Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        }
    }
    return true;
}

QList<int> UserModel::CheckedShown() const
{
    QList<int> shown;
    // Rows past the end of the list are skipped; Among then keeps those shown ids that are
    // checked.
    for (const int row : ShownRows()) {
        if (m_pUsers != nullptr && row < m_pUsers->size()) {
            shown.append(m_pUsers->at(row).m_nUserId);
        }
    }
    return m_oChecked.Among(shown);
}

void UserModel::ToggleCheckAll()
{
    // Compares against all users, not the shown ones. With 5 users all checked, the checks are
    // cleared and stay empty. With 3 of 5 checked and 2 rows hidden, the checks are cleared and
    // the 3 shown rows are checked.
    const int checked = m_oChecked.Count();
    const int users = m_pUsers == nullptr ? 0 : m_pUsers->size();
    m_oChecked.Clear();
    if (checked != users) {
        const TableViewEx* view = GetView();
        for (int row = 0; row < users; ++row) {
            // Without a view every row counts as shown.
            if (view == nullptr || !view->isRowHidden(row)) {
                m_oChecked.Check(m_pUsers->at(row).m_nUserId);
            }
        }
    }
    RefreshAll();
}

void UserModel::OnChangePos(int first, int second)
{
    // Either index negative or past the end leaves the list untouched.
    if (m_pUsers == nullptr || first < 0 || second < 0 || first >= m_pUsers->size() || second >= m_pUsers->size()) {
        return;
    }
    m_pUsers->swapItemsAt(first, second);
}
