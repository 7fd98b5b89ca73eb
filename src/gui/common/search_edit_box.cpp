#include "gui/common/search_edit_box.h"

namespace {
const char kHintStyle[] = "QLineEdit{color: rgb(139, 139, 139); font: italic;border-style:outset;border-width:0;}";
const char kInputStyle[] = "QLineEdit{border-style:outset;border-width:0;}";
}  // namespace

SearchEditBox::SearchEditBox(QWidget* parent) : QLineEdit(parent)
{
    ShowPlaceholder();
}

void SearchEditBox::ShowPlaceholder()
{
    // A focused box would take the hint for typed text (and its focus-out would keep it): it is
    // emptied for input instead, and the hint comes back when the focus leaves.
    if (hasFocus()) {
        m_placeholder = false;
        setText(QString());
        setStyleSheet(QString::fromLatin1(kInputStyle));
        return;
    }
    m_placeholder = true;
    setText(tr("Enter Keywords"));
    setStyleSheet(QString::fromLatin1(kHintStyle));
}

void SearchEditBox::focusInEvent(QFocusEvent* event)
{
    if (m_placeholder) {
        m_placeholder = false;
        setText(QString());
        setStyleSheet(QString::fromLatin1(kInputStyle));
    }
    QLineEdit::focusInEvent(event);
}

void SearchEditBox::focusOutEvent(QFocusEvent* event)
{
    if (text().isEmpty()) {
        ShowPlaceholder();
    } else {
        m_placeholder = false;
    }
    QLineEdit::focusOutEvent(event);
}
