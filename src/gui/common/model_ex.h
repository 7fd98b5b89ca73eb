#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class TableViewEx;

// Base of the program's table models: check boxes in column 0, header texts, the row under the mouse,
// a text filter over every cell and sorting by header click. The rows are the subclass's; a sorting
// subclass connects changePos (direct) to a slot that swaps its two rows.
class ModelEx : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrNoView = -1;       // nothing to filter: no view, or the view shows another model
    static constexpr int kErrBadArgument = -2;  // a row or column below -1; nothing changed

    explicit ModelEx(TableViewEx* view, QObject* parent = nullptr);
    ~ModelEx() override;

    void SetCheckable(bool checkable);
    bool IsCheckable() const { return m_bCheckable; }
    // -1 for none.
    int SetHoverRow(int row);
    int GetHoverRow() const { return m_nHoverRow; }
    // The column whose texts sort as IPv4 addresses, -1 for none.
    int SetIpColumn(int column);
    int GetIpColumn() const { return m_nIpColumn; }

    // Hides the rows of the view none of whose cells contains text (case-insensitive), shows the others
    // and keeps the text for later sorts and refreshes.
    int Filter(const QString& text);
    const QString& GetFilterText() const { return m_strFilter; }
    // After the owner replaced its rows: resets the view, then applies the kept filter and sort again.
    int RefreshAll();

    int GetSortColumn() const { return m_nSortColumn; }
    Qt::SortOrder GetSortOrder() const { return m_eSortOrder; }
    TableViewEx* GetView() const;
    // The rows the view shows, in order: every row when no view shows this model.
    QList<int> ShownRows() const;

    // One text per column, served as the horizontal header.
    void SetHeaderTexts(const QStringList& texts) { m_oHeaders = texts; }
    const QStringList& GetHeaderTexts() const { return m_oHeaders; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A stable bubble sort that moves the subclass's rows through changePos. A column outside the
    // model's columns sorts nothing and forgets the kept sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // The rows at first and second (= first + 1) change places.
    void changePos(int first, int second);

public Q_SLOTS:
    void OnMouseLeaveView();

private:
    bool MustSwap(const QModelIndex& first, const QModelIndex& second, Qt::SortOrder order) const;
    void RepaintRow(int row);

    QPointer<TableViewEx> m_pView;
    bool m_bCheckable = true;
    int m_nHoverRow = -1;
    QStringList m_oHeaders;
    QString m_strFilter;
    int m_nSortColumn = -1;
    Qt::SortOrder m_eSortOrder = Qt::AscendingOrder;
    int m_nIpColumn = -1;
};
