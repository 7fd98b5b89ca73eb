#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTableView;

// The user editor's permission table: one row per offered right (the editor owns the rows), a check
// box in column 0 that says whether the right is held, and the right's name in column 2. The model
// keeps only the checked codes; the editor keeps the rights map in step with them.
class PrivilegeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Rows = QList<QPair<int, QString>>;

    PrivilegeModel(QTableView* view, const Rows* rows, QObject* parent = nullptr);
    ~PrivilegeModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetHoverRow(int row);
    int GetHoverRow() const { return m_nHoverRow; }
    // The header's check box: clears every check when every row was checked, else checks every row
    // the view shows; then refreshes.
    void ToggleCheckAll();
    bool AllChecked() const { return m_bAllChecked; }
    void Refresh();

    QList<int>& CheckedCodes() { return m_oChecked; }
    const QList<int>& CheckedCodes() const { return m_oChecked; }
    // The right code of a row, -1 outside the rows.
    int CodeAt(int row) const;

Q_SIGNALS:
    // A row's check box changed through setData (a click or a key on the table).
    void check_toggled(const QModelIndex& index);

private:
    const Rows* m_pRows;
    QTableView* m_pView;
    bool m_bAllChecked = false;
    QList<int> m_oChecked;
    int m_nHoverRow = -1;
    QStringList m_oHeaders;
};
