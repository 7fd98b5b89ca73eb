#pragma once

#include "gui/common/model_ex.h"
#include "records/api_data_misc.h"

#include <QList>

// The rows of the custom layout dialog's list: the layout icon's column, the name and the window
// count of each stored layout, in the order of the dialog's list, which it reads but never changes.
class CSplitListModelEx : public ModelEx
{
    Q_OBJECT

public:
    static constexpr int kIconColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kCountColumn = 2;
    static constexpr int kColumns = 3;
    static constexpr int kErrBadRow = 2;

    CSplitListModelEx(TableViewEx* view, const QList<CCustomSplitInfo>* layouts);
    ~CSplitListModelEx() override;

    // The layout id of a row; kErrBadRow for a row outside the list.
    int GetSplitId(int row, int& id) const;
    // The row of a layout id, -1 when no row has it.
    int RowOf(int id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const QList<CCustomSplitInfo>* m_pLayouts;
};
