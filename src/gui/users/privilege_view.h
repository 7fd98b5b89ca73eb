#pragma once

#include <QModelIndex>
#include <QTableView>

// The permission table's view: whole rows, no grid, no row numbers, mouse tracking for the hover
// colour. A left or right release on a row makes it the switched row; a check box it toggled (by the
// mouse or a key) is reported as click_check, so the editor keeps the user's rights in step.
class PrivilegeView : public QTableView
{
    Q_OBJECT

public:
    explicit PrivilegeView(QWidget* parent = nullptr);
    ~PrivilegeView() override;

    void setModel(QAbstractItemModel* model) override;
    bool IsCheckFlag() const { return m_bCheck; }

Q_SIGNALS:
    void switch_row(const QModelIndex& index);
    void click_check(const QModelIndex& index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnCheckToggled(const QModelIndex& index);

    bool m_bCheck = true;
    bool m_bInRelease = false;
    QModelIndex m_oToggled;
};
