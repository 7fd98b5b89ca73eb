/*
 * Multi-line editor whose text is trimmed to its maximum length after every change, with the
 * cursor placed where EditLimits puts it.
 */
#include "gui/common/vy_mulit_line_edit.h"

#include "gui/common/edit_limits.h"

#include <QTextCursor>

VyMulitLineEdit::VyMulitLineEdit(QWidget* parent) : QTextEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, &VyMulitLineEdit::OnTextChanged);
}

int VyMulitLineEdit::SetLengthRange(int maximum, int minimum)
{
    if (maximum < 0 || minimum < 0 || maximum < minimum) {
        return EditLimits::kErrBadRange;
    }
    setToolTip(tr("%1 to %2 characters").arg(minimum).arg(maximum));
    m_maxLength = maximum;
    m_minLength = minimum;
    return EditLimits::kOk;
}

void VyMulitLineEdit::OnTextChanged()
{
    QString capped;
    int cursor = 0;
    // A false result means nothing needs cutting, leaving text and cursor alone.
    if (!EditLimits::CapText(toPlainText(), textCursor().position(), m_maxLength, &capped, &cursor)) {
        return;
    }
    // Raises textChanged once more, which finds the text within the limit.
    setPlainText(capped);
    // setPlainText moves the cursor to the start, so the position CapText computed is put back.
    QTextCursor moved = textCursor();
    moved.setPosition(cursor);
    setTextCursor(moved);
}
