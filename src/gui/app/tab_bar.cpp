#include "gui/app/tab_bar.h"

#include <QMouseEvent>

CTabBar::CTabBar(QWidget* parent) : QTabBar(parent) {}

CTabBar::~CTabBar() = default;

void CTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
    }
    QTabBar::mousePressEvent(event);
}

void CTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Never handed on: the bar's own release handling would move the tab.
    if (event->button() != Qt::LeftButton || !m_bPressed) {
        return;
    }
    m_bPressed = false;
    if (!tabRect(currentIndex()).contains(event->pos())) {
        Q_EMIT tabDrag_signal(currentIndex(), event->pos());
    }
}
