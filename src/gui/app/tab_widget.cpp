/*
 * Installs a CTabBar, parented to this widget, as its tab bar.
 */
#include "gui/app/tab_widget.h"

#include "gui/app/tab_bar.h"

CTabWidget::CTabWidget(QWidget* parent) : QTabWidget(parent), m_pTabBar(new CTabBar(this))
{
    setTabBar(m_pTabBar);
}

CTabWidget::~CTabWidget() = default;
