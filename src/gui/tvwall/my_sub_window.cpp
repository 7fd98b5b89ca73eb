/*
 * Frames one wall in a frameless MDI sub-window. The constructor builds the WallWnd, places and
 * sizes the window from the wall record and then builds the title bar. A press stores the point,
 * and mouse moves either set the edge cursor or drag with WallEdgeAreas. A release clears the
 * press and recomputes the edge areas. Closing asks the WallWnd to delete the wall and closes, and
 * with WA_DeleteOnClose deletes, only when it did.
 */
#include "gui/tvwall/my_sub_window.h"

#include "gui/tvwall/wall_wnd.h"
#include "records/api_data_misc.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const char kMaxStyle[] =
    "QPushButton{max-height:24px;min-height:24px;max-width:24px;min-width:24px;"
    "border-image:url(:/png/frame_max_inactive.png);border:0px;}"
    "QPushButton:hover{border-image:url(:/png/frame_max_active.png);}"
    "QPushButton:pressed{border-image:url(:/png/frame_max_active.png);}";

}  // namespace

MySubWindow::MySubWindow(const CTvwallBean& wall, bool configMode) : QMdiSubWindow(nullptr, Qt::WindowFlags())
{
    // Made without a parent; setWidget below reparents it to this window.
    m_pWallWnd = new WallWnd(configMode, nullptr);
    m_pWallWnd->SetWall(wall);
    setWindowFlags(Qt::FramelessWindowHint);
    // The buttons do not exist yet: this passes the mode on to the wall window only.
    SetConfigState(configMode);
    setWidget(m_pWallWnd);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(wall.m_strName));
    resize(wall.m_nWidth, wall.m_nHeight);
    move(wall.m_nXPos, wall.m_nYPos);
    // (-1, -1) means no press.
    m_oPressPoint = QPoint(-1, -1);
    m_bPressed = false;
    // Tracking on both, so hover moves arrive without a button held and the edge cursor can
    // follow.
    setMouseTracking(true);
    m_pWallWnd->setMouseTracking(true);
    setMinimumSize(100, 100);
    InitTitleBar();
    connect(m_pClose, &QPushButton::clicked, this, &MySubWindow::close);
    connect(m_pMax, &QPushButton::clicked, this, &MySubWindow::showWnd);
    connect(this, &QMdiSubWindow::windowStateChanged, m_pWallWnd, &WallWnd::OnSubWndStateChanged);
}

MySubWindow::~MySubWindow() = default;

void MySubWindow::InitTitleBar()
{
    m_pTitle = new QLabel(this);
    // The wall's name as typed.
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pTitle->setText(windowTitle());
    m_pTitle->setMaximumHeight(25);
    m_pTitle->move(5, 5);
    m_pMax = new QPushButton(this);
    m_pMax->setStyleSheet(QLatin1String(kMaxStyle));
    // Placed from the current width; resizeEvent moves both buttons again.
    m_pMax->move(width() - 50, 4);
    m_pClose = new QPushButton(this);
    m_pClose->setObjectName(QStringLiteral("FrameClose"));
    m_pClose->move(width() - 30, 4);
}

void MySubWindow::changeEvent(QEvent* event)
{
    // m_pTitle is null while the constructor sets the title before InitTitleBar.
    if (event->type() == QEvent::WindowTitleChange && m_pTitle != nullptr) {
        m_pTitle->setText(windowTitle());
        m_pTitle->adjustSize();
    }
    QMdiSubWindow::changeEvent(event);
}

void MySubWindow::UpdateEdgeRects()
{
    m_oEdges.Update(size());
}

void MySubWindow::SetConfigState(bool configMode)
{
    if (m_pMax != nullptr) {
        m_pMax->setVisible(configMode);
    }
    if (m_pClose != nullptr) {
        m_pClose->setVisible(configMode);
    }
    update();
    m_pWallWnd->OnConfigState(configMode);
}

void MySubWindow::showWnd()
{
    if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void MySubWindow::showEvent(QShowEvent* /*event*/)
{
    UpdateEdgeRects();
}

void MySubWindow::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_oPressPoint = QPoint(-1, -1);
    m_bPressed = false;
    // Edge areas are recomputed on show and on release, after a drag has changed the size.
    UpdateEdgeRects();
}

void MySubWindow::resizeEvent(QResizeEvent* event)
{
    if (m_pClose != nullptr) {
        m_pClose->move(width() - 27, 4);
    }
    if (m_pMax != nullptr) {
        m_pMax->move(width() - 50, 4);
    }
    QMdiSubWindow::resizeEvent(event);
}

void MySubWindow::mousePressEvent(QMouseEvent* event)
{
    m_oPressPoint = event->pos();
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
    }
}

void MySubWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->pos().y() < WallEdgeAreas::kTitleHeight) {
        showWnd();
    }
}

void MySubWindow::closeEvent(QCloseEvent* event)
{
    // deleted stays false unless DeleteWall sets it, and an ignored event keeps the window open.
    bool deleted = false;
    m_pWallWnd->DeleteWall(&deleted);
    if (deleted) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MySubWindow::mouseMoveEvent(QMouseEvent* event)
{
    // The cursor shape set here while hovering is read back when dragging, so it decides which
    // edge a drag moves.
    if (!m_bPressed) {
        setCursor(m_oEdges.CursorAt(event->pos()));
        return;
    }
    const WallEdgeAreas::Drag drag = m_oEdges.DragFor(cursor().shape(), m_oPressPoint);
    if (drag == WallEdgeAreas::kNone) {
        return;
    }
    // Parent coordinates, the same as geometry().
    const QPoint p = mapToParent(event->pos());
    const QRect before = geometry();
    if (WallEdgeAreas::Resizes(drag)) {
        resize(WallEdgeAreas::Requested(drag, before, p));
    }
    // The move uses the size the window took, so the minimum size keeps the anchored edges still.
    const QPoint to = WallEdgeAreas::Placed(drag, before, size(), p, m_oPressPoint);
    // Skipping an unchanged position avoids a needless move.
    if (to != pos()) {
        move(to);
    }
}
