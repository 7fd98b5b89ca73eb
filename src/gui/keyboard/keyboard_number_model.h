#pragma once

#include "gui/common/id_check_rows.h"
#include "gui/common/model_ex.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class TableViewEx;

// The base of the keyboard numbering tables over the panel's entries (CNetKBCameraInfo or
// CNetKBChannelInfo, read in place; the panel owns them): check column 0 and the keyboard number in
// column 1, checks kept by keyboard number so they follow an entry through sorting and reloads, the
// table's text colour. The subclass names the further columns' texts.
template <class Entry>
class KeyboardNumberModel : public IdCheckModelEx<Entry>
{
public:
    static constexpr int kCheckColumn = 0;
    static constexpr int kNumberColumn = 1;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_nColumns;
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= this->rowCount() || index.column() >= m_nColumns) {
            return QVariant();
        }
        const Entry& entry = this->m_oRows.At(index.row());
        switch (role) {
            case Qt::DisplayRole:
                if (index.column() == kCheckColumn) {
                    return QString();
                }
                if (index.column() == kNumberColumn) {
                    return entry.m_nNumber;
                }
                return CellText(entry, index.column());
            case Qt::CheckStateRole:
                if (index.column() == kCheckColumn) {
                    return this->m_oRows.CheckStateAt(index.row());
                }
                return QVariant();
            case Qt::ForegroundRole:
                return QColor(0x2D, 0x2D, 0x2D);
            default:
                return ModelEx::data(index, role);
        }
    }

protected:
    KeyboardNumberModel(TableViewEx* view, QList<Entry>* rows, int columns, QObject* parent)
        : IdCheckModelEx<Entry>(
              view, rows, [](const Entry& row) { return row.m_nNumber; }, CheckInput::kExactStates, parent),
          m_nColumns(columns)
    {}

    // The text of column (past the number) for entry.
    virtual QString CellText(const Entry& entry, int column) const = 0;

private:
    int m_nColumns;
};
