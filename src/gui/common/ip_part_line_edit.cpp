#include "gui/common/ip_part_line_edit.h"

#include "gui/common/ip_address_logic.h"

#include <QIntValidator>
#include <QKeyEvent>

namespace {
constexpr int kPartMax = 255;
constexpr int kPartDigits = 3;
// Two digits above this leave no room for a third.
constexpr int kLastTwoDigitStem = 25;

// The integer validator lets a number above its top through as unfinished input while it has no more
// digits than the top, and takes signs; a part holds plain digits up to 255 only.
class PartValidator : public QIntValidator
{
public:
    explicit PartValidator(QObject* parent) : QIntValidator(0, kPartMax, parent) {}

    State validate(QString& input, int& /*position*/) const override
    {
        if (!IpAddressLogic::IsPartText(input)) {
            return Invalid;
        }
        return input.isEmpty() ? Intermediate : Acceptable;
    }
};
}  // namespace

IpPartLineEdit::IpPartLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kPartDigits);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setValidator(new PartValidator(this));
}

void IpPartLineEdit::text_edited(const QString& text)
{
    if (text.isEmpty() || !IpAddressLogic::IsPartText(text)) {
        return;
    }
    if (text.size() == kPartDigits || (text.size() == kPartDigits - 1 && text.toInt() > kLastTwoDigitStem)) {
        FocusNext();
    }
}

void IpPartLineEdit::focusInEvent(QFocusEvent* event)
{
    selectAll();
    QLineEdit::focusInEvent(event);
}

void IpPartLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Period) {
        FocusNext();
    } else if (event->key() == Qt::Key_Backspace && text().isEmpty()) {
        if (IpPartLineEdit* previous = Neighbour(false)) {
            previous->setFocus(Qt::TabFocusReason);
            previous->deselect();
            previous->end(false);
        }
    }
    // The part's own handling follows: its validator refuses the ".", and an empty part has nothing
    // to delete.
    QLineEdit::keyPressEvent(event);
}

IpPartLineEdit* IpPartLineEdit::Neighbour(bool forward) const
{
    // The chain also holds the dots, which never take the focus, and it runs on through the rest of
    // the window back to part A: only a part reached without leaving this address's box counts.
    const auto step = [forward](QWidget* widget) {
        return forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
    };
    QWidget* const box = parentWidget();
    for (QWidget* widget = step(const_cast<IpPartLineEdit*>(this)); widget != this; widget = step(widget)) {
        if (box == nullptr || !box->isAncestorOf(widget)) {
            return nullptr;
        }
        if (widget->focusPolicy() & Qt::TabFocus) {
            return qobject_cast<IpPartLineEdit*>(widget);
        }
    }
    return nullptr;
}

void IpPartLineEdit::FocusNext()
{
    if (IpPartLineEdit* next = Neighbour(true)) {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    }
}
