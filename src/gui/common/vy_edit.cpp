/*
 * Gives a line edit an input type that sets its tool tip and, by type, its length cap, echo mode
 * and validator. SetNumberRange stores the range and then calls SetType, whose number tip reads
 * that stored range. SetCharacterRule swaps the validator. When editing ends, OnEditEnd clamps
 * number text into the range.
 */
#include "gui/common/vy_edit.h"

#include "gui/common/edit_limits.h"

#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

VyEdit::VyEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &VyEdit::OnEditEnd);
}

int VyEdit::SetType(int type, int maximum, int minimum)
{
    // Checked before anything changes, so a refused call keeps the old type, cap, rule and tip.
    if (maximum < 0 || minimum < 0 || maximum < minimum) {
        return EditLimits::kErrBadRange;
    }
    m_type = type;
    if (type == TypeText || type == TypePassword) {
        setMaxLength(maximum);
    }
    SetCharacterRule(type, maximum, minimum);
    if (type == TypePassword) {
        setEchoMode(QLineEdit::Password);
        setInputMethodHints(inputMethodHints() | Qt::ImhHiddenText);
    }

    const QString low = QString::number(minimum);
    const QString high = QString::number(maximum);
    QString tip;
    switch (type) {
        case TypeNumber:
            // Reads the stored range, not the arguments: SetType(TypeNumber, ...) alone shows "0
            // to 0" until SetNumberRange has run.
            tip = tr("%1 to %2").arg(m_minValue).arg(m_maxValue);
            break;
        case TypeText:
            tip = tr("%1 to %2 characters").arg(low, high);
            break;
        case TypeName:
            tip = tr("%1 to %2 characters, excluding %3").arg(low, high, QStringLiteral("/\\:*?'\"<>|%&"));
            break;
        case TypeIdentifier:
            tip = tr("%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens "
                     "(-), plus signs (+) and dots (.).")
                      .arg(low, high);
            break;
        case TypeProductCode:
            tip = tr("Please refer to the product page for the code.");
            break;
        case TypeIdentifierBlank:
            tip = tr("%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens "
                     "(-), plus signs (+), dots (.) and spaces.")
                      .arg(low, high);
            break;
        default:
            break;
    }
    setToolTip(tip);
    return EditLimits::kOk;
}

void VyEdit::SetCharacterRule(int type, int maximum, int minimum)
{
    // A rule refuses what it does not allow as it is typed or pasted; the other types take any text.
    QString pattern;
    if (type == TypeNumber) {
        // An emptied box is still taken: the range check when editing ends fills it.
        pattern = QStringLiteral("[0-9]*");
        // From SetNumberRange, maximum is the digit count of the largest value.
        setMaxLength(maximum);
    } else if (type == TypeProductCode) {
        // Minimum 1 and maximum 20 give "[0-9a-zA-Z]{1,20}", which the validator matches against
        // the whole text.
        pattern = QStringLiteral("[0-9a-zA-Z]{%1,%2}").arg(minimum).arg(maximum);
    }
    if (m_pRule != nullptr) {
        // Detached only while still installed, so a validator set elsewhere in between stays in
        // place.
        if (validator() == m_pRule) {
            setValidator(nullptr);
        }
        // Deleted now rather than with the widget, so repeated SetType calls leave one rule.
        delete m_pRule;
        m_pRule = nullptr;
    }
    if (!pattern.isEmpty()) {
        m_pRule = new QRegularExpressionValidator(QRegularExpression(pattern), this);
        setValidator(m_pRule);
    }
}

int VyEdit::SetNumberRange(unsigned long long maximum, unsigned long long minimum, QLabel* hint)
{
    if (maximum < minimum) {
        return EditLimits::kErrBadRange;
    }
    m_maxValue = maximum;
    m_minValue = minimum;
    SetType(TypeNumber, EditLimits::DigitCount(maximum), 1);
    if (hint) {
        hint->setText(QStringLiteral("[%1-%2]").arg(minimum).arg(maximum));
    }
    return EditLimits::kOk;
}

void VyEdit::OnEditEnd()
{
    if (m_type != TypeNumber) {
        return;
    }
    setText(QString::number(EditLimits::ClampNumber(text(), m_maxValue, m_minValue)));
}

void VyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the base handler, so focusing selects the old value and typing replaces it.
    selectAll();
}
