/*
 * Until the first show has polished the panel it gives no size hints; after that it uses QWidget's
 * own.
 */
#include "gui/common/splitter_panel.h"

SplitterPanel::SplitterPanel(QWidget* parent) : QWidget(parent) {}

SplitterPanel::~SplitterPanel() = default;

QSize SplitterPanel::sizeHint() const
{
    return testAttribute(Qt::WA_WState_Polished) ? QWidget::sizeHint() : QSize();
}

QSize SplitterPanel::minimumSizeHint() const
{
    return testAttribute(Qt::WA_WState_Polished) ? QWidget::minimumSizeHint() : QSize();
}
