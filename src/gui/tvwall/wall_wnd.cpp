/*
 * Shows one wall as a grid of WallScreen widgets built from a CTvwallBean, tracks which screens
 * the user has selected, and turns the page's requests into calls on those screens or on the
 * service. SetWall rebuilds the grid and replays the splices the service reports. Splice and
 * RestoreSplice change the service first and only then the layout, through ApplySplice and
 * UndoSplice. Requests that need one screen act when exactly one is selected and post a notice
 * when several are; most of them do nothing when none is selected.
 */
#include "gui/tvwall/wall_wnd.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/pane/video_play.h"
#include "gui/tvwall/wall_info.h"
#include "gui/tvwall/wall_pane.h"
#include "gui/tvwall/wall_pop.h"
#include "gui/tvwall/wall_screen.h"
#include "gui/tvwall/wall_splice.h"
#include "ui_wall_wnd.h"

#include <QEvent>

namespace {

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

}  // namespace

WallWnd::WallWnd(bool configMode, QWidget* parent) : QDialog(parent), m_ui(new Ui::WallWnd), m_bConfigMode(configMode)
{
    m_ui->setupUi(this);
    installEventFilter(this);
    // Every cell starts null, so AllScreens and SetWall's delete pass see no screens before the
    // first SetWall.
    for (auto& row : m_pGrid) {
        for (WallScreen*& cell : row) {
            cell = nullptr;
        }
    }
}

WallWnd::~WallWnd()
{
    delete m_ui;
}

int WallWnd::Rows() const
{
    // The count is clamped to 0..kMaxCells so that a wall record with more rows than the fixed
    // grid never indexes past it; Columns works the same way.
    return qBound(0, m_oWall.m_nRows, kMaxCells);
}

int WallWnd::Columns() const
{
    return qBound(0, m_oWall.m_nColumns, kMaxCells);
}

QList<WallScreen*> WallWnd::AllScreens() const
{
    QList<WallScreen*> screens;
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            if (m_pGrid[r][c] != nullptr) {
                screens.append(m_pGrid[r][c]);
            }
        }
    }
    return screens;
}

WallScreen* WallWnd::GetScreen(int row, int column) const
{
    if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) {
        return nullptr;
    }
    return m_pGrid[row][column];
}

QString WallWnd::GetWallName() const
{
    return QString::fromStdString(m_oWall.m_strName);
}

bool WallWnd::eventFilter(QObject* watched, QEvent* event)
{
    // No key reaches the dialog: Escape must not close a wall.
    if (watched == this && event->type() == QEvent::KeyPress) {
        event->ignore();
        return true;
    }
    return false;
}

void WallWnd::SetWall(const CTvwallBean& wall)
{
    // The old screens are deleted using the old wall's dimensions, so this must run before m_oWall
    // is replaced. The selection is cleared because it points at those screens.
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            delete m_pGrid[r][c];
            m_pGrid[r][c] = nullptr;
        }
    }
    m_oSelected.clear();
    m_oWall = wall;
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            // The screen id is row times the column count plus the column: row 1, column 2 on a
            // 4-column wall gives 6.
            auto* screen = new WallScreen(m_oWall.m_nWallId, r, c, r * m_oWall.m_nColumns + c, this);
            connect(screen, &WallScreen::ScreenSelected, this, &WallWnd::OnScreenSelected);
            connect(screen, &WallScreen::select_changed, this, &WallWnd::select_changed);
            connect(screen, &WallScreen::cam_list_changed, this, &WallWnd::cam_list_changed);
            m_ui->gridLayout->addWidget(screen, r, c);
            screen->SetConfigState(m_bConfigMode);
            m_pGrid[r][c] = screen;
        }
    }
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            WallScreen* screen = m_pGrid[r][c];
            // A merged screen was already taken into a block found earlier in this pass, so only
            // screens that are still free ask the service.
            if (screen == nullptr || screen->IsMerged()) {
                continue;
            }
            int columns = 1;
            int rows = 1;
            if (Svc()->TvwallGetSpliceScreen(m_oWall.m_nWallId, screen->GetScreenId(), columns, rows) != 0 ||
                (columns <= 1 && rows <= 1)) {
                continue;
            }
            // A block the service reports past the screens built, or over another block, is left out.
            bool fits = WallSplice::FitsWall(r, c, columns, rows, Rows(), Columns());
            // The `fits &&` in each loop condition stops the walk as soon as FitsWall fails, so
            // the grid is never read outside the screens that were built.
            for (int i = r; fits && i < r + rows; ++i) {
                for (int j = c; fits && j < c + columns; ++j) {
                    fits = !m_pGrid[i][j]->IsSpliced();
                }
            }
            if (fits) {
                ApplySplice(r, c, columns, rows);
            }
        }
    }
    UpdateStretch();
}

void WallWnd::UpdateStretch()
{
    // Rows and columns stretched for an earlier, larger wall are first set back to 0, so a smaller
    // grid does not keep empty stretched tracks.
    for (int r = 0; r < m_nStretchedRows; ++r) {
        m_ui->gridLayout->setRowStretch(r, 0);
    }
    for (int c = 0; c < m_nStretchedColumns; ++c) {
        m_ui->gridLayout->setColumnStretch(c, 0);
    }
    for (int r = 0; r < Rows(); ++r) {
        m_ui->gridLayout->setRowStretch(r, 1);
    }
    for (int c = 0; c < Columns(); ++c) {
        m_ui->gridLayout->setColumnStretch(c, 1);
    }
    m_nStretchedRows = Rows();
    m_nStretchedColumns = Columns();
}

// Precondition: the block lies inside the grid, and its top-left screen is the anchor. Only the
// anchor stays visible, spanning the whole block; the other screens are hidden, marked merged and
// listed on the anchor so that UndoSplice and IsSpliced can find them.
void WallWnd::ApplySplice(int row, int column, int columns, int rows)
{
    WallScreen* anchor = m_pGrid[row][column];
    anchor->SetSpans(columns, rows);
    for (int i = row; i < row + rows; ++i) {
        for (int j = column; j < column + columns; ++j) {
            WallScreen* screen = m_pGrid[i][j];
            m_ui->gridLayout->removeWidget(screen);
            if (screen != anchor) {
                screen->hide();
                screen->SetMerged(true);
                anchor->AddSplicedScreen(screen);
            }
        }
    }
    m_ui->gridLayout->addWidget(anchor, row, column, rows, columns);
}

void WallWnd::UndoSplice(WallScreen* screen)
{
    int row = -1;
    int column = -1;
    // A screen that is not in the grid leaves row at -1, and nothing changes.
    for (int r = 0; r < Rows() && row < 0; ++r) {
        for (int c = 0; c < Columns(); ++c) {
            if (m_pGrid[r][c] == screen) {
                row = r;
                column = c;
                break;
            }
        }
    }
    if (row < 0) {
        return;
    }
    m_ui->gridLayout->removeWidget(screen);
    // The span is clamped to the grid. Every cell, including the anchor, goes back as a shown,
    // unmerged 1 x 1 widget before the anchor's spans and list are reset.
    const int lastRow = qMin(row + screen->GetRowSpan(), Rows());
    const int lastColumn = qMin(column + screen->GetColumnSpan(), Columns());
    for (int i = row; i < lastRow; ++i) {
        for (int j = column; j < lastColumn; ++j) {
            WallScreen* cell = m_pGrid[i][j];
            m_ui->gridLayout->addWidget(cell, i, j, 1, 1);
            cell->show();
            cell->SetMerged(false);
        }
    }
    screen->SetSpans(1, 1);
    screen->ClearSplicedScreens();
}

bool WallWnd::Splice(bool checkOnly)
{
    QList<WallSplice::Cell> cells;
    // The cells keep selection order, because Check reports the first failing screen in that
    // order.
    for (WallScreen* screen : m_oSelected) {
        WallSplice::Cell cell;
        screen->GetPosition(&cell.row, &cell.column);
        cell.spliced = screen->IsSpliced();
        cell.channel = screen->GetChannel();
        cells.append(cell);
    }
    WallSplice::Block block;
    const int check = WallSplice::Check(cells, &block);
    if (check != WallSplice::kOk) {
        WallPop::Post(0, WallSplice::RefusalText(check));
        return false;
    }
    // A check-only call reaches neither the anchor nor the layout.
    if (checkOnly) {
        return true;
    }
    // The anchor is the block's top-left screen, whichever screen was selected first. If its
    // SetSplice returns false, the layout is left unchanged.
    WallScreen* anchor = m_pGrid[block.row][block.column];
    if (!anchor->SetSplice(block.columns, block.rows)) {
        return false;
    }
    ApplySplice(block.row, block.column, block.columns, block.rows);
    return true;
}

bool WallWnd::RestoreSplice(WallScreen* screen)
{
    // When no screen is given, the single selected screen is used. The layout is undone only after
    // DelSplice succeeds.
    if (screen == nullptr) {
        if (m_oSelected.size() != 1) {
            return false;
        }
        screen = m_oSelected.first();
    }
    if (!screen->DelSplice()) {
        return false;
    }
    UndoSplice(screen);
    return true;
}

void WallWnd::GetEditState(bool* spliced, bool* alarmChannel) const
{
    *spliced = false;
    *alarmChannel = false;
    // Both flags stay false unless exactly one screen is selected.
    if (m_oSelected.size() == 1) {
        *spliced = m_oSelected.first()->IsSpliced();
        *alarmChannel = m_oSelected.first()->IsAlarmChannel();
    }
}

void WallWnd::OnScreenSelected(WallScreen* screen, bool additive)
{
    // An additive click toggles the screen in the selection, and only a removal calls Deselect, on
    // the screen being removed.
    if (additive) {
        if (m_oSelected.contains(screen)) {
            m_oSelected.removeAll(screen);
            screen->Deselect();
        } else {
            m_oSelected.append(screen);
        }
        return;
    }
    // A plain click deselects every other selected screen and keeps only this one; a null screen
    // empties the selection.
    for (WallScreen* other : m_oSelected) {
        if (other != screen) {
            other->Deselect();
        }
    }
    m_oSelected.clear();
    if (screen != nullptr) {
        m_oSelected.append(screen);
    }
}

void WallWnd::OnSubWndStateChanged(Qt::WindowStates /*oldState*/, Qt::WindowStates newState)
{
    // Losing the active state clears the whole selection.
    if (!newState.testFlag(Qt::WindowActive)) {
        for (WallScreen* screen : m_oSelected) {
            screen->Deselect();
        }
        m_oSelected.clear();
    }
}

void WallWnd::OnConfigState(bool configMode)
{
    for (WallScreen* screen : AllScreens()) {
        screen->SetConfigState(configMode);
    }
    m_bConfigMode = configMode;
    // The new mode is stored after every screen has taken it, and the selection is emptied.
    m_oSelected.clear();
}

void WallWnd::ModifyWall()
{
    WallInfo dialog(&m_oWall, this);
    // An accepted dialog (exec returns 1) rebuilds the whole grid from the edited record through
    // SetWall.
    if (dialog.exec() == 1) {
        SetWall(dialog.m_wall);
    }
}

void WallWnd::DeleteWall(bool* deleted)
{
    // A 0 from the question box counts as a refusal, and *deleted becomes true only when the
    // service also accepts the deletion.
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) == 0) {
        *deleted = false;
        return;
    }
    const int result = Svc()->TvwallDelElement(m_oWall.m_nWallId);
    if (result != 0) {
        WallPop::Error(result);
        *deleted = false;
        return;
    }
    *deleted = true;
}

void WallWnd::SaveSize(const QSize& size)
{
    // The record is changed locally before the service call and stays changed if the service
    // refuses; SavePos does the same with the position.
    m_oWall.m_nWidth = size.width();
    m_oWall.m_nHeight = size.height();
    const int result = Svc()->TvwallModifyElement(m_oWall);
    if (result != 0) {
        WallPop::Error(result);
    }
}

void WallWnd::SavePos(const QPoint& point)
{
    m_oWall.m_nXPos = point.x();
    m_oWall.m_nYPos = point.y();
    const int result = Svc()->TvwallModifyElement(m_oWall);
    if (result != 0) {
        WallPop::Error(result);
    }
}

void WallWnd::BindChannel(bool bind, VY_ULONGLONG channel)
{
    // An unbind goes to every screen. A bind needs exactly one selected screen, and does nothing
    // when none is selected.
    if (!bind) {
        for (WallScreen* screen : AllScreens()) {
            screen->BindChannel(false, channel);
        }
        return;
    }
    if (m_oSelected.size() == 1) {
        m_oSelected.first()->BindChannel(true, channel);
    } else if (m_oSelected.size() > 1) {
        WallPop::Post(0, tr("Please select a screen."));
    }
}

int WallWnd::BindCamera(bool bind, VY_ULONGLONG camera)
{
    // As with channels, an unbind goes to every screen and returns 0 whatever the screens return.
    if (!bind) {
        for (WallScreen* screen : AllScreens()) {
            screen->BindCamera(false, camera);
        }
        return 0;
    }
    if (m_oSelected.size() == 1) {
        return m_oSelected.first()->BindCamera(true, camera);
    }
    if (m_oSelected.size() > 1) {
        WallPop::Post(0, tr("Please select a screen."));
    }
    return kErrNoScreen;
}

void WallWnd::SetLayout(int layoutCode)
{
    if (m_oSelected.size() == 1) {
        m_oSelected.first()->SetLayout(layoutCode, false, true);
        // The stretch is reapplied after the layout change, and GetScreenNum does the same.
        UpdateStretch();
    } else if (m_oSelected.size() > 1) {
        WallPop::Post(0, tr("Please select a screen."));
    }
}

bool WallWnd::GetScreenNum(int* count)
{
    if (m_oSelected.size() != 1) {
        return false;
    }
    const bool ok = m_oSelected.first()->GetScreenNum(count);
    UpdateStretch();
    return ok;
}

void WallWnd::StopPlay()
{
    for (WallScreen* screen : m_oSelected) {
        screen->StopPlay();
    }
}

bool WallWnd::PreviewCamera(VideoPlay* view)
{
    // With no selection the view is closed. With several selected, the call returns false and
    // leaves the view as it is.
    if (m_oSelected.isEmpty()) {
        if (view != nullptr) {
            view->CloseVideo();
        }
        return false;
    }
    if (m_oSelected.size() == 1) {
        return m_oSelected.first()->PreviewCamera(view);
    }
    return false;
}

WallPane* WallWnd::GetSelectedPane(bool warn)
{
    if (m_oSelected.size() == 1) {
        return m_oSelected.first()->GetCurrentPane();
    }
    // The warning is posted whenever warn is set and there is not exactly one selected screen.
    if (warn) {
        WallPop::Post(0, tr("Please select a window."));
    }
    return nullptr;
}

bool WallWnd::SeqDisplay(int groupId)
{
    const int result = Svc()->TvwallSeqdisplay(m_oWall.m_nWallId, groupId);
    if (result != 0) {
        WallPop::Error(result);
        return false;
    }
    // The screens enter sequence state only when the service has accepted the group.
    SetSeqState(true);
    return true;
}

void WallWnd::SetSeqState(bool on)
{
    for (WallScreen* screen : AllScreens()) {
        screen->SetSeqState(on);
    }
}

void WallWnd::SetSeqCamera(int wallId, int screenId, int paneIndex, VY_ULONGLONG camera, int value)
{
    // Notices for other walls are dropped, and the rest go to every screen with the screen id
    // unchanged.
    if (wallId != m_oWall.m_nWallId) {
        return;
    }
    for (WallScreen* screen : AllScreens()) {
        screen->SetSeqCamera(screenId, paneIndex, camera, value);
    }
}

bool WallWnd::ToggleAlarmChannel(VY_ULONGLONG* alarmChannel)
{
    // Unlike the bind requests, this one also posts the notice when nothing is selected.
    if (m_oSelected.size() != 1) {
        WallPop::Post(0, tr("Please select a screen."));
        return false;
    }
    return m_oSelected.first()->ToggleAlarmChannel(alarmChannel);
}

void WallWnd::RefreshAlarm(const WallAlarmState& state)
{
    for (WallScreen* screen : AllScreens()) {
        screen->RefreshAlarm(state);
    }
}
