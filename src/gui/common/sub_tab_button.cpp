#include "gui/common/sub_tab_button.h"

#include <QFontMetrics>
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

QSize CSubTabButton::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const int extra = QFontMetrics(bold).horizontalAdvance(text()) - fontMetrics().horizontalAdvance(text());
    return QPushButton::sizeHint() + QSize(qMax(0, extra), 0);
}

QSize CSubTabButton::minimumSizeHint() const
{
    return sizeHint().expandedTo(QSize(kMinWidth, kMinHeight));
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
