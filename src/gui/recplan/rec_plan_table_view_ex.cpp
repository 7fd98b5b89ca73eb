/*
 * Drives the week grid of a recording plan. Presses and drags map x positions to quarter hours
 * through PlanSections and add them to or erase them from the current row's sections in the plan
 * given to SetPlan, which the delegate also draws. Selecting a row enlarges it and places the
 * child day editor under it. The editor's signals write times, resources, Copy To and deletion
 * back into the same plan. m_nCurrentRow, m_nPreviousRow, m_nLastQuarter and m_nPaintMode carry
 * state from press through move to release, and AdjustTimeSectionPos reruns on scroll, resize and
 * selection to keep row heights and the editor in step.
 */
#include "gui/recplan/rec_plan_table_view_ex.h"

#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/recplan/rec_plan_delegate.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/rec_plan_view_header.h"
#include "records/api_data_record.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {
constexpr int kMessageOk = 2;

// Shared by the add and erase paths of PaintQuarter.
QString LimitText()
{
    return QCoreApplication::translate("QTableView", "A maximum of 4 time periods is allowed.");
}
}  // namespace

RecPlanTableViewEx::RecPlanTableViewEx(QWidget* parent)
    : QTableView(parent), m_pHeader(nullptr), m_pDelegate(nullptr), m_pEditor(new RecPlanTimeSection(this))
{
    m_pEditor->hide();
    // Recorded before AdjustTimeSectionPos lowers the minimum to fit a narrow viewport, so the
    // form's own minimum can be restored when the viewport widens again.
    m_nEditorMinimumWidth = m_pEditor->minimumWidth();
    // The day editor's four times, Copy To and Delete need its full width: the viewport keeps it,
    // with room for the vertical scroll bar.
    KeepEditorRoom();
    m_pHeader = new RecPlanViewHeader(Qt::Horizontal, this);
    m_pDelegate = new RecPlanDelegate(this);
    setHorizontalHeader(m_pHeader);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft);
    setItemDelegate(m_pDelegate);
    m_pHeader->show();
    m_pHeader->setMinimumSectionSize(0);
    setColumnWidth(0, kNameWidth);
    // The time column takes all remaining width; its width is the w1 that quarter and second
    // positions are scaled against.
    m_pHeader->setStretchLastSection(true);
    m_pHeader->setHighlightSections(false);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->hide();
    // A minimum of 0 lets a row opened to 58 or 80 px go back to 22 px.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    setShowGrid(false);
    // The plan changes only through painting and the day editor, never through item editors.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, mouseMoveEvent would not run while no button is held, and the hover cursor
    // would not follow the pointer.
    setMouseTracking(true);

    connect(m_pEditor, &RecPlanTimeSection::del_row, this, &RecPlanTableViewEx::sendDeleteSignal);
    connect(m_pEditor, &RecPlanTimeSection::copy_to, this, &RecPlanTableViewEx::copyTo);
    connect(m_pEditor, &RecPlanTimeSection::sel_resource, this, &RecPlanTableViewEx::setTimeSectionResource);
    connect(m_pEditor, &RecPlanTimeSection::edit_timesection, this, &RecPlanTableViewEx::OnTimeEdited);
    // The scroll value is dropped into the slot's default argument; the editor is simply placed
    // again under its row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RecPlanTableViewEx::AdjustTimeSectionPos);
}

RecPlanTableViewEx::~RecPlanTableViewEx() = default;

void RecPlanTableViewEx::SetPlan(CPlanBean* plan)
{
    m_pPlan = plan;
    // The delegate paints from the same plan the grid edits, so a painted quarter shows on the
    // next update.
    m_pDelegate->SetPlan(plan);
}

void RecPlanTableViewEx::setModel(QAbstractItemModel* model)
{
    // Stops the old model's resets from refitting the name column once it is no longer shown.
    if (this->model() != nullptr)
        disconnect(this->model(), &QAbstractItemModel::modelReset, this, nullptr);
    QTableView::setModel(model);
    if (model != nullptr)
        connect(model, &QAbstractItemModel::modelReset, this, &RecPlanTableViewEx::FitNameColumn);
    FitNameColumn();
}

void RecPlanTableViewEx::FitNameColumn()
{
    // 100 px, or more where a name drawn 20 px in would not fit in the program's font.
    int width = kNameWidth;
    if (model() != nullptr) {
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QString name = model()->index(row, 0).data().toString();
            // Width is 20 + the text's advance + 10; a name 90 px wide needs 120, which beats the
            // 100 px default.
            width = qMax(width, kNameIndent + fontMetrics().horizontalAdvance(name) + kNameIndent / 2);
        }
    }
    setColumnWidth(0, width);
}

QString RecPlanTableViewEx::DayName(int row)
{
    switch (row) {
        case 0:
            return QCoreApplication::translate("QTableView", "Monday");
        case 1:
            return QCoreApplication::translate("QTableView", "Tuesday");
        case 2:
            return QCoreApplication::translate("QTableView", "Wednesday");
        case 3:
            return QCoreApplication::translate("QTableView", "Thursday");
        case 4:
            return QCoreApplication::translate("QTableView", "Friday");
        case 5:
            return QCoreApplication::translate("QTableView", "Saturday");
        case 6:
            return QCoreApplication::translate("QTableView", "Sunday");
        default:
            return QString();
    }
}

int RecPlanTableViewEx::XOfSecond(int second) const
{
    const int w0 = columnWidth(0);
    const int w1 = columnWidth(1);
    // x = the name column's viewport left + its width + ceil(second × w1 / 86400); with a 100 px
    // name column at 0 and w1 = 960, noon (43200 s) lands at 580. Rounding up keeps a part second
    // on the next pixel.
    return columnViewportPosition(0) + w0 + static_cast<int>(std::ceil(double(second) * w1 / 86400.0));
}

bool RecPlanTableViewEx::InBand(int row, int y, int top) const
{
    // Only the top 22 px of a row count (both ends inclusive), so the editor area of an opened row
    // never paints.
    return row >= 0 && y >= top && y <= top + kRowHeight;
}

bool RecPlanTableViewEx::HasRow(int row) const
{
    return row >= 0 && model() != nullptr && row < model()->rowCount();
}

bool RecPlanTableViewEx::IsFreeAt(int x, int row) const
{
    // Without a plan or sections for the row every spot counts as free, so a press there chooses
    // add mode.
    if (m_pPlan == nullptr)
        return true;
    const CTimeSectBean* sects = PlanSections::RowSections(*m_pPlan, row);
    if (sects == nullptr)
        return true;
    return PlanSections::IsFreeAt(PlanSections::SecondAt(x, columnWidth(0), columnWidth(1)), sects);
}

void RecPlanTableViewEx::SetCursorMode(int mode)
{
    // Add shows the edit pixmap, erase the erase pixmap, and any other mode, kPaintNone included,
    // the arrow.
    if (mode == kPaintAdd)
        setCursor(QCursor(QPixmap(QStringLiteral(":/png/edit.png")), 0, 16));
    else if (mode == kPaintErase)
        setCursor(QCursor(QPixmap(QStringLiteral(":/png/erasetime.png")), 4, 16));
    else
        setCursor(Qt::ArrowCursor);
}

void RecPlanTableViewEx::CursorFor(const QPoint& pos, int rowTop)
{
    const QModelIndex index = indexAt(pos);
    // A pointer outside any cell always gets the arrow, whatever rowTop is.
    if (!index.isValid()) {
        SetCursorMode(kPaintNone);
        return;
    }
    if (InBand(index.row(), pos.y(), rowTop))
        SetCursorMode(IsFreeAt(pos.x(), index.row()) ? kPaintAdd : kPaintErase);
    else
        SetCursorMode(kPaintNone);
}

void RecPlanTableViewEx::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first so its selection change is done before the row is opened.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        // With no current row a drag that follows returns early in mouseMoveEvent.
        m_nCurrentRow = -1;
        return;
    }
    const int oldRow = m_nCurrentRow;
    m_nCurrentRow = index.row();
    // The band as the operator pressed it: opening the row moves the rows below an open one.
    const int top = rowViewportPosition(m_nCurrentRow);
    // SelectRow may enlarge the row and scroll, which is why top was read before it.
    if (m_bEditorEnabled)
        SelectRow(m_nCurrentRow);
    if (!InBand(m_nCurrentRow, event->pos().y(), top)) {
        m_nPaintMode = kPaintNone;
    } else {
        m_nLastQuarter = PlanSections::QuarterAt(event->pos().x(), columnWidth(0), columnWidth(1));
        m_nPaintMode = IsFreeAt(event->pos().x(), m_nCurrentRow) ? kPaintAdd : kPaintErase;
        // A press on a row that was not yet current only opens it; a drag that follows still
        // paints from the pressed quarter on.
        if (oldRow == m_nCurrentRow)
            PaintQuarter(m_nLastQuarter, m_nPaintMode);
    }
    LoadEditor();
}

void RecPlanTableViewEx::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    // Anything but the left button alone counts as hovering and only updates the cursor.
    if (event->buttons() != Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        CursorFor(event->pos(), index.isValid() ? rowViewportPosition(index.row()) : 0);
        return;
    }
    const int quarter = PlanSections::QuarterAt(event->pos().x(), columnWidth(0), columnWidth(1));
    if (m_nCurrentRow == -1)
        return;
    // Every quarter between the last and the current one is painted, both ends included, so a fast
    // drag leaves no gaps; moving from 10 to 14 paints 10 to 14, 10 again among them. In
    // kPaintNone, set by a press outside the band, PaintQuarter does nothing.
    if (m_nLastQuarter < quarter) {
        for (int i = m_nLastQuarter; i <= quarter; ++i)
            PaintQuarter(i, m_nPaintMode);
    } else if (m_nLastQuarter > quarter) {
        for (int i = m_nLastQuarter; i >= quarter; --i)
            PaintQuarter(i, m_nPaintMode);
    }
    m_nLastQuarter = quarter;
    LoadEditor();
}

void RecPlanTableViewEx::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        SetCursorMode(kPaintNone);
        return;
    }
    // The row's top counted from the first row, whatever the scroll position.
    int top = 0;
    for (int row = 0; row < index.row(); ++row)
        top += rowHeight(row);
    CursorFor(event->pos(), top);
    LoadEditor();
    // The next drag starts from its own press, not from this one's last quarter.
    m_nLastQuarter = -1;
}

int RecPlanTableViewEx::EditorWidth() const
{
    return qMax(kEditorWidth, m_pEditor->minimumSizeHint().width());
}

void RecPlanTableViewEx::SetCopyToList(const QStringList& list)
{
    m_pEditor->SetCopyToList(list);
    KeepEditorRoom();
}

void RecPlanTableViewEx::KeepEditorRoom()
{
    // The editor's width plus both frame edges plus one scroll bar's extent from the style.
    setMinimumWidth(EditorWidth() + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void RecPlanTableViewEx::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Only an opened row has an editor to follow.
    if (m_nCurrentRow != -1)
        AdjustTimeSectionPos();
}

void RecPlanTableViewEx::PaintQuarter(int quarter, int mode)
{
    // Quarters dragged past either end of the time line fall outside 0..kQuarters-1 and are
    // ignored.
    if (quarter < 0 || quarter >= PlanSections::kQuarters || m_pPlan == nullptr)
        return;
    CTimeSectBean* sects = PlanSections::RowSections(*m_pPlan, m_nCurrentRow);
    if (sects == nullptr)
        return;
    if (mode == kPaintAdd) {
        // A kFull result shows the four-period message only as often as m_oLimit allows, so a long
        // drag does not stack boxes; the erase path's kNoSplitSlot message has no such limit.
        if (PlanSections::AddQuarter(quarter, sects) == PlanSections::kFull && m_oLimit.Allow())
            MyMessagBox::ShowMessage(kMessageOk, LimitText());
    } else if (mode == kPaintErase) {
        if (PlanSections::EraseQuarter(quarter, sects) == PlanSections::kNoSplitSlot)
            MyMessagBox::ShowMessage(kMessageOk, LimitText());
    } else {
        return;
    }
    if (model() != nullptr)
        update(model()->index(m_nCurrentRow, 1));
}

void RecPlanTableViewEx::LoadEditor()
{
    if (m_pPlan == nullptr)
        return;
    // A row without sections leaves the editor showing what it had.
    if (const CTimeSectBean* sects = PlanSections::RowSectionsByNumber(*m_pPlan, m_nCurrentRow))
        m_pEditor->SetTimeSections(sects);
}

void RecPlanTableViewEx::SelectRow(int row)
{
    m_nCurrentRow = row;
    m_pDelegate->SetRow(row);
    // Rows past 6 are extra days, the only ones the editor offers to delete.
    m_pEditor->SetDeleteVisible(row > 6);
    AdjustTimeSectionPos();
    // An opened row may grow past the viewport's bottom, its day editor hidden with it: bring it in,
    // over a scroll range that counts its new height.
    if (m_bEditorEnabled && HasRow(row)) {
        updateGeometries();
        scrollTo(model()->index(row, 0));
    }
    // Set after AdjustTimeSectionPos so that call still sees the old row and shrinks it back to 22
    // px.
    m_nPreviousRow = row;
    viewport()->update();
}

void RecPlanTableViewEx::ForgetRows()
{
    m_nCurrentRow = -1;
    m_nPreviousRow = -1;
    m_pDelegate->SetRow(-1);
    m_pEditor->hide();
}

void RecPlanTableViewEx::AdjustTimeSectionPos(int)
{
    if (!m_bEditorEnabled) {
        m_pEditor->hide();
        viewport()->update();
        return;
    }
    // A row the model no longer has is no row.
    if (m_nCurrentRow != -1 && !HasRow(m_nCurrentRow))
        m_nCurrentRow = -1;
    if (m_nCurrentRow != -1)
        setRowHeight(m_nCurrentRow, m_bResourceMode ? kOpenResourceHeight : kOpenHeight);
    if (m_nPreviousRow != m_nCurrentRow && HasRow(m_nPreviousRow))
        setRowHeight(m_nPreviousRow, kRowHeight);
    m_pEditor->SetResourceVisible(m_bResourceMode);
    if (m_nCurrentRow == -1) {
        m_pEditor->hide();
        return;
    }
    const int top = rowViewportPosition(m_nCurrentRow);
    const int height = m_bResourceMode ? kEditorResourceHeight : kEditorHeight;
    // No wider than the viewport, so that an extra day's Delete at its right end stays in reach.
    const int width = qMin(EditorWidth(), viewport()->width());
    // Lowering the minimum lets setGeometry narrow the editor to the viewport width.
    m_pEditor->setMinimumWidth(qMin(m_nEditorMinimumWidth, width));
    // The editor starts at the name column's left edge, 12 px below the row's viewport top plus
    // the grid's own y, inside the row's enlarged height.
    m_pEditor->setGeometry(columnViewportPosition(0), y() + top + kEditorOffset, width, height);
    // Shown only while wholly inside the viewport; a hidden editor shows its row's times again
    // before it comes back.
    const QRect area = viewport()->geometry();
    const QRect box = m_pEditor->geometry();
    const bool inside = box.top() >= area.top() && box.bottom() <= area.bottom();
    if (inside && m_pEditor->isHidden())
        LoadEditor();
    m_pEditor->setVisible(inside);
    viewport()->update();
}

void RecPlanTableViewEx::OnTimeEdited()
{
    if (m_pPlan == nullptr)
        return;
    // The editor has already checked the four sections before emitting, so they are written back
    // as they stand.
    if (CTimeSectBean* sects = PlanSections::RowSections(*m_pPlan, m_nCurrentRow))
        m_pEditor->GetTimeSections(sects);
    viewport()->update();
}

void RecPlanTableViewEx::setTimeSectionResource(int section)
{
    // Sections run 0..kSlots-1; the combo's text is turned into a resource number and stored as
    // that section's m_nKind.
    if (m_pPlan == nullptr || section < 0 || section >= PlanSections::kSlots)
        return;
    const int resource = PlanSections::ResourceOfText(m_pEditor->GetResourceText(section));
    if (CTimeSectBean* sects = PlanSections::RowSections(*m_pPlan, m_nCurrentRow))
        sects[section].m_nKind = resource;
}

void RecPlanTableViewEx::copyTo(int index)
{
    if (m_pPlan == nullptr)
        return;
    // index is the activated Copy To entry's position in the combo.
    PlanSections::CopyTo(*m_pPlan, m_nCurrentRow, index);
    viewport()->update();
}

void RecPlanTableViewEx::sendDeleteSignal()
{
    if (m_pPlan != nullptr) {
        for (auto it = m_pPlan->m_oExPlanList.begin(); it != m_pPlan->m_oExPlanList.end(); ++it) {
            // Extra-day rows begin at 7, and the entry whose m_nIndex is the row minus 6 goes; row
            // 7 removes index 1, and only the first match is erased.
            if (it->m_nIndex == m_nCurrentRow - 6) {
                m_pPlan->m_oExPlanList.erase(it);
                break;
            }
        }
    }
    Q_EMIT del_row();
    // No row is current afterwards, so AdjustTimeSectionPos hides the editor.
    m_nCurrentRow = -1;
    AdjustTimeSectionPos();
}

void RecPlanTableViewEx::checkCombox(bool& ok)
{
    // ok stays true without a plan or when every row has a resource.
    ok = true;
    if (m_pPlan == nullptr)
        return;
    const int row = PlanSections::FirstRowWithoutResource(*m_pPlan);
    if (row < 0)
        return;
    QString day = DayName(row);
    // Past the weekdays the row is named by the date of the matching extra-day entry, counted from
    // the list's start.
    if (row >= PlanSections::kWeekdays) {
        auto it = m_pPlan->m_oExPlanList.cbegin();
        std::advance(it, row - PlanSections::kWeekdays);
        day = QString::fromStdString(it->m_strDate);
    }
    PopInfo::GetInstance()->AddMsg(
        PopMsg(0, QCoreApplication::translate("QTableView", "Please select related patrol resource for %1.").arg(day),
               std::string(), -1));
    // Only the first row lacking a resource is reported.
    ok = false;
}
