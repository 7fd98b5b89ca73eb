#pragma once

#include "gui/common/model_ex.h"

#include <QList>
#include <QPair>
#include <QString>

// The week grid's rows: a name (day name or extra day's date) and an empty time-line text. The rows
// belong to the editor; the model only reads them.
class PlanModel : public ModelEx
{
    Q_OBJECT

public:
    using Rows = QList<QPair<QString, QString>>;

    explicit PlanModel(const Rows* rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const Rows* m_pRows;
};
