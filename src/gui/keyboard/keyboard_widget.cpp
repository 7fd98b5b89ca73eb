#include "gui/keyboard/keyboard_widget.h"

#include <QLabel>
#include <QVBoxLayout>

KeyboardWidget::KeyboardWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Network Keyboard"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

KeyboardWidget::~KeyboardWidget() = default;
