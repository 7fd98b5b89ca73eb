#pragma once

#include "gui/common/model_ex.h"

#include <QList>

class CLogBean;
class TableViewEx;

// The operation log table: time, user and description of the page's rows (read in place; the page
// owns them), without check boxes. Sorting swaps the page's rows.
class LogModel : public ModelEx
{
    Q_OBJECT

public:
    enum Column { kTimeColumn = 0, kUserColumn, kDescriptionColumn, kColumnCount };

    LogModel(TableViewEx* view, QList<CLogBean>* rows, QObject* parent = nullptr);
    ~LogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public Q_SLOTS:
    void OnChangePos(int first, int second);

private:
    QList<CLogBean>* m_pRows;
};
