#pragma once

#include "gui/tvwall/wall_edge_areas.h"

#include <QMdiSubWindow>
#include <QPoint>

class CTvwallBean;
class QLabel;
class QPushButton;
class WallWnd;

// The frameless MDI sub-window of one wall: its own title label, maximise and close buttons, moving
// by the title strip and resizing by its edges. Closing it deletes the wall (after a question).
class MySubWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    MySubWindow(const CTvwallBean& wall, bool configMode);
    ~MySubWindow() override;

    MySubWindow(const MySubWindow&) = delete;
    MySubWindow& operator=(const MySubWindow&) = delete;

    WallWnd* GetWallWnd() const { return m_pWallWnd; }
    void SetConfigState(bool configMode);
    void InitTitleBar();
    void UpdateEdgeRects();

    const WallEdgeAreas& GetEdgeAreas() const { return m_oEdges; }
    QLabel* GetTitleLabel() const { return m_pTitle; }
    QPushButton* GetCloseButton() const { return m_pClose; }
    QPushButton* GetMaxButton() const { return m_pMax; }

public Q_SLOTS:
    void showWnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The title label follows the window title (the page retitles the window after a rename).
    void changeEvent(QEvent* event) override;

private:
    WallWnd* m_pWallWnd;
    bool m_bPressed = false;
    QPoint m_oPressPoint{-1, -1};
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pMax = nullptr;
    WallEdgeAreas m_oEdges;
};
