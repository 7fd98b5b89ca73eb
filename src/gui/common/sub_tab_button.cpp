#include "gui/common/sub_tab_button.h"

#include <QMouseEvent>

namespace {
constexpr int kMinHeight = 25;
constexpr int kMinWidth = 79;
}  // namespace

CSubTabButton::CSubTabButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setMinimumHeight(kMinHeight);
    setMinimumWidth(kMinWidth);
}

CSubTabButton::~CSubTabButton() = default;

void CSubTabButton::SetText(const QString& text)
{
    setText(text);
    setToolTip(text);
}

void CSubTabButton::mousePressEvent(QMouseEvent* event)
{
    // Every button reports its press, the already checked one included; the push button's own
    // handling would toggle the check state behind the strip's back.
    event->accept();
    Q_EMIT clicked(m_nIndex);
}

void CSubTabButton::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void CSubTabButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}
