#pragma once

#include "gui/common/model_ex.h"

#include <QList>

class CGroupBean;
class TableViewEx;

// The group list's table: one column with each group's name, read in place from the page's list (the
// page owns it and keeps the default group's translated name in it). No check column; nothing is
// edited through the model.
class GroupModelEx : public ModelEx
{
    Q_OBJECT

public:
    GroupModelEx(TableViewEx* view, QList<CGroupBean>* groups, QObject* parent = nullptr);
    ~GroupModelEx() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stores nothing; true for a valid index.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QList<CGroupBean>* m_pGroups;
};
