#pragma once

#include <QModelIndex>
#include <QTableView>

// Table view of the ModelEx tables: centred header, whole-row selection, no grid, no row numbers, no
// editing. The check boxes of column 0 follow the selection, and the model hears when the mouse leaves
// the rows. A header click sorts and shows the indicator, except on the check-box column.
class TableViewEx : public QTableView
{
    Q_OBJECT

public:
    explicit TableViewEx(QWidget* parent = nullptr);
    ~TableViewEx() override;

    // Also turns sorting on, the indicator hidden until a header click.
    void SetCheckable(bool checkable);
    bool IsCheckable() const { return m_bCheckColumn; }

Q_SIGNALS:
    // Emitted by the device page's group list on a double click; never by this base.
    void editCurrentGroup(const QModelIndex& index);
    void mouse_over_reset();

public Q_SLOTS:
    void onHeaderClicked(int section);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ChecksFollowSelection(QMouseEvent* event);

    bool m_bCheckColumn = true;
};
