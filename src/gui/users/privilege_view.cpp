/*
 * Turns mouse releases and the model's check toggles into two signals for the editor: switch_row
 * for the row now in focus, and click_check for a box that changed. A toggle made while the base
 * class handles a release is only recorded, and is reported after the release if it is in the
 * released row. A toggle outside a release, such as from a key, is reported at once.
 */
#include "gui/users/privilege_view.h"

#include "gui/users/privilege_model.h"

#include <QHeaderView>
#include <QMouseEvent>

PrivilegeView::PrivilegeView(QWidget* parent) : QTableView(parent)
{
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The view and its viewport both track the mouse, so entered fires on hover without a button
    // held, and the editor uses it for the hover row.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

PrivilegeView::~PrivilegeView() = default;

// The old PrivilegeModel's connection is dropped first, so switching models never leaves two
// connections.
void PrivilegeView::setModel(QAbstractItemModel* model)
{
    if (auto* old = qobject_cast<PrivilegeModel*>(this->model())) {
        disconnect(old, &PrivilegeModel::check_toggled, this, nullptr);
    }
    QTableView::setModel(model);
    if (auto* rights = qobject_cast<PrivilegeModel*>(model)) {
        connect(rights, &PrivilegeModel::check_toggled, this, &PrivilegeView::OnCheckToggled);
    }
}

void PrivilegeView::OnCheckToggled(const QModelIndex& index)
{
    // Inside a release, mouseReleaseEvent emits both signals itself, so reporting here too would
    // send the click twice.
    if (m_bInRelease) {
        m_oToggled = index;
        return;
    }
    // A key toggled it: the same as a click on the row's box.
    Q_EMIT switch_row(index);
    if (m_bCheck) {
        Q_EMIT click_check(index);
    }
}

void PrivilegeView::mouseReleaseEvent(QMouseEvent* event)
{
    m_bInRelease = true;
    // Cleared before the base handles the release, so a toggle left over from an earlier release
    // can't match this one.
    m_oToggled = QModelIndex();
    QTableView::mouseReleaseEvent(event);
    m_bInRelease = false;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    // The current index moves only when the release is on the check column.
    if (index.column() == 0) {
        setCurrentIndex(index);
    }
    Q_EMIT switch_row(index);
    // A toggle recorded for another row is dropped, so click_check only fires for the row under
    // the release.
    if (m_oToggled.isValid() && m_oToggled.row() == index.row() && m_bCheck) {
        Q_EMIT click_check(index);
    }
}

void PrivilegeView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
}
