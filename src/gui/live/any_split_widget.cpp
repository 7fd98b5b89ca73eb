/*
 * Edits one stored custom split layout on an 8 x 8 array of cells, of which the top-left n x n are
 * shown. A load fetches the layout record and its 64 cells from the service, and takes them only
 * when every split id is -1 or 0 to 63 and every number fills its bounding rectangle. A mouse
 * press and release mark a rectangle of cells, with m_nWndId 1 as the mark. Join and Cancel first
 * dissolve every window the rectangle touches, then give it a fresh number or make it single
 * cells. Painting reads the same cells, and stores write all 64 cells; OK then lists the layouts
 * to write the slot keys.
 */
#include "gui/live/any_split_widget.h"

#include "api/api_service.h"
#include "gui/common/gui_settings.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {
// Unmarked cells are black and marked ones a mostly opaque blue; grid and window lines share the
// green, and the drag rectangle is white.
const QColor kCellColor(0, 0, 0);
const QColor kMarkColor(0, 0, 255, 200);
const QColor kLineColor(0, 250, 0);
const QColor kDragColor(255, 255, 255);
// Pen width of window borders, against 1 for the dashed grid lines.
constexpr int kBorderWidth = 2;

// The sizes a layout may have per side: 1 to kSide.
bool InSide(int value)
{
    return value >= 1 && value <= CAnySplitWidget::kSide;
}
}  // namespace

CAnySplitWidget::CAnySplitWidget(QWidget* parent) : QWidget(parent)
{
    // Starts as a full 8 x 8 grid of 64 windows and asks for the first listed layout. When the
    // listing fails or is empty, the id the record was built with is asked for instead. A failed
    // load leaves m_bLoaded false, so stores refuse.
    m_oInfo.m_nRows = kSide;
    m_oInfo.m_nColumns = kSide;
    m_oInfo.m_nWndCount = kCells;
    std::list<CCustomSplitInfo> layouts;
    if (CServiceManager::GetInstance()->CustomSplitGetTblInfo(layouts) == 0 && !layouts.empty()) {
        m_oInfo.m_nId = layouts.front().m_nId;
    }
    OnGetConfigSlots();
}

CAnySplitWidget::~CAnySplitWidget() = default;

const CCustomSplitBean& CAnySplitWidget::GetCell(int row, int column) const
{
    // Out-of-range coordinates read one shared default cell, so callers may pass any row and
    // column.
    static const CCustomSplitBean kNone;
    if (row < 0 || row >= kSide || column < 0 || column >= kSide) {
        return kNone;
    }
    return m_oCells[static_cast<size_t>(row * kSide + column)];
}

QRect CAnySplitWidget::GetSelection() const
{
    // A QRect built from two corner points includes both, so rows 1 to 3 and columns 2 to 5 give x
    // 2, y 1, width 4, height 3.
    return QRect(QPoint(m_nFirstColumn, m_nFirstRow), QPoint(m_nLastColumn, m_nLastRow));
}

int CAnySplitWidget::OnGetConfigSlots()
{
    // Works on a copy, so a failed or unusable load leaves the open record and cells untouched.
    CCustomSplitInfo info(m_oInfo);
    std::list<CCustomSplitBean> cells;
    const int result = CServiceManager::GetInstance()->CustomSplitGetInfo(info, cells);
    if (result != 0) {
        PostFailure(result);
        return result;
    }
    // The service must return exactly kCells cells and a side of 1 to kSide.
    bool usable = cells.size() == static_cast<size_t>(kCells) && InSide(info.m_nRows) && InSide(info.m_nColumns);
    std::array<CCustomSplitBean, kCells> loaded;
    if (usable) {
        size_t k = 0;
        for (const CCustomSplitBean& cell : cells) {
            // A split id outside -1 to 63 makes the load unusable; the mark is cleared on every
            // cell.
            usable = usable && cell.m_nSplitId >= kSingle && cell.m_nSplitId < kCells;
            loaded[k].m_nSplitId = cell.m_nSplitId;
            loaded[k].m_nWndId = 0;
            ++k;
        }
    }
    // Each number must fill its bounding rectangle, or the live view could not lay it out.
    for (int number = 0; usable && number < kCells; ++number) {
        int top = kSide, left = kSide, bottom = -1, right = -1, count = 0;
        for (int i = 0; i < kCells; ++i) {
            if (loaded[static_cast<size_t>(i)].m_nSplitId == number) {
                top = std::min(top, i / kSide);
                bottom = std::max(bottom, i / kSide);
                left = std::min(left, i % kSide);
                right = std::max(right, i % kSide);
                ++count;
            }
        }
        // Example: number 3 on cells (0,0), (0,1) and (1,0) gives top 0, bottom 1, left 0 and
        // right 1. The box holds 4 cells but count is 3, so the load is refused; a number that no
        // cell uses passes.
        usable = count == 0 || count == (bottom - top + 1) * (right - left + 1);
    }
    if (!usable) {
        PostFailure(kFailed);
        return kFailed;
    }
    // Only here does the editor take the load; m_bLoaded then stays true for later stores.
    m_oInfo = info;
    m_oCells = loaded;
    m_bLoaded = true;
    update();
    return kOk;
}

void CAnySplitWidget::OnChangeNameSlots(const QString& name)
{
    // Kept as UTF-8 bytes; it reaches the service only with the next store.
    m_oInfo.m_strName = name.toUtf8().toStdString();
}

void CAnySplitWidget::OnChangeRowsColSlots(int n)
{
    // Sizes outside 1 to kSide are ignored.
    if (!InSide(n)) {
        return;
    }
    m_oInfo.m_nRows = n;
    m_oInfo.m_nColumns = n;
    // Resets every cell outside the top-left n x n square: Cell(i, j) covers columns n and up, and
    // Cell(j, i) covers rows n and up. Example: n = 3 keeps the nine cells of rows and columns 0
    // to 2.
    for (int i = 0; i < kSide; ++i) {
        for (int j = n; j < kSide; ++j) {
            Cell(i, j) = CCustomSplitBean();
            Cell(j, i) = CCustomSplitBean();
        }
    }
    // Counted over the shown square only; nothing goes to the service here.
    m_oInfo.m_nWndCount = CountWindows();
    update();
}

void CAnySplitWidget::OnMergeSlots()
{
    ApplySelection(true);
}

void CAnySplitWidget::OnCancelMergeSlots()
{
    ApplySelection(false);
}

void CAnySplitWidget::ApplySelection(bool join)
{
    // After a release outside the grid nothing is recorded, so nothing changes and no signal goes
    // out.
    if (!m_bSelection) {
        return;
    }
    // Dissolves each whole window that any selected cell belongs to, including its cells outside
    // the selection, so no number is left on a partial, non-rectangular block. Example: with
    // window 2 on rows and columns 0 to 1 and a selection of rows and columns 1 to 2, all four
    // cells of window 2 become single cells first.
    for (int r = m_nFirstRow; r <= m_nLastRow; ++r) {
        for (int c = m_nFirstColumn; c <= m_nLastColumn; ++c) {
            if (Cell(r, c).m_nSplitId != kSingle) {
                Dissolve(Cell(r, c).m_nSplitId);
            }
        }
    }
    // Taken after the touched windows are gone, so no block shares its number with another.
    const int number = join ? FreeNumber() : kSingle;
    // The selection cells take the number (or -1) and lose their mark, so the blue fill goes away
    // with the action.
    for (int r = m_nFirstRow; r <= m_nLastRow; ++r) {
        for (int c = m_nFirstColumn; c <= m_nLastColumn; ++c) {
            Cell(r, c).m_nSplitId = number;
            Cell(r, c).m_nWndId = 0;
        }
    }
    m_oInfo.m_nWndCount = CountWindows();
    // Paints at once rather than queueing, before the count is signalled.
    repaint();
    Q_EMIT ChangeSplitNumSigs(m_oInfo.m_nId, m_oInfo.m_nWndCount);
}

void CAnySplitWidget::Dissolve(int number)
{
    // Walks the whole array, not just the shown square.
    for (CCustomSplitBean& cell : m_oCells) {
        if (cell.m_nSplitId == number) {
            cell.m_nSplitId = kSingle;
            cell.m_nWndId = 0;
        }
    }
}

int CAnySplitWidget::FreeNumber() const
{
    // Scans upward from 0 over the whole array. Join calls it after dissolving, when every
    // selected cell is -1. At most 63 cells then carry numbers, so one of 0 to 63 is always free
    // there.
    for (int number = 0; number < kCells; ++number) {
        const bool used = std::any_of(m_oCells.begin(), m_oCells.end(),
                                      [number](const CCustomSplitBean& cell) { return cell.m_nSplitId == number; });
        if (!used) {
            return number;
        }
    }
    return kSingle;
}

void CAnySplitWidget::ClearMarks()
{
    // Called on release before the new rectangle is computed, so the old marks go away.
    if (!m_bSelection) {
        return;
    }
    for (int r = m_nFirstRow; r <= m_nLastRow; ++r) {
        for (int c = m_nFirstColumn; c <= m_nLastColumn; ++c) {
            Cell(r, c).m_nWndId = 0;
        }
    }
}

QRect CAnySplitWidget::WindowCells(int number) const
{
    // The union of unit rectangles is their bounding rectangle; a number with no shown cell yields
    // an empty QRect.
    QRect cells;
    for (int r = 0; r < m_oInfo.m_nRows; ++r) {
        for (int c = 0; c < m_oInfo.m_nColumns; ++c) {
            if (GetCell(r, c).m_nSplitId == number) {
                cells |= QRect(c, r, 1, 1);
            }
        }
    }
    return cells;
}

int CAnySplitWidget::CountWindows() const
{
    // Example: a 3 x 3 grid with window 0 on its top-left 2 x 2 block counts 5 single cells plus
    // 1, giving 6. Ids other than -1 and 0 to 63 are not counted.
    int count = 0;
    std::array<bool, kCells> seen{};
    for (int r = 0; r < m_oInfo.m_nRows; ++r) {
        for (int c = 0; c < m_oInfo.m_nColumns; ++c) {
            const int number = GetCell(r, c).m_nSplitId;
            if (number == kSingle) {
                ++count;
            } else if (number >= 0 && number < kCells && !seen[static_cast<size_t>(number)]) {
                seen[static_cast<size_t>(number)] = true;
                ++count;
            }
        }
    }
    return count;
}

int CAnySplitWidget::OnSaveConfigSlots()
{
    // Refused until a load has succeeded.
    if (!m_bLoaded) {
        return kFailed;
    }
    m_oInfo.m_nWndCount = CountWindows();
    std::list<CCustomSplitBean> cells;
    int position = 0;
    // All 64 cells go out, hidden ones too, in row-major order. m_nWndId carries the position 0 to
    // 63 (row * 8 + column) in place of the selection mark.
    for (const CCustomSplitBean& cell : m_oCells) {
        CCustomSplitBean stored;
        stored.m_nWndId = position++;
        stored.m_nSplitId = cell.m_nSplitId;
        cells.push_back(stored);
    }
    return CServiceManager::GetInstance()->CustomSplitSaveInfo(m_oInfo, cells);
}

int CAnySplitWidget::OnSureConfigSlots()
{
    // Stores first; the listing is read after the store, so it reflects the stored layout.
    int result = OnSaveConfigSlots();
    if (result != kOk) {
        return result;
    }
    std::list<CCustomSplitInfo> layouts;
    result = CServiceManager::GetInstance()->CustomSplitGetTblInfo(layouts);
    if (result != kOk) {
        return result;
    }
    return WriteSlotKeys(layouts);
}

int CAnySplitWidget::WriteSlotKeys(const std::list<CCustomSplitInfo>& layouts) const
{
    std::unique_ptr<QSettings> settings;
    // Keys go to the group CustomSplit: CustomSplitId1 to CustomSplitId5 hold the ids of the first
    // five listed layouts, in listing order.
    if (GuiSettings::OpenConfig(settings) != GuiSettings::kOk) {
        return kErrSettings;
    }
    settings->beginGroup(QStringLiteral("CustomSplit"));
    int position = 0;
    for (const CCustomSplitInfo& layout : layouts) {
        if (position >= kSlotCount) {
            break;
        }
        settings->setValue(QStringLiteral("CustomSplitId%1").arg(position + 1), layout.m_nId);
        // Splitposition is the 0-based slot of the open layout. It is written only when that
        // layout is among the first five; otherwise its old value stays.
        if (layout.m_nId == m_oInfo.m_nId) {
            settings->setValue(QStringLiteral("Splitposition"), position);
        }
        ++position;
    }
    // A slot whose layout is gone would point the live view at nothing.
    for (; position < kSlotCount; ++position) {
        // Example: three listed layouts set CustomSplitId1 to CustomSplitId3 and remove
        // CustomSplitId4 and CustomSplitId5.
        settings->remove(QStringLiteral("CustomSplitId%1").arg(position + 1));
    }
    settings->endGroup();
    // A failed close also yields kErrSettings.
    return GuiSettings::Close(settings) == GuiSettings::kOk ? kOk : kErrSettings;
}

int CAnySplitWidget::OnSetSplitInfoSlots(VY_INT id)
{
    // The open layout is stored before it is left; a failed store posts its text and keeps it
    // open.
    if (m_bLoaded) {
        const int stored = OnSaveConfigSlots();
        if (stored != kOk) {
            PostFailure(stored);
            return stored;
        }
    }
    // Without an open layout nothing names the list entry the name would go back to.
    const int previousId = m_bLoaded ? m_oInfo.m_nId : -1;
    // Name and id are taken before the load overwrites the record.
    const std::string previousName = m_oInfo.m_strName;
    const int openId = m_oInfo.m_nId;
    m_oInfo.m_nId = id;
    const int result = OnGetConfigSlots();
    if (result != kOk) {
        // The load has already posted its failure and kept the record, except for the id set
        // above, which is put back here.
        m_oInfo.m_nId = openId;
        return result;
    }
    repaint();
    // The dialog gets the old id and name to put back into its list, and the new name and side for
    // its fields.
    Q_EMIT sendNameRowCol(previousId, QString::fromStdString(previousName), QString::fromStdString(m_oInfo.m_strName),
                          m_oInfo.m_nRows);
    return kOk;
}

void CAnySplitWidget::PostFailure(int result)
{
    // Posts a kind 0 pop-up with the text for the result code and no path.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

// Example: a 400-pixel-wide widget with 8 columns has cells of 50 pixels, and x = 120 gives column
// 2.
int CAnySplitWidget::CellIndex(double position, double cellSize) const
{
    // Truncation toward zero: a point just above or left of the widget still counts as 0.
    return static_cast<int>(position / cellSize);
}

void CAnySplitWidget::mousePressEvent(QMouseEvent* event)
{
    // Only records the press; the selection is decided on release.
    m_oPress = event->pos();
    update();
}

void CAnySplitWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without the left button are ignored; m_nDrag turns on the dotted drag rectangle in
    // painting.
    if ((event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    m_nDrag = 1;
    m_oCurrent = event->pos();
    update();
}

void CAnySplitWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The previous rectangle's marks are cleared before it is replaced.
    ClearMarks();
    // Example: at 400 x 300 pixels with a 4 x 4 grid, cells are 100 x 75. A press at (150, 80) is
    // row 1, column 1, and a release at (30, 290) is row 3, column 0, so rows 1 to 3 and columns 0
    // to 1 are selected.
    m_dCellWidth = static_cast<double>(width()) / m_oInfo.m_nColumns;
    m_dCellHeight = static_cast<double>(height()) / m_oInfo.m_nRows;
    int firstRow = CellIndex(m_oPress.y(), m_dCellHeight);
    int firstColumn = CellIndex(m_oPress.x(), m_dCellWidth);
    int lastRow = CellIndex(event->pos().y(), m_dCellHeight);
    int lastColumn = CellIndex(event->pos().x(), m_dCellWidth);
    const auto inRows = [this](int r) { return r >= 0 && r < m_oInfo.m_nRows; };
    const auto inColumns = [this](int c) { return c >= 0 && c < m_oInfo.m_nColumns; };
    // Both corners must fall inside the shown grid; otherwise no selection is kept, and the old
    // marks are already gone.
    m_bSelection = inRows(firstRow) && inRows(lastRow) && inColumns(firstColumn) && inColumns(lastColumn);
    if (m_bSelection) {
        m_nFirstRow = std::min(firstRow, lastRow);
        m_nLastRow = std::max(firstRow, lastRow);
        m_nFirstColumn = std::min(firstColumn, lastColumn);
        m_nLastColumn = std::max(firstColumn, lastColumn);
        for (int r = m_nFirstRow; r <= m_nLastRow; ++r) {
            for (int c = m_nFirstColumn; c <= m_nLastColumn; ++c) {
                // Mark 1 paints the cell blue until Join, Cancel, a load or the next release
                // clears it.
                Cell(r, c).m_nWndId = 1;
            }
        }
    }
    m_oPress = QPoint();
    m_oCurrent = QPoint();
    m_nDrag = 0;
    repaint();
}

void CAnySplitWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void CAnySplitWidget::paintEvent(QPaintEvent* event)
{
    const int rows = m_oInfo.m_nRows;
    const int columns = m_oInfo.m_nColumns;
    // Each cell is filled one pixel wider and taller than its share, so rounding leaves no gaps.
    m_dCellWidth = static_cast<double>(width()) / columns;
    m_dCellHeight = static_cast<double>(height()) / rows;
    QPainter painter(this);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect cell(static_cast<int>(c * m_dCellWidth), static_cast<int>(r * m_dCellHeight),
                             static_cast<int>(1 + m_dCellWidth), static_cast<int>(1 + m_dCellHeight));
            painter.fillRect(cell, GetCell(r, c).m_nWndId == 1 ? kMarkColor : kCellColor);
        }
    }
    painter.setPen(QPen(kLineColor, 1, Qt::DashDotDotLine));
    for (int k = 0; k <= rows; ++k) {
        // The last line is drawn at height - 1 (width - 1 for columns), one pixel inside the
        // widget.
        const int y = static_cast<int>(k == rows ? k * m_dCellHeight - 1 : k * m_dCellHeight);
        painter.drawLine(0, y, width(), y);
    }
    for (int l = 0; l <= columns; ++l) {
        const int x = static_cast<int>(l == columns ? l * m_dCellWidth - 1 : l * m_dCellWidth);
        painter.drawLine(x, 0, x, height());
    }
    if (m_nDrag != 0) {
        painter.setPen(QPen(kDragColor, 1, Qt::DotLine));
        // Normalized, so a drag in any direction draws a proper rectangle.
        painter.drawRect(QRect(m_oPress, m_oCurrent).normalized());
    }
    // Window borders come last, so they lie over the fills and the dashed grid.
    DrawWindowBorders(painter);
    QWidget::paintEvent(event);
}

void CAnySplitWidget::DrawWindowBorders(QPainter& painter) const
{
    painter.setPen(QPen(kLineColor, kBorderWidth, Qt::SolidLine));
    // Each joined window is outlined once, as its bounding rectangle in cell units. Single cells
    // and ids out of range get their own cell's outline.
    std::array<bool, kCells> drawn{};
    for (int r = 0; r < m_oInfo.m_nRows; ++r) {
        for (int c = 0; c < m_oInfo.m_nColumns; ++c) {
            const int number = GetCell(r, c).m_nSplitId;
            QRect window(c, r, 1, 1);
            if (number >= 0 && number < kCells) {
                if (drawn[static_cast<size_t>(number)]) {
                    continue;
                }
                drawn[static_cast<size_t>(number)] = true;
                window = WindowCells(number);
            }
            const double x1 = window.x(), y1 = window.y();
            const double x2 = x1 + window.width(), y2 = y1 + window.height();
            DrawBorderLine(painter, x1, y1, x2, y1);
            DrawBorderLine(painter, x1, y1, x1, y2);
            DrawBorderLine(painter, x2, y1, x2, y2);
            DrawBorderLine(painter, x1, y2, x2, y2);
        }
    }
}

void CAnySplitWidget::DrawBorderLine(QPainter& painter, double x1, double y1, double x2, double y2) const
{
    // Converts cell units to pixels using the cell sizes from the last paint or release.
    int px1 = static_cast<int>(x1 * m_dCellWidth), py1 = static_cast<int>(y1 * m_dCellHeight);
    int px2 = static_cast<int>(x2 * m_dCellWidth), py2 = static_cast<int>(y2 * m_dCellHeight);
    // Lines on the far edges move inside, or half of them would fall off the widget.
    if (y1 == m_oInfo.m_nRows && y2 == m_oInfo.m_nRows) {
        --py1;
        --py2;
    } else if (x1 == m_oInfo.m_nColumns && x2 == m_oInfo.m_nColumns) {
        --px1;
        --px2;
    }
    painter.drawLine(px1, py1, px2, py2);
}
