/*
 * Shows the editor's row list as a flat two-column table: column 0 holds each row's name and
 * column 1 its second text. Writes to any valid index report success but store nothing.
 */
#include "gui/recplan/plan_model.h"

PlanModel::PlanModel(const Rows* rows) : ModelEx(nullptr, nullptr), m_pRows(rows)
{
    SetHeaderTexts({QString(QLatin1String("")), QString(QLatin1String(""))});
}

int PlanModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_pRows == nullptr ? 0 : m_pRows->size();
}

int PlanModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PlanModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return ModelEx::data(index, role);
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (index.column() == 0)
        return m_pRows->at(index.row()).first;
    if (index.column() == 1)
        return m_pRows->at(index.row()).second;
    return QVariant();
}

// The rows are held through a const pointer, so an edit can only be acknowledged, never kept.
bool PlanModel::setData(const QModelIndex& index, const QVariant&, int)
{
    return index.isValid();
}
