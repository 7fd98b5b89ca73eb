/*
 * Presents the page's log rows as a three-column table model that reads through a pointer to the
 * page's own list, so it always shows what that list holds when the view asks. Display text comes
 * from the row fields and LogText, and other roles fall back to ModelEx. A position change
 * signalled by ModelEx swaps two rows of that same list.
 */
#include "gui/users/log_model.h"

#include "gui/common/table_view_ex.h"
#include "gui/users/log_text.h"
#include "records/api_data_tables.h"

LogModel::LogModel(TableViewEx* view, QList<CLogBean>* rows, QObject* parent) : ModelEx(view, parent), m_pRows(rows)
{
    SetCheckable(false);
    SetHeaderTexts(QStringList{tr("Log Time"), tr("Username"), tr("Log Description")});
    // Direct connection: the list is swapped inside the emit, before ModelEx carries on with the
    // change.
    connect(this, &ModelEx::changePos, this, &LogModel::OnChangePos, Qt::DirectConnection);
}

LogModel::~LogModel() = default;

int LogModel::rowCount(const QModelIndex& /*parent*/) const
{
    return m_pRows == nullptr ? 0 : m_pRows->size();
}

int LogModel::columnCount(const QModelIndex& /*parent*/) const
{
    return kColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_pRows == nullptr || index.row() >= m_pRows->size()) {
        return QVariant();
    }
    if (role != Qt::DisplayRole) {
        return ModelEx::data(index, role);
    }
    const CLogBean& row = m_pRows->at(index.row());
    switch (index.column()) {
        case kTimeColumn:
            return QString::fromStdString(row.m_strTime);
        case kUserColumn:
            return QString::fromStdString(row.m_strUser);
        case kDescriptionColumn:
            return LogText::TableText(row);
        default:
            return QVariant();
    }
}

bool LogModel::setData(const QModelIndex& index, const QVariant& /*value*/, int /*role*/)
{
    // Any valid index is accepted, but nothing is stored; the rows stay as the page holds them.
    return index.isValid();
}

void LogModel::OnChangePos(int first, int second)
{
    // A negative or out-of-range position leaves the list untouched.
    if (m_pRows == nullptr || first < 0 || second < 0 || first >= m_pRows->size() || second >= m_pRows->size()) {
        return;
    }
    m_pRows->swapItemsAt(first, second);
}
