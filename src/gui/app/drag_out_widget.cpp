/*
 * Defines a widget whose event handler reports every event handled without acting on it.
 */
#include "gui/app/drag_out_widget.h"

CDragOutWidget::CDragOutWidget(QWidget* parent) : QWidget(parent) {}

CDragOutWidget::~CDragOutWidget() = default;

bool CDragOutWidget::event(QEvent* /*event*/)
{
    return true;
}
