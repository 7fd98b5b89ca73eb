#include "gui/playback/timeline_view.h"

#include "common/api_log.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/playback/time_line_view_header.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <QWheelEvent>

namespace {

constexpr VY_ULONGLONG kNoCamera = ~0ULL;

}  // namespace

TimelineView::TimelineView(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pHeader = new TimeLineViewHeader(this);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft);
    setHorizontalHeader(m_pHeader);
    m_pHeader->setHighlightSections(false);
    verticalHeader()->hide();
    m_pHeader->show();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    // The delegate draws light labels and dark record cells: the view's own ground is dark to match.
    QPalette dark = palette();
    dark.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
    dark.setColor(QPalette::Window, QColor(0x22, 0x22, 0x22));
    setPalette(dark);
    viewport()->setAutoFillBackground(true);
    // Kept for the view's lifetime and never replaced.
    m_pDelegate = new PlayBackTimelineDelegate(this);
    setItemDelegate(m_pDelegate);
    connect(m_pHeader, &TimeLineViewHeader::timeLineChanged, this, &TimelineView::onTimeLineChanged);
}

TimelineView::~TimelineView() = default;

void TimelineView::onTimeLineChanged(long lCenterTime, long lShowTime)
{
    m_pDelegate->SetTimeLine(lCenterTime, lShowTime);
    viewport()->update();
}

void TimelineView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] { SetCurrentRow(m_pDelegate->GetCurrentRow()); });
    }
}

int TimelineView::SetRecordData(const TimelineRecordMap* recordMap, const QList<VY_ULONGLONG>* cameras,
                                const QList<int>* playTimes, const QList<int>* downloadBegins)
{
    if (m_pDelegate == nullptr) {
        return 1;
    }
    VYM_DEBUG("Time line View Set Record-Set Map!");
    m_pDelegate->SetData(recordMap, cameras, playTimes, downloadBegins);
    m_pCameraList = cameras;
    m_bSync = false;
    m_pDelegate->SetSyncMode(false);
    reset();
    SetCurrentRow(m_pDelegate->GetCurrentRow());
    return 0;
}

int TimelineView::SetSyncMode(bool on)
{
    m_bSync = on;
    m_pDelegate->SetSyncMode(on);
    viewport()->repaint();
    return 0;
}

int TimelineView::SetRecordType(int type)
{
    return m_pDelegate->SetRecordType(type);
}

void TimelineView::SetCurrentRow(int row)
{
    // Only a move scrolls: a row set again (a reset of the rows) leaves the operator's scrolling.
    const bool moved = row != m_pDelegate->GetCurrentRow();
    m_pDelegate->SetCurrentRow(row);
    QItemSelectionModel* selection = selectionModel();
    if (selection != nullptr && model() != nullptr) {
        m_bSettingRow = true;
        const QModelIndex index = model()->index(row, 0);
        if (index.isValid()) {
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selection->clear();
        }
        m_bSettingRow = false;
    }
    if (moved) {
        ScrollToRow(row);
    }
    viewport()->update();
}

void TimelineView::ScrollToRow(int row)
{
    if (model() == nullptr) {
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid()) {
        return;
    }
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TimelineView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_bSettingRow || !current.isValid() || current.row() == m_pDelegate->GetCurrentRow()) {
        return;
    }
    m_pDelegate->SetCurrentRow(current.row());
    viewport()->update();
    Q_EMIT cur_row_changed(current.row());
    // The keys moved the row: it comes into sight, or the one the page chose instead.
    ScrollToRow(m_pDelegate->GetCurrentRow());
}

QModelIndex TimelineView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!m_oRowFilter || !to.isValid() || to.row() == from.row() || m_oRowFilter(to.row())) {
        return to;
    }
    // From where the move would land back towards the row it leaves, to the first row taken.
    const int step = to.row() > from.row() ? -1 : 1;
    for (int row = to.row() + step; row != from.row() && row >= 0 && row < model()->rowCount(); row += step) {
        if (m_oRowFilter(row)) {
            return model()->index(row, to.column());
        }
    }
    return from;
}

void TimelineView::mousePressEvent(QMouseEvent* e)
{
    // The press reports its row itself, after its play request.
    m_bSettingRow = true;
    QTableView::mousePressEvent(e);
    m_bSettingRow = false;
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        // Only these choose a row: the highlight stays on the framed one.
        SetCurrentRow(m_pDelegate->GetCurrentRow());
        return;
    }
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid()) {
        if (selectionModel() != nullptr) {
            selectionModel()->clearCurrentIndex();
        }
        return;
    }
    const int row = index.row();
    const bool taken = !m_oRowFilter || m_oRowFilter(row);
    if (!taken) {
        // As for the keys: a row the page does not take gets neither the highlight nor the selection.
        // On the common clock only the time pressed counts, which still plays every row.
        SetCurrentRow(m_pDelegate->GetCurrentRow());
        if (!m_bSync || index.column() != 1) {
            return;
        }
    } else {
        m_pDelegate->SetCurrentRow(row);
        viewport()->update();
    }
    if (index.column() == 1) {
        // A press may come without a move before it (a touch): take the time under it.
        m_pHeader->SetHoverPos(e->pos().x());
        const int time = m_pHeader->GetHoverTime();
        if (m_bSync) {
            Q_EMIT playRecord(kNoCamera, 0, time);
        } else {
            const VY_ULONGLONG camera =
                m_pCameraList != nullptr && row < m_pCameraList->size() ? m_pCameraList->at(row) : kNoCamera;
            if (camera == kNoCamera) {
                PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("No recording after the time."), std::string(), -1));
                return;
            }
            Q_EMIT playRecord(camera, row, time);
        }
    }
    if (taken) {
        Q_EMIT cur_row_changed(row);
    }
}

void TimelineView::mouseMoveEvent(QMouseEvent* e)
{
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid()) {
        if (selectionModel() != nullptr) {
            selectionModel()->clearCurrentIndex();
        }
        return;
    }
    if (index.column() == 1) {
        m_pHeader->SetHoverPos(e->pos().x());
        m_pHeader->viewport()->update();
    }
    QTableView::mouseMoveEvent(e);
}

void TimelineView::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && !indexAt(e->pos()).isValid() &&
        selectionModel() != nullptr) {
        selectionModel()->clearCurrentIndex();
    }
}

void TimelineView::wheelEvent(QWheelEvent* e)
{
    // The wheel zooms and never scrolls the rows; a sideways swipe has no vertical step and does nothing.
    const int step = e->angleDelta().y();
    if (step != 0) {
        Q_EMIT time_line_change(step > 0);
    }
    e->accept();
}

void TimelineView::leaveEvent(QEvent* e)
{
    Q_UNUSED(e);
    m_pHeader->SetHoverPos(-1);
    m_pHeader->viewport()->update();
    // Ends any hover state the view shows.
    setEnabled(false);
    setEnabled(true);
}
